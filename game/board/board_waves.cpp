// Waves: the ship lines of a stage release targets one after another with random waits, each
// target taking a random skin (look, strategy, life, wave line) from its line.
#include <algorithm>
#include <cstdlib>

#include "engine/math.h"
#include "game/base/play_rules.h"
#include "game/board/board.h"
#include "game/board/random_draw.h"
#include "game/entities/en_ship.h"
#include "game/widgets/picture.h"

namespace {

// Targets enter well outside the 750-pixel field: on the left moving right, or on the right.
constexpr float kStartLeft = -300, kStartRight = 1050;
// A bonus line with a random side releases its target this often, in percent.
constexpr int kRandomBonusChance = 30;

// A strategy with no step would leave its ship standing off screen for ever: such a ship
// cruises straight across instead.
sStrategicLib crossingStrategy() {
    sStrategicRotate cruise;
    cruise.m_type = 1;
    cruise.m_direction = 1;
    cruise.m_speed = 3;
    cruise.m_timeStart = 1;
    cruise.m_timeRotate = 60;
    sStrategicLib s;
    s.m_name = "cruise";
    s.m_steps = {cruise};
    return s;
}

void runEmitters(cBoard& board, std::vector<sLevelShip>& lines, float dt) {
    for (sLevelShip& line : lines) {
        sLevelShipData& d = line.m_data;
        d.m_timer += dt;
        if (d.m_spawned >= line.m_countShip || d.m_timer < d.m_next) continue;
        ++d.m_spawned;
        d.m_timer = 0;
        d.m_next = float(eng::addSaturated(line.m_wMinTime, drawModulo(line.m_wMaxTime)));
        bool skipped = line.m_enemy == skBonus && line.m_randDir && drawModulo(100) >= kRandomBonusChance;
        if (!skipped) board.addNewShip(line);
    }
}

// A target sails at the height of its wave line. A line the HUD does not have is taken as the
// nearest one it has; a board without lines (no HUD) sails it at the template's own height.
sWaves waveFor(const std::vector<sWaves>& waves, int index) {
    if (waves.empty()) return sWaves{};
    return waves[size_t(std::clamp(index, 0, int(waves.size()) - 1))];
}

}  // namespace

void cBoard::addNewLevelShips() {
    if (m_stage >= int(m_levels.size())) m_stage = 0;
    sLevelVariant* variant = currentVariant();
    if (!variant) return;
    m_targetsLeft = variant->m_countEnemy;
    if (cBoardView* h = hud()) h->setLevelProgress(m_targetsLeft);
    for (sLevelShip& line : variant->m_ships) {
        line.m_data.reset();
        line.m_data.m_next = line.m_wStartTime;
        // The draw picks the side; the line's speed factor stays as written.
        if (line.m_randDir) line.m_dir = (drawModulo(100) > 50 ? 1 : -1) * std::max(1, std::abs(line.m_dir));
    }
}

void cBoard::updateEmitterShips(float dt) {
    if (sLevelVariant* variant = currentVariant()) runEmitters(*this, variant->m_ships, dt);
}

// The main-menu lines keep the spawn state they were read with: each releases its ships once.
void cBoard::EmitterShipsMainMenu(float dt) {
    if (m_mainMenuLevels.empty() || m_mainMenuLevels.front().m_variants.empty()) return;
    runEmitters(*this, m_mainMenuLevels.front().m_variants.front().m_ships, dt);
}

void cBoard::addNewShip(sLevelShip& line) {
    line.m_data.m_timer = 0;
    if (line.m_skins.empty()) return;
    const sLevelShipSkins& skin = line.m_skins[size_t(drawModulo(int(line.m_skins.size())))];
    sShieldInLib* shield = findShield(skin.m_shield);
    if (!shield || !shield->m_entity) return;
    sStrategicLib* strategy = findStrategic(skin.m_strategic);
    const sWaves wave = waveFor(m_waves, skin.m_line);

    cEnShip* ship = static_cast<cEnShip*>(createEntinityByType(toShip));
    getPlayLayer()->addChild(ship);
    ship->loadFromEntity(shield->m_entity);
    ship->m_shipKind = line.m_enemy;
    ship->m_boss = line.m_boss;
    ship->setShipLife(skin.m_life);
    ship->m_reward = eng::mulSaturated(skin.m_life, shield->m_points);

    // The line's direction multiplies the ship's movement: Dir 2 sails twice as fast.
    const int direction = line.m_dir == 0 ? 1 : line.m_dir;
    float x = direction > 0 ? kStartLeft : kStartRight;
    if (line.m_enemy == skBlocker) x = line.m_randPosX.x + randomBelow(line.m_randPosX.y);
    const float y = float(wave.m_y) + shield->m_entity->m_position.y;
    ship->m_direction = direction;
    ship->m_move.reset();
    ship->m_position = eng::Vec2(x, y);
    // Ships face left in their drawings; one sailing right is shown mirrored, and what it
    // carries moves with the picture before the bodies and joints are built.
    const bool mirrored = direction > 0;
    if (mirrored) ship->mirrorLook();
    ship->create_phisic_obj(m_world);
    ship->showAnimate(mirrored ? "right" : "left", mirrored, 0);
    ship->m_picture->setFlipX(mirrored);
    if (ship->m_picture->sprite) ship->m_picture->sprite->setPosition(ship->m_position);
    ship->setDrawOrder(wave.m_zOrder);

    ship->m_strategic = strategy ? *strategy : crossingStrategy();
    if (ship->m_strategic.m_steps.empty()) ship->m_strategic = crossingStrategy();
    ship->pre_work();
    ship->showPicture();
    m_live.push_back(ship);
    ship->updatePicturePos(m_visible);
}
