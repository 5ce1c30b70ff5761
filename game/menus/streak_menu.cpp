// The daily streak's calendar: the week's rewards from its file, each day drawn as collected,
// today's or to come, and the buttons that take today's.
#include "game/menus/streak_menu.h"

#include "game/menus/menu_widgets.h"
#include "game/profile/localize.h"
#include "game/platform/ads_control.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

constexpr int kMenuLocalZ = 24000;
constexpr float kCellWidth = 130;
constexpr float kCellHeight = 190;

// A day's looks side by side in its drawing.
enum eDayLook { dlCollected = 0, dlToday = 1, dlAhead = 2 };

// The cell's children, in the order its file gives them.
enum eDayIcon { diCoin = 0, diDiamond = 1, diChest = 2, diBadge = 3, diCount = 4 };

// The text with its "%d" replaced by the number; a text without one gets the number after it.
std::string withNumber(std::string text, int number) {
    size_t at = text.find("%d");
    if (at == std::string::npos) return text + " " + std::to_string(number);
    // Only the first "%d" is replaced: "DAY %d" with 3 gives "DAY 3".
    return text.replace(at, 2, std::to_string(number));
}

std::string plus(int amount) { return "+" + std::to_string(amount); }

void showIcon(cPicture* icon, bool on, const std::string& text) {
    if (!on) {
        icon->hideNowPicture();
        return;
    }
    icon->showPicture();
    setPictureText(icon, text);
}

// A bigger day's cell, its pop-in included; it grows to the right, keeping its gap to the day
// before it (the content puts the big day last in its row).
void grow(cPicture* cell, float scale) {
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0) || scale == 1) return;
    cell->Scale = cell->Scale * scale;
    cell->ShowBeginScale = cell->ShowBeginScale * scale;
    cell->ShowEndScale = cell->ShowEndScale * scale;
    cell->showScaleSpeed = cell->showScaleSpeed * scale;
    // Half of the added width, so the left edge stays in place: at scale 1.5 a cell 130 wide gains
    // 65 and its centre moves right by 32.5.
    cell->Pos.x += (scale - 1) * kCellWidth / 2;
    if (!cell->sprite) return;
    cell->sprite->setScaleX(cell->Scale.x);
    cell->sprite->setScaleY(cell->Scale.y);
}

bool videoReady() {
    cAdsControl* ads = cSingleton<cAdsControl>::m_this;
    // The answer has three values, and -1 (no ads object yet) would pass as true, so it is
    // compared with 1.
    return ads && ads->isVideoAdsReady() == 1;
}

}  // namespace

cStreakMenu::cStreakMenu() {
    setLocalZOrder(kMenuLocalZ);
    setVisible(false);
}

// The rewards are read before the cells are made, because each cell's size depends on its day's
// cellScale. The result tells only whether the file has its main element.
bool cStreakMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    rewards.clear();
    if (std::unique_ptr<cXmlNode> list = file.element("Rewards"))
        for (pugi::xml_node child : list->getXmlNode().children("Day")) {
            if (rewards.size() == kDays) break;
            cXmlNode day(child);
            sStreakReward r;
            day.getAtribute(r.gold, "Gold");
            day.getAtribute(r.diamonds, "Diamonds");
            day.getAtribute(r.chest, "Chest");
            day.getAtribute(r.cellScale, "CellScale");
            day.getAtribute(r.clipScale, "ClipScale");
            rewards.push_back(r);
        }
    // A short list repeats its last day: the week always has seven.
    while (rewards.size() < kDays) rewards.push_back(rewards.empty() ? sStreakReward{} : rewards.back());
    float row1 = 915, row2 = 705, step = 145;
    if (std::unique_ptr<cXmlNode> layout = file.element("Layout")) {
        layout->getAtribute(row1, "Row1");
        layout->getAtribute(row2, "Row2");
        layout->getAtribute(step, "Step");
    }
    if (std::unique_ptr<cXmlNode> texts = file.element("Texts")) {
        texts->getAtribute(dayText, "Day");
        texts->getAtribute(dayTextId, "DayId");
    }
    shadow = menuPicture(file, "Shadow", this);
    panel = menuPicture(file, "Panel", this);
    days.clear();
    for (int i = 0; i < kDays; ++i) {
        cPicture* cell = menuPicture(file, "Day", this);
        bool top = i < 4;
        // Four days above and three below, both rows centred on x 375. With a step of 145 the top
        // columns, -1.5 to 1.5, give 157.5, 302.5, 447.5 and 592.5; the bottom ones, -1 to 1, give
        // 230, 375 and 520.
        float column = top ? i - 1.5f : i - 5.0f;
        cell->Pos = eng::Vec2(375 + column * step, top ? row1 : row2);
        // Must come after Pos is set and before the sprite is placed, since growing shifts Pos.x.
        grow(cell, rewards[size_t(i)].cellScale);
        if (cell->sprite) cell->sprite->setPosition(cell->Pos);
        days.push_back(cell);
    }
    coinPlate = menuPicture(file, "CoinPlate", this);
    diamondPlate = menuPicture(file, "DiamondPlate", this);
    collect = menuButton(file, "Collect", this);
    doubleIt = menuButton(file, "Double", this);
    // Needs the pictures above to exist. It clears today and switches the buttons off; the
    // hideNowPicture calls then put everything away at once, including the two plates, which
    // HideMenu does not touch.
    HideMenu();
    shadow->hideNowPicture();
    panel->hideNowPicture();
    for (cPicture* p : {coinPlate, diamondPlate, static_cast<cPicture*>(collect), static_cast<cPicture*>(doubleIt)})
        p->hideNowPicture();
    for (cPicture* cell : days) cell->hideNowPicture();
    scheduleUpdate();
    return file.main() != nullptr;
}

const sStreakReward& cStreakMenu::reward(int day) const {
    // Days outside the week go to its nearest end: 0 reads the first reward, 9 the seventh.
    // loadFromXML must have run first, as it fills the list to seven.
    int index = day < 1 ? 0 : day > kDays ? kDays - 1 : day - 1;
    return rewards[index];
}

void cStreakMenu::ShowMenu(int day) {
    // Set before the cells are drawn, as showDay compares each day with it. Clamping to at least 1
    // also makes waiting() true.
    today = day < 1 ? 1 : day > kDays ? kDays : day;
    setVisible(true);
    shadow->showPicture();
    panel->showPicture();
    for (int i = 0; i < kDays; ++i) showDay(i);
    collect->showPicture();
    collect->activate_action(true);
    // Starts hidden on every show; update brings it in once a video is ready.
    doubleIt->hideNowPicture();
    doubleIt->activate_action(false);
}

void cStreakMenu::showDay(int index) {
    cPicture* cell = days[index];
    int day = index + 1;
    eDayLook look = day < today ? dlCollected : day == today ? dlToday : dlAhead;
    // Picks the look's frame by its left edge: 0 for collected, 130 for today, 260 for ahead.
    cell->Rect = eng::Rect(look * kCellWidth, 0, kCellWidth, kCellHeight);
    if (cell->sprite) cell->sprite->setTextureRect(cell->Rect);
    cell->showPicture();
    setPictureText(cell, withNumber(localWord(dayTextId, dayText), day));
    if (cell->pictures.size() < diCount) return;
    // A collected day shows its tick alone.
    const sStreakReward& r = rewards[index];
    bool open = look != dlCollected;
    bool chest = open && r.chest;
    // A chest day writes its gold on the chest and its diamonds, if any, on the badge. A plain day
    // shows one icon, the coin when it has gold and the diamond otherwise: 0 gold and 5 diamonds
    // puts "+5" on the diamond.
    showIcon(cell->pictures[diChest], chest, plus(r.gold));
    showIcon(cell->pictures[diBadge], chest && r.diamonds > 0, plus(r.diamonds));
    showIcon(cell->pictures[diCoin], open && !chest && r.gold > 0, plus(r.gold));
    showIcon(cell->pictures[diDiamond], open && !chest && r.gold <= 0, plus(r.diamonds));
}

void cStreakMenu::HideMenu() {
    today = 0;
    for (cPicture* p : {shadow, panel, static_cast<cPicture*>(collect), static_cast<cPicture*>(doubleIt)})
        p->hidePicture();
    for (cPicture* cell : days) cell->hidePicture();
    collect->activate_action(false);
    doubleIt->activate_action(false);
}

void cStreakMenu::update(float) {
    if (!waiting()) return;
    bool ready = videoReady();
    // A button still visible but at showState 3 or more counts as not shown, so a video that
    // becomes ready then shows it again.
    bool shown = doubleIt->isVisible() && doubleIt->showState < 3;
    // Acts only on a change; otherwise showPicture or hidePicture would be called every frame.
    if (ready == shown) return;
    if (ready)
        doubleIt->showPicture();
    else
        doubleIt->hidePicture();
    doubleIt->activate_action(ready);
}
