// The settings: four switches and the choice of sword.
#include "game/menus/setting_menu.h"

#include <algorithm>
#include <cstdlib>

#include "game/audio/music_control.h"
#include "game/board/board.h"
#include "game/menus/menu_widgets.h"
#include "game/net/qel_convert.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

enum eSlotFrame { sfLocked = 0, sfOwned = 1, sfEquipped = 2 };
const eng::Color3B kLockedTint{150, 154, 180};
const eng::Color3B kOwnedTint{255, 255, 255};

// The menu a switch or slot belongs to: the pictures are its direct children.
cSettingMenu* menuOf(void* picture) { return dynamic_cast<cSettingMenu*>(static_cast<cPicture*>(picture)->parent()); }

void redraw(void* picture) {
    if (cSettingMenu* menu = menuOf(picture)) menu->updateswitchs();
}

cPicture* loadSwitch(const cMenuFile& file, const char* name, eng::Node* menu, PictureClickCallback click) {
    cPicture* p = menuPicture(file, name, menu);
    p->setClickUpDownMoveCancell(click, pcsDown);
    p->stopTouchPropagation = true;
    p->hideNowPicture();
    return p;
}

bool isUnlocked(const cProfile& profile, const std::string& name) {
    return std::find(profile.swords.begin(), profile.swords.end(), name) != profile.swords.end();
}

// A boss's first defeat gives the first locked sword of the library, so the k-th locked sword
// comes with the k-th boss not beaten yet (boss records name their stage from 0: "boss_4").
std::string howToWin(const cProfile& profile, const std::vector<sSwordsPicLib>& looks, size_t index) {
    size_t lockedBefore = 0;
    for (size_t i = 0; i < index; ++i)
        if (!isUnlocked(profile, looks[i].m_name)) ++lockedBefore;
    for (const sBossRecord& boss : profile.bosses) {
        if (boss.Open || lockedBefore-- > 0) continue;
        const std::string prefix = "boss_";
        if (boss.Name.compare(0, prefix.size(), prefix) != 0) return "Beat a new boss";
        int stage = std::atoi(boss.Name.c_str() + prefix.size()) + 1;
        return "Beat the boss of stage " + cQelConvert::convert_int_to_txt_string(stage);
    }
    return "Not to be won yet";
}

// A picture of that template, placed at pos in its parent's space and drawn above `z`.
cPicture* copyOf(cPicture* tmpl, eng::Vec2 pos, int z) {
    cPicture* p = cPicture::create();
    p->Pos = pos;
    p->setPicture(tmpl);
    p->ZSort = std::max(p->ZSort, z);
    p->sprite->setGlobalZOrder(float(p->ZSort));
    return p;
}

// One slot per sword look: the plate, the look on it and the lock over it. The board is built
// after this menu, so the slots are made the first time the menu opens.
void buildSlots(cSettingMenu& menu) {
    cBoard* board = cSingleton<cBoard>::m_this;
    if (!board || !menu.slotTemplate->sprite || menu.swordSlots.size() == board->m_swordPics.size()) return;
    for (cPicture* slot : menu.swordSlots) slot->removeFromParent();
    menu.swordSlots.clear();
    const std::vector<sSwordsPicLib>& looks = board->m_swordPics;
    eng::Vec2 centre(menu.slotTemplate->Rect.size.width / 2, menu.slotTemplate->Rect.size.height / 2);
    size_t columns = menu.swordColumns > 0 ? size_t(menu.swordColumns) : looks.size();
    for (size_t i = 0; i < looks.size(); ++i) {
        size_t row = i / columns, column = i % columns;
        // Each row is centred on its own, the last one too when it is short.
        size_t inRow = std::min(columns, looks.size() - row * columns);
        float x = menu.swordRowPos.x + (float(column) - float(inRow - 1) / 2) * menu.swordStep;
        float y = menu.swordRowPos.y - float(row) * menu.swordRowStep;
        cPicture* slot = copyOf(menu.slotTemplate, eng::Vec2(x, y), 0);
        cPicture* look = copyOf(looks[i].m_picture, centre, eng::addSaturated(slot->ZSort, 1));
        cPicture* lock = copyOf(menu.lockTemplate, centre, eng::addSaturated(slot->ZSort, 2));
        for (cPicture* part : {look, lock}) {
            slot->sprite->addChild(part);
            slot->pictures.push_back(part);
        }
        slot->setClickUpDownMoveCancell(cSettingMenu::ClickSword, pcsUp);
        slot->stopTouchPropagation = true;
        slot->hideNowPicture();
        menu.addChild(slot);
        menu.swordSlots.push_back(slot);
    }
}

}  // namespace

cSettingMenu::cSettingMenu() { setVisible(false); }

bool cSettingMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    panel = menuPicture(file, "Panel", this);
    panel->hideNowPicture();
    music = loadSwitch(file, "Music", this, ClickMusic);
    sound = loadSwitch(file, "Sound", this, ClickSound);
    vibration = loadSwitch(file, "Vibration", this, ClickVibration);
    motion = loadSwitch(file, "Motion", this, ClickMotion);
    home = menuButton(file, "Home", rootGameLayer(this));
    home->hideNowPicture();
    howToPlay = menuButton(file, "HowToPlay", this);
    howToPlay->hideNowPicture();
    caption = menuText(file, "Caption", this);
    caption->setVisible(false);
    swordHint = menuText(file, "SwordHint", this);
    swordHint->setVisible(false);

    std::unique_ptr<cXmlNode> row = file.element("Swords");
    slotTemplate = cPicture::create();
    lockTemplate = cPicture::create();
    if (row) {
        row->getAtribute(swordRowPos, "Pos");
        row->getAtribute(swordStep, "Step");
        row->getAtribute(swordColumns, "Columns");
        row->getAtribute(swordRowStep, "RowStep");
        std::unique_ptr<cXmlNode> slot(row->getElem("Slot")), lock(row->getElem("Lock"));
        slotTemplate->loadXML(slot.get(), false);
        lockTemplate->loadXML(lock.get(), false);
    }
    for (cPicture* tmpl : {slotTemplate, lockTemplate}) {
        tmpl->hideNowPicture();
        addChild(tmpl);
    }
    return file.main() != nullptr;
}

void cSettingMenu::ShowMenu() {
    setVisible(true);
    caption->setVisible(true);
    panel->showPicture();
    home->showPicture();
    howToPlay->showPicture();
    sound->showPicture();
    music->showPicture();
    vibration->showPicture();
    motion->showPicture();
    updateswitchs();
    buildSlots(*this);
    for (cPicture* slot : swordSlots) slot->showPicture();
    updateSwords();
}

void cSettingMenu::HideMenu() {
    setVisible(false);
    caption->setVisible(false);
    swordHint->setVisible(false);
    home->setVisible(false);
    howToPlay->hidePicture();
    panel->hidePicture();
    sound->hidePicture();
    music->hidePicture();
    vibration->hidePicture();
    motion->hidePicture();
    for (cPicture* slot : swordSlots) slot->hidePicture();
}

void cSettingMenu::updateswitchs() {
    for (cPicture* p : {sound, music, vibration, motion}) p->setPictureFrame(0);
    cProfile* profile = cSingleton<cProfile>::m_this;
    if (!profile) return;
    if (profile->isSoundPlayEnable()) sound->setPictureFrame(1);
    if (profile->isMusicPlayEnable()) music->setPictureFrame(1);
    if (profile->isVibrationEnable()) vibration->setPictureFrame(1);
    if (profile->isReduceMotion()) motion->setPictureFrame(1);
}

void cSettingMenu::updateSwords() {
    cBoard* board = cSingleton<cBoard>::m_this;
    cProfile* profile = cSingleton<cProfile>::m_this;
    if (!board || !profile || swordSlots.size() != board->m_swordPics.size()) return;
    const std::vector<sSwordsPicLib>& looks = board->m_swordPics;
    for (size_t i = 0; i < looks.size(); ++i) {
        cPicture* slot = swordSlots[i];
        const std::string& name = looks[i].m_name;
        bool owned = isUnlocked(*profile, name);
        slot->setPictureFrame(name == profile->selectSword ? sfEquipped : owned ? sfOwned : sfLocked);
        cPicture* look = slot->pictures[0];
        cPicture* lock = slot->pictures[1];
        if (look->sprite) look->sprite->setColor(owned ? kOwnedTint : kLockedTint);
        // The lock shows and hides with its slot; on an owned sword it stays away.
        lock->setVisible(!owned);
    }
}

void cSettingMenu::ClickSound(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    if (cMusicControl* control = cSingleton<cMusicControl>::m_this) control->setSoundMute();
    redraw(picture);
}

void cSettingMenu::ClickMusic(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    if (cMusicControl* control = cSingleton<cMusicControl>::m_this) control->setMusicMute();
    redraw(picture);
}

void cSettingMenu::ClickVibration(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    if (cProfile* profile = cSingleton<cProfile>::m_this) profile->setVibration(!profile->isVibrationEnable());
    redraw(picture);
}

void cSettingMenu::ClickMotion(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    if (cProfile* profile = cSingleton<cProfile>::m_this) profile->setReduceMotion(!profile->isReduceMotion());
    redraw(picture);
}

void cSettingMenu::ClickSword(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    cSettingMenu* menu = menuOf(picture);
    cBoard* board = cSingleton<cBoard>::m_this;
    cProfile* profile = cSingleton<cProfile>::m_this;
    if (!menu || !board || !profile) return;
    auto slot = std::find(menu->swordSlots.begin(), menu->swordSlots.end(), static_cast<cPicture*>(picture));
    size_t index = size_t(slot - menu->swordSlots.begin());
    if (index >= board->m_swordPics.size()) return;
    const std::string name = board->m_swordPics[index].m_name;
    menu->swordHint->setVisible(!isUnlocked(*profile, name));
    if (!isUnlocked(*profile, name)) {
        menu->swordHint->setText(howToWin(*profile, board->m_swordPics, index));
        return;
    }
    profile->selectSword = name;
    profile->saveProgress();
    board->SetSword(name);
    menu->updateSwords();
}
