// The settings: four switches, the language and the privacy choices.
#include "game/menus/setting_menu.h"

#include "game/audio/music_control.h"
#include "game/menus/menu_widgets.h"
#include "game/platform/qel_vibrate.h"
#include "game/profile/localize.h"
#include "game/profile/profile.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

// The menu a switch belongs to: the pictures are its direct children.
cSettingMenu* menuOf(void* picture) { return dynamic_cast<cSettingMenu*>(static_cast<cPicture*>(picture)->parent()); }

// The click callbacks are static and get only the pressed picture, so the menu is reached through
// its parent. Nothing happens when that parent is not a cSettingMenu.
void redraw(void* picture) {
    if (cSettingMenu* menu = menuOf(picture)) menu->updateswitchs();
}

// A switch reacts to pcsDown, while the privacy button below waits for pcsUp. The menu passed in
// must be the switch's direct parent, since redraw looks just one level up.
cPicture* loadSwitch(const cMenuFile& file, const char* name, eng::Node* menu, PictureClickCallback click) {
    cPicture* p = menuPicture(file, name, menu);
    p->setClickUpDownMoveCancell(click, pcsDown);
    p->stopTouchPropagation = true;
    p->hideNowPicture();
    return p;
}

}  // namespace

cSettingMenu::cSettingMenu() { setVisible(false); }

// The widgets are made and hidden here and stay for the menu's life; ShowMenu and HideMenu use
// them without null checks, so loading must come first. The result tells whether the file had a
// "main" element.
bool cSettingMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    panel = menuPicture(file, "Panel", this);
    panel->hideNowPicture();
    music = loadSwitch(file, "Music", this, ClickMusic);
    sound = loadSwitch(file, "Sound", this, ClickSound);
    vibration = loadSwitch(file, "Vibration", this, ClickVibration);
    motion = loadSwitch(file, "Motion", this, ClickMotion);
    language = loadSwitch(file, "Language", this, ClickLanguage);
    // With a root this button sits in the game layer, outside this menu, so it needs its own show
    // and hide calls.
    home = menuButton(file, "Home", rootGameLayer(this));
    keepClearOfTop(home);
    privacy = menuButton(file, "Privacy", this);
    privacy->setClickUpDownMoveCancell(ClickPrivacy, pcsUp);
    privacy->stopTouchPropagation = true;
    privacy->hideNowPicture();
    home->hideNowPicture();
    howToPlay = menuButton(file, "HowToPlay", this);
    howToPlay->hideNowPicture();
    caption = menuText(file, "Caption", this);
    caption->setVisible(false);

    return file.main() != nullptr;
}

void cSettingMenu::ShowMenu() {
    setVisible(true);
    caption->setVisible(true);
    panel->showPicture();
    home->showPicture();
    privacy->showPicture();
    howToPlay->showPicture();
    sound->showPicture();
    music->showPicture();
    vibration->showPicture();
    motion->showPicture();
    language->showPicture();
    // The frames are read again at each opening, so a setting changed while the menu was closed is
    // shown as it is now.
    updateswitchs();
}

void cSettingMenu::HideMenu() {
    setVisible(false);
    caption->setVisible(false);
    home->setVisible(false);
    privacy->hidePicture();
    howToPlay->hidePicture();
    panel->hidePicture();
    sound->hidePicture();
    music->hidePicture();
    vibration->hidePicture();
    motion->hidePicture();
    language->hidePicture();
}

// All four switches go to frame 0 first and those that are on are then raised to 1, so without a
// profile they all read as off. The language text needs only the table and is written before the
// profile is checked.
void cSettingMenu::updateswitchs() {
    for (cPicture* p : {sound, music, vibration, motion}) p->setPictureFrame(0);
    if (const cLocalize* table = cSingleton<cLocalize>::m_this)
        setPictureText(language, localWord(wLanguage, "LANGUAGE") + ": " + table->languageName(table->getCurLang()));
    cProfile* profile = cSingleton<cProfile>::m_this;
    if (!profile) return;
    if (profile->isSoundPlayEnable()) sound->setPictureFrame(1);
    if (profile->isMusicPlayEnable()) music->setPictureFrame(1);
    if (profile->isVibrationEnable()) vibration->setPictureFrame(1);
    if (profile->isReduceMotion()) motion->setPictureFrame(1);
}

// The frame is not set here. redraw reads it back from the profile, so the picture follows the
// stored setting and not the press itself.
void cSettingMenu::ClickSound(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    if (cMusicControl* control = cSingleton<cMusicControl>::m_this) control->setSoundMute();
    redraw(picture);
}

void cSettingMenu::ClickMusic(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    if (cMusicControl* control = cSingleton<cMusicControl>::m_this) control->setMusicMute();
    redraw(picture);
}

// Vibration has no control object in between: the profile's value is flipped directly, and without
// a profile the press changes nothing.
void cSettingMenu::ClickVibration(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    if (cProfile* profile = cSingleton<cProfile>::m_this) profile->setVibration(!profile->isVibrationEnable());
    redraw(picture);
}

// This switch is on when motion is reduced, so frame 1 stands for the calmer setting.
void cSettingMenu::ClickMotion(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    if (cProfile* profile = cSingleton<cProfile>::m_this) profile->setReduceMotion(!profile->isReduceMotion());
    redraw(picture);
}

// No redraw follows, because no picture of this menu shows the privacy choice.
void cSettingMenu::ClickPrivacy(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    cQelVibrate::GDRPShowOptions();
}

void cSettingMenu::ClickLanguage(int status, void* picture, eng::Touch* touch, eng::Event* event) {
    cLocalize* table = cSingleton<cLocalize>::m_this;
    if (!table) return;
    // Each press moves one step on from the current language; redraw then writes the new
    // language's name on the picture.
    table->setLanguage(cLocalize::nextChoice(table->getCurLang()));
    redraw(picture);
}
