/*
 * Shows a plate for each sword look of the board and lets the player equip a sword or buy it after
 * a yes/no question. loadFromXML builds the plates, and refresh redraws them all from the profile
 * at each opening and after each change. A press runs from ClickSlot to pickSword, which equips
 * the sword, shows what is missing and shakes the price, or opens the question that answer
 * settles. Slots and the board's m_swordPics are matched by index, so that list must keep its
 * order once the plates exist.
 */
#include "game/menus/shop_menu.h"

#include <algorithm>
#include <cmath>

#include "game/board/board.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/menu_words.h"
#include "game/menus/sword_shop.h"
#include "game/profile/localize.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"
#include "game/widgets/path_label_ttf.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

// The values are used directly as frame numbers of the plate's picture, so they must match the
// order of its frames.
enum eSlotFrame { sfLocked = 0, sfOwned = 1, sfEquipped = 2 };
const eng::Color3B kLockedTint{150, 154, 180};
const eng::Color3B kOwnedTint{255, 255, 255};
// The price that cannot be paid shakes sideways this long, this far, this fast.
constexpr float kShakeSeconds = 0.45f;
constexpr float kShakeWidth = 10;
// In radians a second: 55 / 2π is about 8.8 swings a second, so roughly four swings fit into the
// 0.45 seconds.
constexpr float kShakeSpeed = 55;
// The hints' width in the menu's space, and the question's margin inside its panel.
constexpr float kTextRoom = 620;
constexpr float kQuestionMargin = 40;

// Climbs through the parents until it meets the menu, so a widget may sit at any depth below it.
// Null when no ancestor is a shop menu.
cShopMenu* menuOf(void* picture) {
    for (eng::Node* n = static_cast<eng::Node*>(picture); n; n = n->parent())
        if (auto* menu = dynamic_cast<cShopMenu*>(n)) return menu;
    return nullptr;
}

cProfile* profile() { return cSingleton<cProfile>::m_this; }
cBoard* board() { return cSingleton<cBoard>::m_this; }

// A picture of that template, placed at pos in its parent's space and drawn above `z`.
cPicture* copyOf(cPicture* tmpl, eng::Vec2 pos, int z) {
    cPicture* p = cPicture::create();
    p->Pos = pos;
    p->setPicture(tmpl);
    // The template's own ZSort is kept when it is already higher than z, and the sprite must be
    // given the same order as the picture.
    p->ZSort = std::max(p->ZSort, z);
    p->sprite->setGlobalZOrder(float(p->ZSort));
    return p;
}

// A hidden template picture of the row's element, kept as the menu's child.
cPicture* rowTemplate(cXmlNode* row, const char* name, eng::Node* menu) {
    // The template stays hidden and serves as a source for copyOf. A missing row or element gives
    // an empty picture, which is why the loader checks the plate's sprite before it copies.
    cPicture* p = cPicture::create();
    std::unique_ptr<cXmlNode> element(row ? row->getElem(name) : nullptr);
    p->loadXML(element.get(), false);
    p->hideNowPicture();
    menu->addChild(p);
    return p;
}

cText* rowText(cXmlNode* row, const char* name, eng::Node* parent) {
    cText* t = eng::make<cText>();
    std::unique_ptr<cXmlNode> element(row ? row->getElem(name) : nullptr);
    t->loadXML(element.get());
    parent->addChild(t);
    return t;
}

// A part is a child of the plate's sprite, so it moves with it, and an entry in the plate's
// pictures. The order of the calls therefore fixes the indexes that refresh uses.
void addPart(cPicture* plate, cPicture* part) {
    plate->sprite->addChild(part);
    plate->pictures.push_back(part);
}

// Under the name: an owned sword's word in the middle, a price and its icon centred as a pair.
void placePrice(cShopMenu::sSlot& slot, bool owned) {
    // For a price, the icon, a gap of 4 and the text are centred as one block. With the centre at
    // 80, a text 60 wide and an icon 30 wide, the block is 94 wide and starts at 33; the icon's
    // middle falls at 48 and the text's at 97.
    constexpr float kGap = 4;
    float centre = slot.name->pos.x;
    float textWidth = slot.price->labelTTF ? slot.price->labelTTF->contentSize().width : 0;
    // The width is measured on the coin and used for the diamond as well, so the pair is centred
    // exactly only when both icons are equally wide.
    float iconWidth = owned || !slot.coin->sprite ? 0 : slot.coin->Rect.size.width * slot.coin->Scale.x;
    float left = centre - (textWidth + iconWidth + (owned ? 0 : kGap)) / 2;
    float priceX = owned ? centre : left + iconWidth + kGap + textWidth / 2;
    // The text keeps its own place inside its layer; the layer moves (and shakes) it.
    slot.price->setPosition(eng::Vec2(priceX - slot.price->pos.x, 0));
    for (cPicture* icon : {slot.coin, slot.diamond})
        if (icon->sprite) icon->sprite->setPosition(eng::Vec2(left + iconWidth / 2, icon->Pos.y));
}

// Words run longer in some languages: a text wider than its room is drawn smaller to fit.
void fitText(cText* text, int fullSize, float room) {
    // The full size is restored before measuring, or a text shrunk earlier would be measured small
    // and never grow back. A text 775 wide at size 40 in a room of 620 gets size 32; the cast
    // rounds down, towards fitting.
    text->setTextSize(fullSize);
    float width = text->labelTTF ? text->labelTTF->contentSize().width : 0;
    if (width > room) text->setTextSize(int(float(fullSize) * room / width));
}

void showMoney(cPicture* plate, int amount) {
    if (plate->text) plate->text->setText(amount);
}

}  // namespace

cShopMenu::cShopMenu() { setVisible(false); }

// One plate per sword look, in rows of "Columns" centred on "Pos", "Step" apart, the next row
// "RowStep" lower; the look, the lock, the name, the price and its icons ride on the plate.
bool cShopMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    shadow = menuPicture(file, "Shadow", this);
    shadow->setVisible(false);
    panel = menuPicture(file, "Panel", this);
    panel->hideNowPicture();
    coins = menuPicture(file, "Coins", this);
    coins->hideNowPicture();
    diamonds = menuPicture(file, "Diamonds", this);
    diamonds->hideNowPicture();
    hint = menuText(file, "Hint", this);
    hint->setVisible(false);
    // The size from the file is remembered here because fitText later changes the label's own.
    hintSize = hint->size;
    bossHint = menuText(file, "BossHint", this);
    bossHint->setVisible(false);
    bossHintSize = bossHint->size;
    confirm = menuPicture(file, "Confirm", this);
    confirm->hideNowPicture();
    if (confirm->text) questionSize = confirm->text->size;
    yes = menuButton(file, "Yes", this);
    yes->hideNowPicture();
    yes->setClickUpDownMoveCancell(ClickYes, pcsUp);
    no = menuButton(file, "No", this);
    no->hideNowPicture();
    no->setClickUpDownMoveCancell(ClickNo, pcsUp);
    home = menuButton(file, "Home", rootGameLayer(this));
    home->hideNowPicture();

    std::unique_ptr<cXmlNode> row = file.element("Swords");
    // These values stand when the file has no "Swords" element.
    eng::Vec2 rowPos{375, 800};
    float step = 160, rowStep = 250;
    int columns = 4;
    if (row) {
        row->getAtribute(rowPos, "Pos");
        row->getAtribute(step, "Step");
        row->getAtribute(columns, "Columns");
        row->getAtribute(rowStep, "RowStep");
    }
    cPicture* plateTemplate = rowTemplate(row.get(), "Slot", this);
    cPicture* lockTemplate = rowTemplate(row.get(), "Lock", this);
    cPicture* coinTemplate = rowTemplate(row.get(), "Coin", this);
    cPicture* diamondTemplate = rowTemplate(row.get(), "Diamond", this);
    cBoard* b = board();
    // Without a board or a plate drawing no slots are built and no updates are scheduled, while
    // the panel, balances and buttons above still exist.
    if (!b || !plateTemplate->sprite) return file.main() != nullptr;
    const std::vector<sSwordsPicLib>& looks = b->m_swordPics;
    // Zero or fewer columns means a single row with all the looks, which also keeps the divisions
    // below from dividing by zero.
    size_t perRow = columns > 0 ? size_t(columns) : looks.size();
    eng::Vec2 centre(plateTemplate->Rect.size.width / 2, plateTemplate->Rect.size.height / 2);
    for (size_t i = 0; i < looks.size(); ++i) {
        size_t r = i / perRow, column = i % perRow;
        // Each row is centred on its own, the last one too when it is short.
        size_t inRow = std::min(perRow, looks.size() - r * perRow);
        // With the default figures and six looks, the last one (i = 5) is in row 1, column 1 of a
        // row of two: x = 375 + (1 - 0.5) * 160 = 455 and y = 800 - 250 = 550.
        eng::Vec2 at(rowPos.x + (float(column) - float(inRow - 1) / 2) * step, rowPos.y - float(r) * rowStep);
        sSlot slot;
        slot.plate = copyOf(plateTemplate, at, 0);
        int z = slot.plate->ZSort;
        // The look and the lock are added first, in this order, because refresh finds them as
        // pictures[0] and pictures[1]. The lock is drawn one step above the look.
        addPart(slot.plate, copyOf(looks[i].m_picture, centre, eng::addSaturated(z, 1)));
        addPart(slot.plate, copyOf(lockTemplate, centre, eng::addSaturated(z, 2)));
        slot.coin = copyOf(coinTemplate, coinTemplate->Pos, eng::addSaturated(z, 1));
        slot.diamond = copyOf(diamondTemplate, diamondTemplate->Pos, eng::addSaturated(z, 1));
        addPart(slot.plate, slot.coin);
        addPart(slot.plate, slot.diamond);
        slot.name = rowText(row.get(), "Name", slot.plate->sprite);
        slot.price = rowText(row.get(), "Price", slot.plate->sprite);
        slot.plate->setClickUpDownMoveCancell(ClickSlot, pcsUp);
        slot.plate->stopTouchPropagation = true;
        slot.plate->hideNowPicture();
        addChild(slot.plate);
        slots.push_back(slot);
    }
    // update moves the price that shakes.
    scheduleUpdate();
    return file.main() != nullptr;
}

void cShopMenu::ShowMenu() {
    setVisible(true);
    shadow->showPicture();
    panel->showPicture();
    coins->showPicture();
    diamonds->showPicture();
    home->showPicture();
    for (sSlot& slot : slots) slot.plate->showPicture();
    hint->setVisible(false);
    bossHint->setVisible(false);
    closeQuestion();
    // Has to come after the plates are shown: showing a plate shows its parts too, and refresh
    // then hides the lock and icons that do not apply.
    refresh();
}

void cShopMenu::HideMenu() {
    setVisible(false);
    // An open question is dropped with the menu, so a reopened shop does not start in the middle
    // of a purchase.
    closeQuestion();
    hint->setVisible(false);
    bossHint->setVisible(false);
    shadow->hidePicture();
    panel->hidePicture();
    coins->hideNowPicture();
    diamonds->hideNowPicture();
    home->hideNowPicture();
    for (sSlot& slot : slots) slot.plate->hideNowPicture();
}

void cShopMenu::refresh() {
    cProfile* p = profile();
    cBoard* b = board();
    // The loop indexes both lists together, so the plates are left as they are when the counts
    // differ, as when no plates were built.
    if (!p || !b || slots.size() != b->m_swordPics.size()) return;
    showMoney(coins, swordshop::balance(*p, scCoins));
    showMoney(diamonds, swordshop::balance(*p, scDiamonds));
    for (size_t i = 0; i < slots.size(); ++i) {
        const sSwordsPicLib& sword = b->m_swordPics[i];
        sSlot& slot = slots[i];
        bool owned = swordshop::owns(*p, sword.m_name);
        // Ownership is required as well, so a selected sword that the profile does not own still
        // shows as locked.
        bool equipped = owned && p->selectSword == sword.m_name;
        slot.plate->setPictureFrame(equipped ? sfEquipped : owned ? sfOwned : sfLocked);
        cPicture* lookOnPlate = slot.plate->pictures[0];
        if (lookOnPlate->sprite) lookOnPlate->sprite->setColor(owned ? kOwnedTint : kLockedTint);
        // The parts show and hide with their plate; these stay away where they do not apply.
        slot.plate->pictures[1]->setVisible(!owned);
        slot.coin->setVisible(!owned && sword.m_currency == scCoins);
        slot.diamond->setVisible(!owned && sword.m_currency == scDiamonds);
        slot.name->setText(swordshop::title(sword));
        if (equipped)
            slot.price->setText(menuWord(wEquipped, "EQUIPPED"));
        else if (owned)
            slot.price->setText(menuWord(wOwned, "OWNED"));
        else
            slot.price->setText(sword.m_price);
        // Comes after the text is set, since the placing measures the label's width.
        placePrice(slot, owned);
    }
}

// The pointer leads into the board's own list and holds only while that list is unchanged. Null
// without a board or for an index past the end.
const sSwordsPicLib* cShopMenu::look(size_t index) const {
    cBoard* b = board();
    return b && index < b->m_swordPics.size() ? &b->m_swordPics[index] : nullptr;
}

void cShopMenu::showHint(const sSwordsPicLib& sword, int short_) {
    hint->setText(sword.m_currency == scDiamonds
                      ? menuWord(wNeedDiamonds, "NEED %1 MORE DIAMONDS", {menuNumber(short_)})
                      : menuWord(wNeedCoins, "NEED %1 MORE COINS", {menuNumber(short_)}));
    fitText(hint, hintSize, kTextRoom);
    hint->setVisible(true);
    bossHint->setText(menuWord(wFromBoss, "OR WIN IT FROM ITS BOSS"));
    fitText(bossHint, bossHintSize, kTextRoom);
    // The second line appears only for swords marked m_boss; its text is written either way.
    bossHint->setVisible(sword.m_boss);
}

// Tries three outcomes in order: equip the sword, report the missing money, or ask whether to buy.
// The first that applies ends the pick.
void cShopMenu::pickSword(size_t index) {
    cProfile* p = profile();
    const sSwordsPicLib* sword = look(index);
    // Presses on plates are ignored while a question is up, so the sword being asked about cannot
    // change under it.
    if (!p || !sword || isAsking()) return;
    hint->setVisible(false);
    bossHint->setVisible(false);
    if (swordshop::equip(*p, sword->m_name)) {
        // The board is told as well as the profile, so the sword in play changes with the
        // selection.
        if (cBoard* b = board()) b->SetSword(sword->m_name);
        refresh();
        return;
    }
    // Any amount but zero is the shortfall: 40 gives "NEED 40 MORE COINS" and starts the shake
    // that update plays out.
    if (int short_ = swordshop::missing(*p, *sword)) {
        showHint(*sword, short_);
        shaking = int(index);
        shakeTime = kShakeSeconds;
        return;
    }
    asking = int(index);
    setPictureText(confirm, menuWord(wBuy, "BUY %1?", {swordshop::title(*sword)}));
    // The question gets the panel's width less 40 on each side, so a panel 500 wide leaves 420 for
    // the text.
    if (confirm->text) fitText(confirm->text, questionSize, confirm->Rect.size.width - 2 * kQuestionMargin);
    confirm->showPicture();
    yes->showPicture();
    no->showPicture();
}

// Returns whether a question was open, not whether anything was bought: a "no" gives true as well.
bool cShopMenu::answer(bool buy) {
    if (!isAsking()) return false;
    const sSwordsPicLib* sword = look(size_t(asking));
    // The sword is looked up before this call, because closing resets asking to -1.
    closeQuestion();
    cProfile* p = profile();
    if (!buy || !sword || !p) return true;
    eBuyResult result = swordshop::buy(*p, *sword);
    // The balance counts at the moment of the answer, not when the question was put. If it falls
    // short, the hint replaces the purchase and the board keeps its sword.
    if (result == brShort) {
        showHint(*sword, swordshop::missing(*p, *sword));
        return true;
    }
    if (cBoard* b = board()) b->SetSword(sword->m_name);
    refresh();
    return true;
}

void cShopMenu::closeQuestion() {
    asking = -1;
    confirm->hideNowPicture();
    yes->hideNowPicture();
    no->hideNowPicture();
}

void cShopMenu::update(float dt) {
    if (shaking < 0 || size_t(shaking) >= slots.size()) return;
    sSlot& slot = slots[size_t(shaking)];
    shakeTime -= dt;
    // The price goes back to its resting place each frame before the offset is added, otherwise
    // the offsets would pile up. Passing false fits, as only a sword still to be paid for is
    // shaken.
    placePrice(slot, false);
    // The time runs down to zero, where the sine is zero too, so the swing ends near the resting
    // place; the last frame adds no offset at all.
    float offset = shakeTime > 0 ? kShakeWidth * std::sin(shakeTime * kShakeSpeed) : 0;
    slot.price->setPosition(slot.price->position() + eng::Vec2(offset, 0));
    if (shakeTime <= 0) shaking = -1;
}

void cShopMenu::ClickSlot(int, void* picture, eng::Touch*, eng::Event*) {
    cShopMenu* menu = menuOf(picture);
    if (!menu) return;
    // The slot is found by comparing addresses, and its position in the list is also the sword's
    // index on the board.
    for (size_t i = 0; i < menu->slots.size(); ++i)
        if (menu->slots[i].plate == picture) menu->pickSword(i);
}

// The answer's result is not needed here: with no question open, the press does nothing.
void cShopMenu::ClickYes(int, void* picture, eng::Touch*, eng::Event*) {
    if (cShopMenu* menu = menuOf(picture)) menu->answer(true);
}

void cShopMenu::ClickNo(int, void* picture, eng::Touch*, eng::Event*) {
    if (cShopMenu* menu = menuOf(picture)) menu->answer(false);
}
