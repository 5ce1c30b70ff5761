// The first-run guide: which step or caption is due, from what the board shows, and how each
// waits for the player.
#include "game/app/guide.h"

#include <algorithm>
#include <iterator>

#include <box2d/box2d.h>

#include "game/app/game_root.h"
#include "game/base/play_rules.h"
#include "game/board/board.h"
#include "game/entities/en_ship.h"
#include "game/entities/phisic_obj.h"
#include "game/entities/units.h"
#include "game/menus/game_menu.h"
#include "game/menus/menu_widgets.h"
#include "game/profile/profile.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

constexpr int kMenuLocalZ = 9700;
constexpr int kEnemyKind = skEnemy, kBonusKind = skBonus;
// The throw step waits for a ship well inside the field, so the line ahead of it is too.
constexpr float kAimFrom = 150, kAimTo = 600, kAimMargin = 40;
// Sword speed turned from metres into the field units that bodyX() gives, so placeAim() can divide
// a distance on the field by it and get seconds.
constexpr float kSwordUnitsPerSecond = kSwordSpeed * kPixelsPerMetre;
// Height of the aim picture at scale 1: a gap of 600 between sword and ship stretches it to 600 /
// 400 = 1.5.
constexpr float kAimDrawnHeight = 400;
constexpr float kLineBelowCaption = 95;

const char* const kStepNames[gdStepCount] = {"throw", "supply", "slow", "bomb"};
// Indexed by step, like kStepNames. Slow and bomb share one bit, so answering whichever comes
// first settles both.
const int kStepBits[gdStepCount] = {gsThrow, gsSupply, gsPowers, gsPowers};
// First sights, in the order of the file's notes.
const char* const kNoteNames[] = {"bonus", "coin", "diamond", "heart"};
// Same order as kNoteNames. kPickupTypes has no entry for the bonus ship, so pickup i belongs to
// note i + 1; a new pickup has to be added at the matching place in all three.
const int kNoteBits[] = {gsBonusShip, gsCoin, gsDiamond, gsHeart};
const int kPickupTypes[] = {gocCoin, gocDiamond, gocHeart};

// Either singleton may be null. update() tests both before it goes on, which is why the check
// functions it calls use them untested.
cBoard* board() { return cSingleton<cBoard>::m_this; }
cProfile* profile() { return cSingleton<cProfile>::m_this; }

void tapShade(int, void*, eng::Touch* touch, eng::Event* event) {
    cGameRoot* root = cGameRoot::m_this;
    if (root && root->guide) root->guide->answer(touch, event);
}

sGuideText readText(cXmlNode& node) {
    sGuideText t;
    node.getAtribute(t.text, "Text");
    node.getAtribute(t.id, "Id");
    node.getAtribute(t.line, "Line");
    node.getAtribute(t.lineId, "LineId");
    node.getAtribute(t.y, "Y");
    return t;
}

// An unknown name gives -1, and the loader then skips that node.
int indexOf(const char* const* names, int count, const std::string& name) {
    for (int i = 0; i < count; ++i)
        if (name == names[i]) return i;
    return -1;
}

// The body test matters to the callers: bodyX() and placeAim() dereference the body without
// checking it.
bool live(const cEnShip* ship) { return ship && !ship->m_gone && !ship->m_deleteMark && ship->getBody(); }

float bodyX(const cIdol* idol) { return idol->getBody()->GetPosition().x * kPixelsPerMetre; }

}  // namespace

cGuide::cGuide() { setLocalZOrder(kMenuLocalZ); }

bool cGuide::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    if (std::unique_ptr<cXmlNode> list = file.element("Steps"))
        for (pugi::xml_node child : list->getXmlNode().children("Step")) {
            cXmlNode node(child);
            std::string name;
            node.getAtribute(name, "Name");
            int index = indexOf(kStepNames, gdStepCount, name);
            if (index >= 0) steps[index] = readText(node);
        }
    // Sized before reading, so showNote() can index any note even when the file leaves it out; its
    // text is then empty.
    notes.assign(std::size(kNoteNames), sGuideText{});
    if (std::unique_ptr<cXmlNode> list = file.element("Notes"))
        for (pugi::xml_node child : list->getXmlNode().children("Note")) {
            cXmlNode node(child);
            std::string name;
            node.getAtribute(name, "Name");
            int index = indexOf(kNoteNames, int(std::size(kNoteNames)), name);
            if (index >= 0) notes[index] = readText(node);
        }
    shade = menuPicture(file, "Shade", this);
    caption = menuPicture(file, "Caption", this);
    // Kept so that show() can put the caption back to this size before it sets another text.
    if (caption->text) captionSize = caption->text->size;
    aimLine = menuPicture(file, "Aim", this);
    line = menuText(file, "Line", this);
    note = menuText(file, "Note", this);
    if (std::unique_ptr<cXmlNode> n = file.element("Note")) n->getAtribute(noteSeconds, "Seconds");
    shade->setClickUpDownMoveCancell(tapShade, pcsDown);
    for (cPicture* p : {shade, caption, aimLine}) p->hideNowPicture();
    line->setVisible(false);
    note->setVisible(false);
    scheduleUpdate();
    return file.main() != nullptr;
}

// The note's countdown runs whatever the board's status is, while steps and notes start only in
// bsPlay. The throw step is the one that outlives its tap: it stays open here until a sword is
// seen in the air.
void cGuide::update(float dt) {
    cBoard* b = board();
    if (!b || !profile()) return;
    if (noteTimer > 0) {
        noteTimer -= dt;
        if (noteTimer <= 0) note->setVisible(false);
    }
    if (step == gdThrow && resumed) {
        // The tap went through: a sword in the air ends the step, a tap the board refused (an
        // edge strip) leaves it waiting again.
        if (b->m_swordsInFlight > 0) {
            mark(gsThrow);
            close();
        } else if (b->getLevelStatus() == bsPlay) {
            resumed = false;
            b->setLevelStatus(bsPause);
        }
        return;
    }
    if (step != gdNone || b->getLevelStatus() != bsPlay) return;
    checkSteps(dt);
    // checkSteps() may just have opened a step and paused the board, and a note must not come up
    // over it.
    if (step == gdNone) checkNotes();
}

bool cGuide::throwDue() const {
    cBoard* b = board();
    cProfile* p = profile();
    return b && p && b->m_stage == 0 && !(p->guideSeen & gsThrow);
}

// Opens at most one step per call. An unseen throw step holds back the others, even while no ship
// is fit to aim at. An unseen supply step holds back nothing: with a sword still in flight the
// check falls through to the powers.
void cGuide::checkSteps(float dt) {
    cBoard* b = board();
    int seen = profile()->guideSeen;
    bool firstStage = b->m_stage == 0;
    if (firstStage && !(seen & gsThrow)) {
        if (placeAim(dt)) show(gdThrow);
        return;
    }
    if (firstStage && !(seen & gsSupply) && b->m_swordsInFlight == 0) {
        show(gdSupply);
        return;
    }
    if (seen & gsPowers) return;
    // With the menus' start costs of 30 and 50, slow normally fills first; if both are charged,
    // slow is shown and the shared bit drops the bomb step.
    if (b->m_slowCharge >= b->m_slowCost)
        show(gdSlow);
    else if (b->m_superCharge >= b->m_superCost)
        show(gdBomb);
}

// The lead: where the ship will be when a sword thrown now reaches its course.
bool cGuide::placeAim(float dt) {
    cBoard* b = board();
    float swordTip = kSwordStartY + (b->m_swordTemplate ? b->m_swordTemplate->m_position.y : 0);
    for (cIdol* idol : b->m_live) {
        auto* ship = dynamic_cast<cEnShip*>(idol);
        if (!live(ship) || ship->m_shipKind != kEnemyKind) continue;
        float x = bodyX(ship);
        if (x < kAimFrom || x > kAimTo) continue;
        float course = ship->getBody()->GetPosition().y * kPixelsPerMetre;
        // The ship's displacement in this step divided by dt gives its speed in field units per
        // second; a zero dt counts as standing still instead of dividing by zero.
        float speed = dt > 0 ? ship->m_play.m_displacement * kPixelsPerMetre / dt : 0;
        float flight = std::max(0.0f, (course - swordTip) / kSwordUnitsPerSecond);
        aim = std::clamp(x + speed * flight, kAimMargin, kFieldWidth - kAimMargin);
        // Centred halfway between sword tip and course, because the scale below stretches the
        // picture to span that gap.
        aimLine->Pos = eng::Vec2(aim, (course + swordTip) / 2);
        aimLine->Scale = eng::Vec2(1, std::max(0.1f, (course - swordTip) / kAimDrawnHeight));
        if (aimLine->sprite) {
            aimLine->sprite->setPosition(aimLine->Pos);
            aimLine->sprite->setScaleX(aimLine->Scale.x);
            aimLine->sprite->setScaleY(aimLine->Scale.y);
        }
        return true;
    }
    // No enemy ship is within the aiming range; update() tries again on a later frame.
    return false;
}

void cGuide::checkNotes() {
    if (noteTimer > 0) return;
    int seen = profile()->guideSeen;
    // The first stage's steps come first: a caption they cut short would be lost.
    const int firstSteps = gsThrow | gsSupply;
    if (board()->m_stage == 0 && (seen & firstSteps) != firstSteps) return;
    // The caption's place is the tap hint's hand's until the stage's first tap.
    cGameRoot* root = cGameRoot::m_this;
    if (root && root->gameMenu && root->gameMenu->tapToStart->isVisible()) return;
    for (cIdol* idol : board()->m_live) {
        auto* ship = dynamic_cast<cEnShip*>(idol);
        if (!live(ship) || bodyX(ship) < 0 || bodyX(ship) > kFieldWidth) continue;
        // Returning at the first sight leaves the others unmarked, so they get their turn once
        // this note's time is up.
        if (ship->m_shipKind == kBonusKind && !(seen & gsBonusShip)) return showNote(0);
        for (const cEntity* child : ship->m_jointChildren)
            for (int i = 0; i < int(std::size(kPickupTypes)); ++i)
                if (!child->m_deleteMark && child->m_type == kPickupTypes[i] && !(seen & kNoteBits[i + 1]))
                    return showNote(i + 1);
    }
}

void cGuide::showNote(int index) {
    setLocalText(note, notes[index].id, notes[index].text);
    note->setVisible(true);
    noteTimer = noteSeconds;
    // Marked when shown, not when it runs out, so a note that a step cuts short does not come
    // back.
    mark(kNoteBits[index]);
}

// Freezes the board through its own pause status, without the pause menu; answer() has to set
// bsPlay again. For the throw step placeAim() must have succeeded just before, since the aim line
// is shown where it was left.
void cGuide::show(int s) {
    step = s;
    resumed = false;
    cBoard* b = board();
    b->setLevelStatus(bsPause);
    if (cBoardView* hud = b->hud()) hud->hideTapToStart();
    note->setVisible(false);
    noteTimer = 0;
    const sGuideText& t = steps[s];
    caption->Pos.y = t.y;
    if (caption->sprite) caption->sprite->setPosition(caption->Pos);
    if (caption->text) caption->text->setTextSize(captionSize);
    setLocalText(caption->text, t.id, t.text);
    setLocalText(line, t.lineId, t.line);
    line->setPosition(0, t.y - kLineBelowCaption);
    shade->showPicture();
    caption->showPicture();
    line->setVisible(true);
    if (s == gdThrow) aimLine->showPicture();
}

void cGuide::answer(eng::Touch* touch, eng::Event* event) {
    cBoard* b = board();
    // A shade still fading out takes nothing: the tap goes on to the field.
    if (step == gdNone || !b) return;
    if (event) event->stopPropagation();
    if (step == gdThrow) {
        // Play goes on under this very tap, and the board throws it as any tap in play.
        if (!resumed && touch) {
            // The board must be back in bsPlay before it is handed the touch. The step stays open,
            // and update() closes it or pauses again; until then further taps are swallowed here.
            resumed = true;
            b->setLevelStatus(bsPlay);
            b->onTouchesBegan({touch}, event);
        }
        return;
    }
    // Must come before close(), which resets the step used as the index.
    mark(kStepBits[step]);
    close();
    b->setLevelStatus(bsPlay);
}

// Leaves the board's status alone: after a throw, play is already running, and for the other steps
// answer() resumes it.
void cGuide::close() {
    step = gdNone;
    resumed = false;
    for (cPicture* p : {shade, caption, aimLine}) p->hidePicture();
    line->setVisible(false);
}

void cGuide::replay() {
    cProfile* p = profile();
    if (!p) return;
    // Clears the notes' bits along with the steps', so the first-sight captions come again too.
    p->guideSeen = 0;
    p->saveProgress();
}

void cGuide::mark(int bits) {
    cProfile* p = profile();
    // Skips the save when all the given bits are already set.
    if (!p || (p->guideSeen & bits) == bits) return;
    p->guideSeen |= bits;
    p->saveProgress();
}
