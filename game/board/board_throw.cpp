// Throwing swords: the tap, the launch, the next waiting sword and its look, the two powers; the
// Box2D contact records and their delivery; the four reports a sword makes of its fate.
#include <algorithm>
#include <unordered_set>

#include "engine/director.h"
#include "game/base/play_rules.h"
#include "game/board/board.h"
#include "game/base/safe_area.h"
#include "game/board/board_links.h"
#include "game/entities/en_knife.h"
#include "game/entities/en_ship.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/sprite_uv.h"

namespace {

// Frame times are floats: six frames of 1/60 s may sum to a little less than 0.1 s.
constexpr double kIntervalTolerance = 1e-4;
constexpr int kThrowSound = 4;
constexpr int kHitSound = 0;
constexpr const char* kNotReadySound = "notready";
constexpr uint8_t kNotReadyOpacity = 90;
const eng::Color3B kReadyTint{255, 255, 255};
const eng::Color3B kNotReadyTint{120, 124, 150};

// A HUD picture on screen whose drawing, children included, covers the point.
bool covers(const cPicture* picture, eng::Vec2 p) {
    return picture && picture->isVisible() && picture->showState != psHidden && picture->sprite &&
           picture->sprite->cascadeBoundingBox().containsPoint(p);
}

// Cost after a power is used: 1.3 times, truncated (50, 65, 84, 109, ...).
int raisedCost(int cost) { return int(double(cost) * 1.3); }

int visibleHeight() {
    float extra = boardProfile() ? float(boardProfile()->extraHeight) : 0;
    return int(eng::Director::instance().designSize().height + extra);
}

// The strips along the edges do not throw; on a tall phone they also cover what its edges hide,
// where the HUD's top row and powers have moved from.
bool inEdgeStrip(eng::Vec2 p) {
    sSafeArea safe = safeArea();
    float bottomStrip = kStripHeight + safe.bottom, topStrip = kStripHeight + safe.top;
    return eng::Rect(0, 0, kFieldWidth, bottomStrip).containsPoint(p) ||
           eng::Rect(0, float(visibleHeight()) - topStrip, kFieldWidth, topStrip).containsPoint(p);
}

sPhisicsContact recordContact(b2Contact* contact, cGamePhisicObj* a, cGamePhisicObj* b) {
    sPhisicsContact r;
    contact->GetWorldManifold(&r.manifold);
    r.recordA = *a;
    r.recordB = *b;
    return r;
}

// Every entity a contact may be handed to: the live ones, what hangs on them, the horizon line.
void collectOwners(cIdol* idol, std::unordered_set<const cIdol*>& owners) {
    owners.insert(idol);
    for (cEntity* child : idol->m_jointChildren) collectOwners(child, owners);
}

// An owner hears of a contact only while it is in play with its body, and not once it is queued
// to go: a ship broken by one sword is not struck again by the next in the same frame.
bool inPlay(const cGamePhisicObj& record, const std::unordered_set<const cIdol*>& owners) {
    const cIdol* owner = record.m_owner;
    return owner && owners.count(owner) && owner->getBody() && !owner->m_deleteMark;
}

}  // namespace

void cBoard::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (m_status != bsPlay || touches.empty() || !touches[0]) return;
    eng::Vec2 p = touches[0]->location();
    cBoardView* h = hud();
    if (h && covers(h->pauseButton, p)) return;
    if (h && covers(h->superweapon, p)) {
        if (m_superCharge >= m_superCost)
            updatesuperweapon(1, 0, true);
        else
            refuseTap(h->superweapon);
        return;
    }
    if (h && covers(h->superweaponSlow, p)) {
        if (m_slowCharge >= m_slowCost)
            updatesuperweapon(0, 0, true);
        else
            refuseTap(h->superweaponSlow);
        return;
    }
    if (!throwIntervalPassed()) return;
    m_lastThrowTime = m_totalTime;
    if (inEdgeStrip(p)) return;
    if (h) h->hideTapToStart();
    if (!canThrow()) {
        refuseTap(h ? h->swordCount : nullptr);
        return;
    }
    create_and_fire_knife(p);
}

bool cBoard::canThrow() const { return m_swordSupply > 0 && m_swordsInFlight < m_flightLimit; }

// A tap the board cannot act on is still answered: a dull knock, and what says why shakes.
void cBoard::refuseTap(cPicture* reason) {
    for (size_t i = 0; i < m_sounds.size(); ++i)
        if (m_sounds[i].m_name == kNotReadySound) {
            playSound(int(i));
            break;
        }
    if (cBoardView* h = hud()) h->nudge(reason);
}

// The next sword waits in sight at the bottom: bright while a tap would throw it, dim and grey
// while none can fly (one is in flight, or the supply is spent).
void cBoard::drawWaitingSword() {
    cPicture* p = m_waitingSword ? m_waitingSword->m_picture : nullptr;
    if (!p || !p->sprite) return;
    if (p->showState == psHidden) m_waitingSword->showPicture();
    bool ready = canThrow();
    p->sprite->setOpacity(ready ? 255 : kNotReadyOpacity);
    p->sprite->setColor(ready ? kReadyTint : kNotReadyTint);
}

bool cBoard::throwIntervalPassed() const {
    return m_totalTime + kIntervalTolerance >= m_lastThrowTime + kThrowInterval;
}

void cBoard::create_and_fire_knife(eng::Vec2 point) {
    if (m_swordSupply <= 0 || m_swordsInFlight >= m_flightLimit || !m_waitingSword || !m_world) return;
    ++m_swordsInFlight;
    --m_swordSupply;
    ++m_tally.thrown;
    playSound(kThrowSound);
    if (cBoardView* h = hud()) {
        h->updateTorpedos(m_flightLimit - m_swordsInFlight);
        h->updateSwCount(m_swordSupply);
    }

    cEnKnife* sword = m_waitingSword;
    sword->m_position.x = point.x;
    sword->create_phisic_obj(m_world);
    m_live.push_back(sword);
    if (b2Body* body = sword->getBody()) {
        body->SetBullet(true);
        body->SetTransform(body->GetPosition(), 0);
        if (body->GetType() != b2_staticBody) {
            body->SetAwake(false);  // clears the sleep time
            body->SetLinearVelocity(b2Vec2(-6.1196e-7f, kSwordSpeed));
            body->SetAwake(true);
        }
    }
    sword->showPicture();
    // The play layer holds the sword now; the board lets go of it as the waiting one.
    m_waitingSword = nullptr;
    sword->release();

    if (m_superActive && sword->m_picture && sword->m_picture->sprite)
        if (eng::ParticleSystem* trail = eng::ParticleSystem::createFromFile("part/f3.plist")) {
            trail->setVisible(true);
            trail->setGlobalZOrder(6000);
            trail->setAutoRemoveOnFinish(true);
            trail->setPosition(21, 50);
            sword->m_picture->sprite->addChild(trail, 50);
        }
    addNewSworld();
}

void cBoard::addNewSworld() {
    if (!m_swordTemplate) return;
    // A sword still waiting is replaced, not left hidden in the play layer.
    ClearNewSworld();
    cEnKnife* sword = eng::make<cEnKnife>();
    sword->loadFromEntity(m_swordTemplate);
    sword->m_type = gocSword;
    sword->m_move.reset();
    getPlayLayer()->addChild(sword);
    sword->m_position = m_swordTemplate->m_position + eng::Vec2(kSwordStartX, kSwordStartY);
    if (sword->m_picture) {
        sword->m_picture->Pos = eng::Vec2(kSwordStartX, kSwordStartY);
        if (sword->m_picture->sprite) sword->m_picture->sprite->setPosition(sword->m_picture->Pos);
    }
    sword->pre_work();
    sword->hidePicture();
    sword->retain();
    m_waitingSword = sword;
}

// The board holds the waiting sword it points at; it lets go here and forgets it, so nothing
// touches a sword that has left the tree.
void cBoard::ClearNewSworld() {
    if (!m_waitingSword) return;
    m_waitingSword->removeFromParent();
    m_waitingSword->release();
    m_waitingSword = nullptr;
}

void cBoard::SetSword(const std::string& name) {
    sSwordsPicLib* look = findSwordPic(name);
    if (!look || !look->m_picture) return;
    if (m_swordTemplate && m_swordTemplate->m_picture) m_swordTemplate->m_picture->setPicture(look->m_picture);
    if (m_waitingSword && m_waitingSword->m_picture) {
        m_waitingSword->m_picture->setPicture(look->m_picture);
        m_waitingSword->hidePicture();
    }
}

void cBoard::startSlowMotion() {
    setLevelStatus(bsBonusSlow);
    m_slowMotion = true;
}

void cBoard::updatesuperweapon(int kind, int amount, bool activate) {
    if (kind != 0 && kind != 1) return;
    int& charge = kind == 1 ? m_superCharge : m_slowCharge;
    int& cost = kind == 1 ? m_superCost : m_slowCost;
    charge = std::min(cost, charge + amount);
    if (activate) {
        if (kind == 1) {
            m_superActive = true;
            if (m_superweapon) m_superweapon->setVisible(true);
        } else {
            startSlowMotion();
        }
        charge = 0;
        cost = raisedCost(cost);
    }
    if (cBoardView* h = hud()) h->updateSw(kind, charge, cost);
}

void cBoard::BeginContact(b2Contact* contact) {
    cGamePhisicObj* a = recordOf(contact->GetFixtureA());
    cGamePhisicObj* b = recordOf(contact->GetFixtureB());
    if (!a || !b) return;
    sPhisicsContact r = recordContact(contact, a, b);
    r.tangentSpeed = contact->GetTangentSpeed();
    m_beginContacts.push_back(r);
}

void cBoard::EndContact(b2Contact* contact) {
    cGamePhisicObj* a = recordOf(contact->GetFixtureA());
    cGamePhisicObj* b = recordOf(contact->GetFixtureB());
    if (!a || !b) return;
    m_endContacts.push_back(recordContact(contact, a, b));
}

// Swords pass through everything and push nothing; each step they overlap something is reported.
void cBoard::PreSolve(b2Contact* contact, const b2Manifold*) {
    cGamePhisicObj* a = recordOf(contact->GetFixtureA());
    cGamePhisicObj* b = recordOf(contact->GetFixtureB());
    if (!a || !b || (a->m_type != gocSword && b->m_type != gocSword)) return;
    contact->SetEnabled(false);
    sPhisicsContact r = recordContact(contact, a, b);
    r.tangentSpeed = contact->GetTangentSpeed();
    m_beginContacts.push_back(r);
}

void cBoard::mathContactList() {
    std::vector<sPhisicsContact> begins, ends;
    begins.swap(m_beginContacts);
    ends.swap(m_endContacts);
    if (m_status != bsPlay || (begins.empty() && ends.empty())) return;

    std::unordered_set<const cIdol*> owners;
    for (cIdol* idol : m_live) collectOwners(idol, owners);
    if (m_horizont) owners.insert(m_horizont);
    auto deliverable = [&](const sPhisicsContact& c) {
        return m_status == bsPlay && inPlay(c.recordA, owners) && inPlay(c.recordB, owners);
    };
    for (sPhisicsContact& c : begins) {
        if (deliverable(c)) c.recordA.m_owner->beginContact(&c.recordB, &c.recordA, c);
        if (deliverable(c)) c.recordB.m_owner->beginContact(&c.recordA, &c.recordB, c);
    }
    for (sPhisicsContact& c : ends) {
        if (deliverable(c)) c.recordA.m_owner->endContact(&c.recordB, &c.recordA, c);
        if (deliverable(c)) c.recordB.m_owner->endContact(&c.recordA, &c.recordB, c);
    }
}

void cBoard::addTorpedoTarget(int kind, cIdol* target, eng::Vec2 point) {
    ++m_tally.hits;
    if (kind == skEnemy) ++m_tally.kills;
    MinusTorpedaFly();
    cBoardView* h = hud();
    playSound(kHitSound);
    if (h && target && target->m_picture && target->m_picture->sprite)
        h->showExplos(point, int(target->m_picture->sprite->globalZOrder() + 1));
    if (kind == skEnemy) {
        startHitPause();
        vibrate(target && target == bossShip() ? buzz::kBossSunk : buzz::kKill);
        m_killFlag = true;
        m_comboTimers.push_back(2.0f);
        if (cEnShip* ship = dynamic_cast<cEnShip*>(target)) {
            addPoints(point, ship->m_reward, eng::Color3B(255, 255, 255));
            if (ship->m_boss) m_bossSunk = true;
        }
        --m_targetsLeft;
        if (h) h->updateLevelProgress(m_targetsLeft);
        updatesuperweapon(0, 5, false);
        updatesuperweapon(1, 5, false);
    }
    if (m_targetsLeft >= 1) {
        chkGameOver();
        return;
    }
    sendStageEvent("qelSTAGE_win_", m_stage);
    chkWin();
}

void cBoard::addTorpedoRanel(int, cIdol* target, eng::Vec2 point) {
    ++m_tally.hits;
    cBoardView* h = hud();
    if (h && target && target->m_picture && target->m_picture->sprite)
        h->showExplos(point, int(target->m_picture->sprite->globalZOrder() + 1));
    MinusTorpedaFly();
    playSound(kHitSound);
    if (h) h->showFlash(point);
    chkGameOver();
}

void cBoard::addTorpedoInFail(int, cIdol*, eng::Vec2) {
    ++m_tally.misses;
    MinusTorpedaFly();
    vibrate(buzz::kMiss);
    chkGameOver();
}

void cBoard::MinusTorpedaFly() {
    m_swordsInFlight = std::max(0, m_swordsInFlight - 1);
    if (cBoardView* h = hud()) h->updateTorpedos(m_flightLimit - m_swordsInFlight);
}
