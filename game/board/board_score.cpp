// Counting a run: points and their floating texts, the combo calls, pickups, lives, the bonuses,
// and the two ends of a stage, cleared and lost.
#include <algorithm>
#include <cstdlib>

#include "engine/math.h"
#include "game/board/board.h"
#include "game/board/board_links.h"
#include "game/entities/entity.h"
#include "game/entities/vrope.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

constexpr float kTextLife = 3.0f;
constexpr float kComboWindow = 2.0f;
constexpr int kPickupAmount = 5;
// A combo call stands out from the points it brings: twice their size.
constexpr int kCallSize = 80;

// A combo call for n kills within the window; PERFECT and AWESOME hold the window open one kill
// longer, so a fourth kill in a row already counts five and calls WOW.
struct sComboCall {
    int kills;  // at least
    const char* call;
    eng::Vec2 textAt;
    int points;
    eng::Vec2 pointsAt;
    eng::Color3B color;
    int cBoard::*sound;
    bool holdsWindow;
};

const sComboCall kComboCalls[] = {
    {5, "WOW", {375, 600}, 800, {375, 530}, {247, 255, 45}, &cBoard::m_sndWow, false},
    {4, "AWESOME", {375, 700}, 400, {375, 630}, {177, 255, 217}, &cBoard::m_sndAwesome, true},
    {3, "PERFECT", {375, 800}, 100, {375, 730}, {236, 196, 255}, &cBoard::m_sndPerfect, true},
};

const sComboCall* comboFor(int kills) {
    for (const sComboCall& c : kComboCalls)
        if (kills >= c.kills) return &c;
    return nullptr;
}

// The library's sound for each pickup.
const struct {
    int type;
    const char* sound;
} kPickupSounds[] = {{gocCoin, "coins"}, {gocDiamond, "diamond"}, {gocHeart, "heart"}};

const char* pickupSound(int type) {
    for (const auto& p : kPickupSounds)
        if (p.type == type) return p.sound;
    return "coins";
}

// What a bonus ship gives, by draw: slow motion, an extra sword, an extra life.
const int kBonusStatus[] = {bsBonusSlow, bsBonusSword, bsBonusLife};

// A rope drawn along a joint goes with the joint: it is textured with the pickup's own picture.
void dropRopesOf(cIdol* carrier, b2Joint* joint) {
    auto& ropes = carrier->m_ropes;
    for (auto it = ropes.begin(); it != ropes.end();) {
        if ((*it)->m_joint != joint) {
            ++it;
            continue;
        }
        (*it)->removeFromParent();
        it = ropes.erase(it);
    }
}

// The joints that hold the pickup to what carries it go before its body does.
void detachFrom(cIdol* carrier, cIdol* pickup, b2World* world) {
    b2Body* body = pickup->getBody();
    for (auto it = carrier->m_joints.begin(); it != carrier->m_joints.end();) {
        b2Joint* joint = *it;
        if (!body || (joint->GetBodyA() != body && joint->GetBodyB() != body)) {
            ++it;
            continue;
        }
        dropRopesOf(carrier, joint);
        if (world) world->DestroyJoint(joint);
        it = carrier->m_joints.erase(it);
    }
    auto& children = carrier->m_jointChildren;
    children.erase(std::remove(children.begin(), children.end(), pickup), children.end());
}

// A floating text with the look of the score-text template, in the size given (0: the
// template's); none without a template. It is placed by placeFloatingText once it has its words.
cPicture* floatingText(cBoard& b, eng::Vec2 at, const std::string& text, int size = 0) {
    if (!b.m_pointsTemplate) return nullptr;
    cPicture* picture = cPicture::create();
    picture->setPicture(b.m_pointsTemplate);
    picture->Pos = at;
    if (picture->text) {
        picture->text->setText(text);
        if (size > 0) picture->text->setTextSize(size);
    }
    picture->setVisible(true);
    picture->showPicture();
    b.m_points.push_back(sPoints{picture, kTextLife});
    b.addChild(picture);
    return picture;
}

void placeAt(cPicture* p, eng::Vec2 at) {
    p->Pos = at;
    if (p->sprite) p->sprite->setPosition(at);
}

}  // namespace

void cBoard::playSound(int index) {
    if (m_sounds.empty()) return;
    if (index < 0 || index >= int(m_sounds.size())) index = 0;
    m_sounds[index].m_sound.Play();
}

bool cBoard::playNamedSound(const std::string& name) {
    int index = findSoundIndex(name);
    if (index >= int(m_sounds.size()) || m_sounds[size_t(index)].m_name != name) return false;
    playSound(index);
    return true;
}

void cBoard::addPoints(eng::Vec2 position, int points, eng::Color3B color) {
    if (cPicture* picture = floatingText(*this, position, "+")) {
        if (picture->text) {
            picture->text->setPlusText(points);
            picture->text->setColor(color);
        }
        placeAt(picture, placeFloatingText(*this, picture, position));
    }
    m_score = eng::addSaturated(m_score, points);
    if (cBoardView* h = hud()) h->updateScore(m_score);
}

void cBoard::updatePoints(float dt) {
    for (float& t : m_comboTimers) t -= dt;
    m_comboTimers.erase(std::remove_if(m_comboTimers.begin(), m_comboTimers.end(), [](float t) { return t <= 0; }),
                        m_comboTimers.end());
    if (m_killFlag) {
        m_killFlag = false;
        if (const sComboCall* c = comboFor(int(m_comboTimers.size()))) {
            ++m_tally.combos;
            if (cPicture* call = floatingText(*this, c->textAt, c->call, kCallSize))
                placeAt(call, placeFloatingText(*this, call, c->textAt));
            addPoints(c->pointsAt, c->points, c->color);
            playSound(this->*(c->sound));
            if (c->holdsWindow) m_comboTimers.push_back(kComboWindow);
        }
    }
    for (sPoints& p : m_points) p.life -= dt;
    auto spent = std::stable_partition(m_points.begin(), m_points.end(), [](const sPoints& p) { return p.life > 0; });
    for (auto it = spent; it != m_points.end(); ++it) it->picture->removeFromParent();
    m_points.erase(spent, m_points.end());
}

void cBoard::chkWin() { setLevelStatus(bsStageClear); }

// A stage is lost for want of swords only while it is being played: a sword still flying when the
// player went home misses in the title screen's background and costs nothing. During a bonus clip
// the loss waits for the clip's end (chkStageEnd), so the player sees what the last sword won.
void cBoard::chkGameOver() {
    if (m_status != bsPlay || m_swordSupply > 0 || m_swordsInFlight > 0) return;
    sendStageEvent("qelSTAGE_die_", m_stage);
    lostStage();
}

void cBoard::lostStage() { setLevelStatus(bsLost); }

// An escape costs a life only in play. During a bonus clip it costs nothing, nor does a second
// escape in the frame that lost the stage or one in a continue's grace, but the enemy is still
// gone: it counts as disposed of, or the stage could never be cleared (after a continue it would
// wait for that enemy for ever).
void cBoard::MinusLife() {
    if (!statusIs(m_status, stEscapeCounts)) return;
    cBoardView* h = hud();
    --m_targetsLeft;
    ++m_tally.escapes;
    if (h) h->updateLevelProgress(m_targetsLeft);
    if (m_status != bsPlay) return;
    if (m_graceTimer > 0) {
        if (m_targetsLeft <= 0) chkWin();
        return;
    }
    if (h) h->minuslife();
    --m_lives;
    ++m_tally.livesLost;
    playSound(m_sndMinusLife);
    vibrate(buzz::kLifeLost);
    if (m_lives <= 0)
        lostStage();
    else if (m_targetsLeft <= 0)
        chkWin();
}

// Costs no life: losing the stage is the price. It still counts as gone, or a continued stage
// would wait for it for ever.
void cBoard::bossSailedOff() {
    if (!statusIs(m_status, stEscapeCounts)) return;
    --m_targetsLeft;
    ++m_tally.escapes;
    m_bossEscaped = true;
    if (cBoardView* h = hud()) h->updateLevelProgress(m_targetsLeft);
    if (statusIs(m_status, stBonusClip))
        m_bossGone = true;
    else if (m_status == bsPlay)
        lostStage();
}

void cBoard::chkStageEnd() {
    if (m_status != bsPlay) return;
    if (m_bossGone) {
        m_bossGone = false;
        lostStage();
    } else if (m_targetsLeft <= 0) {
        chkWin();
    } else {
        chkGameOver();
    }
}

void cBoard::AddEntityForDeleteFromShield(cIdol* pickup) {
    if (!pickup) return;
    cBoardView* h = hud();
    cProfile* p = boardProfile();
    switch (pickup->m_type) {
    case gocCoin:
        m_coins += kPickupAmount;
        if (h) h->PlusCoints(kPickupAmount);
        if (p) p->plusGold(kPickupAmount);
        break;
    case gocDiamond:
        if (h) h->PlusDiamond(kPickupAmount);
        if (p) p->plusDiamond(kPickupAmount);
        break;
    case gocHeart:
        if (h) h->addlife();
        ++m_lives;
        break;
    default: break;
    }
    ++m_tally.pickups;
    // Each pickup has its own sound; a library made before diamonds and hearts had theirs rings
    // the coin for all three.
    if (!playNamedSound(pickupSound(pickup->m_type))) playSound(m_sndCoins);
    // Held until the clean-up has taken it off what carries it.
    pickup->retain();
    m_pickups.push_back(pickup);
}

void cBoard::removeCointFromShield(cIdol* pickup) {
    for (cIdol* carrier : m_live) detachFrom(carrier, pickup, m_world);
    AddEntityForDeleteFromLevel(pickup);
}

// Called when a sword strikes a bonus ship.
void cBoard::runbonus(int) {
    ++m_tally.hits;
    long r = lrand48();
    int choice = (m_stage == 1 && m_flightLimit < 2) ? 1 : int(r % 3);
    if (kBonusStatus[choice] == bsBonusSlow)
        startSlowMotion();
    else
        setLevelStatus(kBonusStatus[choice]);
}

void cBoard::addTorpedoMax() {
    ++m_flightLimit;
    if (cBoardView* h = hud()) {
        h->setTorpedos(m_flightLimit);
        h->showTorpedos();
        h->updateTorpedos(m_flightLimit - m_swordsInFlight);
    }
}
