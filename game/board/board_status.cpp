// The board's status machine: what entering each status does and what each status does every
// frame, the stage sequence (NextLevel, StartGame) and the frame's physics, entity and clean-up work.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/base/play_rules.h"
#include "game/board/board.h"
#include "game/board/board_links.h"
#include "game/entities/entity.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/picture.h"

namespace {

void show(cPicture* p) {
    if (p) p->showPicture();
}

void hide(cPicture* p) {
    if (p) p->hidePicture();
}

void startClip(cAnimateClip* clip, eng::Vec2 offset, float factor) {
    if (!clip) return;
    clip->offset = offset;
    clip->speedFactor = factor;
    clip->startPlay();
}

bool clipDone(const cAnimateClip* clip) { return !clip || !clip->isPlaying(); }

void clearContacts(cBoard& b) {
    b.m_beginContacts.clear();
    b.m_endContacts.clear();
}

// Nodes on the detach list are held until they leave the tree: what carried them may go first.
void flushDetachList(cBoard& b) {
    std::vector<eng::Node*> nodes;
    nodes.swap(b.m_detachList);
    for (eng::Node* node : nodes) {
        node->removeFromParent();
        node->release();
    }
}

// ---- entry actions -----------------------------------------------------------------------------

void enterPause(cBoard& b, int left) {
    // A second pause keeps the status the first one saved, so resuming still leaves the pause.
    if (left != bsPause) b.m_savedStatus = left;
}

// Back to the status the pause held, as it stood: its entry ran when it began and must not run again.
void enterResume(cBoard& b, int) { b.m_status = b.m_savedStatus; }

void enterStageClear(cBoard& b, int) {
    b.playSound(b.m_sndLevelUp);
    b.m_slowMotion = false;
    cBoardView* h = b.hud();
    if (h) h->updateStage(b.m_stage + 1);
    if (b.m_boss && b.m_bossSunk)
        if (cProfile* p = boardProfile())
            if (p->BossBattle(b.m_bossName, true)) b.m_giftPending = true;
    if (b.m_boss && h) hide(h->boss);
}

void enterNextStage(cBoard& b, int) {
    if (!b.m_boss) return;
    if (b.hud()) show(b.hud()->stage);
    b.m_boss = false;
}

// The powers end with the stage; its score, and a boss fight lost, are saved before the continue
// offer comes up.
void enterLost(cBoard& b, int) {
    b.m_superActive = false;
    b.m_slowMotion = false;
    if (b.m_superweapon) b.m_superweapon->setVisible(false);
    cProfile* p = boardProfile();
    if (p) {
        p->UpdateStageScore(b.m_stage, b.m_score);
        if (b.m_boss) p->BossBattle(b.m_bossName, false);
    }
    if (b.hud()) b.hud()->HideInfoMenu();
    if (p) p->saveProgress();
}

void enterGameOver(cBoard& b, int) {
    b.vibrate(buzz::kGameOver);
    if (b.hud()) b.hud()->HideBackground();
    // The restart menu marks a new best score; its fanfare takes the place of the lament.
    cProfile* p = boardProfile();
    b.playNamedSound(p && p->newBestScore ? "record" : "gameover");
    if (cBoardHost* host = b.host()) host->offerRestart(b.m_stage, b.m_score);
}

void enterContinueOffer(cBoard& b, int) {
    if (cBoardHost* host = b.host()) host->offerContinue(b.m_stage, b.m_score);
}

// A boss that sailed off sails in again after a continue: the stage is won only by sinking it.
void bringBossBack(cBoard& b) {
    if (!b.m_bossEscaped) return;
    b.m_bossEscaped = false;
    sLevelVariant* v = b.currentVariant();
    if (!v) return;
    for (sLevelShip& line : v->m_ships)
        if (line.m_boss) {
            b.addNewShip(line);
            ++b.m_targetsLeft;
            if (cBoardView* h = b.hud()) h->updateLevelProgress(b.m_targetsLeft);
            return;
        }
}

// A granted continue: one more life, and a stage lost for want of swords gets its swords back,
// or the continue would end again at the next miss.
void enterContinue(cBoard& b, int) {
    bringBossBack(b);
    ++b.m_lives;
    b.m_graceTimer = kContinueGrace;
    if (b.m_swordSupply <= 0)
        if (sLevelVariant* v = b.currentVariant()) b.m_swordSupply = v->m_countTorpedo;
    if (cBoardView* h = b.hud()) {
        h->ShowByGameType(b.m_gameType);
        h->addlife();
        h->updateSwCount(b.m_swordSupply);
    }
    b.setLevelStatus(bsPlay);
}

void enterDeclineContinue(cBoard& b, int) {
    if (b.hud()) b.hud()->HideInfoMenu();
}

void enterBossIntro(cBoard& b, int) {
    b.playNamedSound("bossarrive");
    if (cBoardView* h = b.hud()) {
        startClip(h->clipBoss, eng::Vec2(0, 150), 0.9f);
        hide(h->stage);
    }
}

void enterPrize(cBoard& b, int) {
    b.playNamedSound("bossdefeat");
    if (cBoardView* h = b.hud()) {
        h->setPrize(b.m_stage);
        startClip(h->clipWin, eng::Vec2(0, 150), 0.6f);
    }
}

void enterBonus(cBoard& b, cAnimateClip* cBoardView::*clip) {
    if (cBoardView* h = b.hud()) {
        if (h->*clip) (h->*clip)->startPlay();
        show(h->slow);
    }
}

void enterBonusSlow(cBoard& b, int) { enterBonus(b, &cBoardView::clipClock); }
void enterBonusSword(cBoard& b, int) { enterBonus(b, &cBoardView::clipTorpedo); }
void enterBonusLife(cBoard& b, int) { enterBonus(b, &cBoardView::clipLife); }

// ---- work each frame ---------------------------------------------------------------------------

void workReset(cBoard& b, float) { b.setLevelStatus(bsMenuDemo); }

// The grace runs in play only (not under a pause) and shows as blinking hearts. The escape that
// cost the last life may have been the stage's last enemy: with nothing left to sail the stage
// would never end, so the continue's first frame of play clears it, in front of the player.
void endGrace(cBoard& b) {
    b.m_graceTimer = 0;
    if (cBoardView* h = b.hud()) h->blinkLives(0);
}

void runGrace(cBoard& b, float dt) {
    if (b.m_graceTimer <= 0) return;
    if (b.m_targetsLeft <= 0) {
        endGrace(b);
        b.chkWin();
        return;
    }
    b.m_graceTimer = std::max(0.0f, b.m_graceTimer - dt);
    if (cBoardView* h = b.hud()) h->blinkLives(b.m_graceTimer);
}

void workPlay(cBoard& b, float dt) {
    runGrace(b, dt);
    if (b.m_status != bsPlay) return;
    b.drawWaitingSword();
    float t = b.m_slowMotion ? dt * kSlowMotion : dt;
    b.stepPhysics(t);
    b.mathContactList();
    b.stepEntities(t);
    b.updateExplosionPartsPos(t);
    b.updateEmitterShips(t);
    b.updatePoints(t);
    b.cleanUp();
}

// What the stage's end does every frame: the swords still flying fly off as pieces, everything
// else in play goes.
void clearStage(cBoard& b, float dt) {
    b.cleanUp();
    b.convertToExplosionParts();
    b.destroyAllLive();
    clearContacts(b);
    b.updateExplosionPartsPos(dt);
}

void workStageClear(cBoard& b, float dt) {
    clearStage(b, dt);
    if (!b.m_boss || !b.m_bossSunk)
        b.setLevelStatus(bsNextStage);
    else if (b.m_statusTimer > 1.8f)
        b.setLevelStatus(bsPrize);
}

void workNextStage(cBoard& b, float dt) {
    if (b.m_statusTimer > 1.0f) b.NextLevel();
    b.updateExplosionPartsPos(dt);
}

void workLost(cBoard& b, float dt) {
    clearContacts(b);
    b.flySwordsOff();
    b.cleanUp();
    if (b.m_statusTimer > 1.0f) {
        if (b.m_continues >= 1) {
            --b.m_continues;
            b.setLevelStatus(bsContinueOffer);
        } else {
            b.destroyAllLive();
            b.ClearNewSworld();
            b.setLevelStatus(bsGameOver);
        }
    }
    b.updateExplosionPartsPos(dt);
}

void workGameOver(cBoard& b, float dt) {
    clearContacts(b);
    b.cleanUp();
    if (b.m_statusTimer > 1.0f) b.setLevelStatus(bsAfterGameOver);
    b.updateExplosionPartsPos(dt);
}

void workPartsOnly(cBoard& b, float dt) { b.updateExplosionPartsPos(dt); }

void workDeclineContinue(cBoard& b, float dt) {
    clearContacts(b);
    b.cleanUp();
    b.destroyAllLive();
    b.ClearNewSworld();
    b.setLevelStatus(bsGameOver);
    b.updateExplosionPartsPos(dt);
}

void workBossIntro(cBoard& b, float dt) {
    if (b.m_statusTimer > 1.5f) {
        if (cBoardView* h = b.hud()) {
            h->bossName(b.m_bossName);
            show(h->boss);
        }
        b.setLevelStatus(bsPlay);
    }
    b.updateExplosionPartsPos(dt);
}

void workPrize(cBoard& b, float dt) {
    if (b.m_statusTimer > 2.0f) {
        if (b.m_giftPending) {
            b.m_giftPending = false;
            b.setLevelStatus(bsGiveSword);
            if (cBoardHost* host = b.host()) host->offerGift();
        } else {
            b.setLevelStatus(bsNextStage);
        }
    }
    b.updateExplosionPartsPos(dt);
}

// A bonus clip plays while the field moves on slowly; when it ends, its effect and play resume,
// and the stage meets the end it reached during the clip: the last enemy gone clears it, the boss
// gone or the swords spent lose it.
void workBonus(cBoard& b, float dt, float factor, cAnimateClip* cBoardView::*clip, void (*effect)(cBoard&)) {
    float t = dt * factor;
    b.stepPhysics(t);
    b.stepEntities(t);
    b.updateExplosionPartsPos(t);
    b.cleanUp();
    cBoardView* h = b.hud();
    if (!statusIs(b.m_status, stBonusClip)) return;
    if (!clipDone(h ? h->*clip : nullptr)) return;
    if (h) hide(h->slow);
    if (effect) effect(b);
    b.setLevelStatus(bsPlay);
    b.chkStageEnd();
}

void extraSword(cBoard& b) { b.addTorpedoMax(); }

void extraLife(cBoard& b) {
    ++b.m_lives;
    if (b.hud()) b.hud()->setLife(b.m_lives);
}

void workBonusSlow(cBoard& b, float dt) {
    workBonus(b, dt, b.m_slowMotion ? kSlowClipSlowed : kSlowClipPlain, &cBoardView::clipClock, nullptr);
}
void workBonusSword(cBoard& b, float dt) { workBonus(b, dt, kBonusClip, &cBoardView::clipTorpedo, extraSword); }
void workBonusLife(cBoard& b, float dt) { workBonus(b, dt, kBonusClip, &cBoardView::clipLife, extraLife); }

void workMenuDemo(cBoard& b, float dt) {
    b.stepPhysics(dt);
    b.stepEntities(dt);
    b.updateExplosionPartsPos(dt);
    b.EmitterShipsMainMenu(dt);
    b.updatePoints(dt);
    b.cleanUp();
}

void enterPlain(cBoard&, int) {}

struct sStatusRow {
    int status;
    unsigned traits;                   // eStatusTrait flags
    void (*enter)(cBoard&, int left);  // runs once the status is written; `left` is the one before
    void (*work)(cBoard&, float);
};

constexpr unsigned kPlayTraits = stStage | stFieldPlays | stMayPause | stEscapeCounts;
constexpr unsigned kClipTraits = kPlayTraits | stBonusClip;

const sStatusRow kStatusTable[] = {
    {bsReset, 0, enterPlain, workReset},
    {bsPause, 0, enterPause, nullptr},
    {bsResume, 0, enterResume, nullptr},
    {bsPlay, kPlayTraits, enterPlain, workPlay},
    {bsStageClear, stCleared | stMayPause, enterStageClear, workStageClear},
    {bsGiveSword, stCleared, enterPlain, clearStage},
    {bsNextStage, stCleared | stMayPause, enterNextStage, workNextStage},
    {bsLost, stLost | stEscapeCounts, enterLost, workLost},
    {bsGameOver, stLost | stRunOver, enterGameOver, workGameOver},
    {bsAfterGameOver, stLost | stRunOver, enterPlain, workPartsOnly},
    {bsContinueOffer, stLost, enterContinueOffer, nullptr},
    {bsContinue, 0, enterContinue, nullptr},
    {bsDeclineContinue, stLost, enterDeclineContinue, workDeclineContinue},
    {bsBossIntro, stStage | stMayPause, enterBossIntro, workBossIntro},
    {bsPrize, stCleared | stMayPause, enterPrize, workPrize},
    {bsBonusSlow, kClipTraits, enterBonusSlow, workBonusSlow},
    {bsBonusSword, kClipTraits, enterBonusSword, workBonusSword},
    {bsBonusLife, kClipTraits, enterBonusLife, workBonusLife},
    {bsMenuDemo, stRunOver, enterPlain, workMenuDemo},
};

const sStatusRow* rowOf(int status) {
    for (const sStatusRow& row : kStatusTable)
        if (row.status == status) return &row;
    return nullptr;
}

}  // namespace

bool statusIs(int status, unsigned traits) {
    const sStatusRow* row = rowOf(status);
    return row && (row->traits & traits);
}

void cBoard::update(float dt) {
    eng::Layer::update(dt);
    m_statusTimer += dt;
    m_totalTime += dt;
    // Whatever ends play (a clear, a loss, a bonus clip) ends a continue's grace with it.
    if (m_graceTimer > 0 && m_status != bsPlay && m_status != bsPause) endGrace(*this);
    float played = stepFeel(dt);
    const sStatusRow* row = rowOf(m_status);
    if (row && row->work && (played > 0 || dt <= 0)) row->work(*this, played);
}

// A value the board does not know is refused: the status stays as it is. Leaving a pause for the
// status it saved is a resume: that status's entry runs once, or a prize would be given again.
void cBoard::setLevelStatus(int status) {
    if (m_status == bsPause && status == m_savedStatus) status = bsResume;
    const sStatusRow* row = rowOf(status);
    if (!row) return;
    int left = m_status;
    m_statusTimer = 0;
    m_status = status;
    row->enter(*this, left);
}

sLevelVariant* cBoard::currentVariant() {
    if (m_stage < 0 || m_stage >= int(m_levels.size())) return nullptr;
    std::vector<sLevelVariant>& variants = m_levels[m_stage].m_variants;
    if (m_variant < 0 || m_variant >= int(variants.size())) return nullptr;
    return &variants[m_variant];
}

void cBoard::NextLevel() {
    ++m_stage;
    sendStageEvent("qelSTAGE_start_", m_stage);
    double fifths = (m_stage + 1) / 5.0;
    if (fifths == std::trunc(fifths)) {
        m_boss = true;
        m_bossName = "boss_" + cQelConvert::convert_int_to_txt_string(m_stage);
    }
    if (m_stage > int(m_levels.size()) - 1) m_stage = 0;
    m_bossSunk = m_bossGone = m_bossEscaped = false;

    size_t variants = m_levels.empty() ? 0 : m_levels[m_stage].m_variants.size();
    m_variant = variants ? int(lrand48() % long(variants)) : 0;
    sLevelVariant* variant = currentVariant();
    m_swordsInFlight = 0;
    m_swordSupply = variant ? variant->m_countTorpedo : 0;
    if (cBoardView* h = hud()) {
        h->setTorpedos(m_flightLimit);
        h->showTorpedos();
        h->updateSwCount(m_swordSupply);
        h->updateStage(m_stage);
    }
    if (variant) addNewLevelShips();
    setLevelStatus(m_boss ? bsBossIntro : bsPlay);
}

bool cBoard::StartGame() {
    if (m_levels.empty()) return false;
    for (const sLevelAll& level : m_levels)
        if (level.m_variants.empty()) return false;

    cleanUp();
    destroyAllLive();
    flushDetachList(*this);

    setScale(1.0f);
    ClearNewSworld();
    SetSword(boardProfile() ? boardProfile()->selectSword : std::string());
    m_flightLimit = 1;

    m_sndCoins = findSoundIndex("coins");
    m_sndLevelUp = findSoundIndex("levelup");
    m_sndMinusLife = findSoundIndex("minuslife");
    m_sndPerfect = findSoundIndex("perfect");
    m_sndAwesome = findSoundIndex("awesome");
    m_sndWow = findSoundIndex("wow");

    m_variant = 0;
    m_score = 0;
    m_stage = -1;
    m_continues = 1;
    m_graceTimer = 0;
    m_coins = boardProfile() ? boardProfile()->gold : 0;
    m_boss = m_giftPending = false;
    m_superActive = m_slowMotion = false;
    m_superCharge = m_slowCharge = 0;
    if (m_superweapon) m_superweapon->setVisible(false);
    // A combo of the last run does not carry into this one.
    m_comboTimers.clear();
    m_killFlag = false;
    updatesuperweapon(0, 0, false);
    updatesuperweapon(1, 0, false);
    if (hud()) hud()->updateCoints(m_coins);

    NextLevel();
    addNewSworld();

    if (cBoardView* h = hud()) {
        h->updateStage(m_stage);
        h->updateScore(m_score);
        h->setLife(m_lives);
        h->updateSwCount(m_swordSupply);
    }
    return true;
}

void cBoard::AddEntityForDeleteFromLevel(cIdol* idol) {
    if (!idol || idol->m_deleteMark) return;
    idol->m_deleteMark = true;
    m_deleteList.push_back(idol);
}

void cBoard::ClearIdolPhisicList() {
    for (cIdol* idol : m_deleteList) {
        idol->destroy_all_joints(m_world);
        idol->destroy_all_body(m_world);
        idol->retain();
        m_detachList.push_back(idol);
        auto it = std::find(m_live.begin(), m_live.end(), idol);
        if (it != m_live.end()) m_live.erase(it);
    }
    m_deleteList.clear();
}

void cBoard::stepPhysics(float t) {
    if (!m_world) return;
    m_accumulator += t;
    while (m_fixedStep < m_accumulator) {
        m_world->Step(m_fixedStep, 10, 10);
        m_accumulator -= m_fixedStep;
        mathContactList();
    }
}

// By index: a step may report, but nothing it calls adds to or takes from the live list.
void cBoard::stepEntities(float t) {
    for (size_t i = 0; i < m_live.size(); ++i) {
        float step = t;
        m_live[i]->math_move(step);
        m_live[i]->updatePicturePos(m_visible);
    }
}

void cBoard::cleanUp() {
    std::vector<cIdol*> pickups;
    pickups.swap(m_pickups);
    for (cIdol* pickup : pickups) {
        removeCointFromShield(pickup);
        pickup->release();
    }
    flushDetachList(*this);
    ClearIdolPhisicList();
}

// Records of the contacts of these bodies would name owners that are about to go: they go first.
void cBoard::destroyAllLive() {
    ClearIdolPhisicList();
    for (cIdol* idol : m_live) idol->destroy_all_joints(m_world);
    for (cIdol* idol : m_live) {
        idol->destroy_all_body(m_world);
        idol->removeFromParent();
    }
    m_live.clear();
    clearContacts(*this);
}
