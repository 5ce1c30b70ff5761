#pragma once
// The settings: switches for music, sound, vibration and reduce motion (frame 1 on, frame 0 off) and the
// unlocked swords to choose from. Loaded once from "xml/settingmenu.xml".
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/layer.h"

class cButton;
class cPicture;
class cText;

class cSettingMenu : public eng::Layer {
public:
    cSettingMenu();

    virtual bool loadFromXML(const std::string& path);
    void ShowMenu();
    void HideMenu();
    void updateswitchs();
    // Redraws the sword choice: unlocked looks selectable, the equipped one marked, locked ones locked.
    void updateSwords();
    void pauseMainMenu(bool) {}

    static void ClickSound(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickMusic(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickVibration(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickMotion(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickSword(int status, void* picture, eng::Touch* touch, eng::Event* event);

    cText* caption = nullptr;
    // Under the sword row: how the locked sword last tapped is won.
    cText* swordHint = nullptr;
    cPicture* music = nullptr;
    cPicture* sound = nullptr;
    cPicture* vibration = nullptr;
    cPicture* motion = nullptr;  // reduce motion
    cButton* home = nullptr;
    cButton* howToPlay = nullptr;  // the first-run guide again, in a new run
    // One slot per sword look of the board's library, in library order.
    std::vector<cPicture*> swordSlots;
    // Behind the switches ("Panel", optional in the file).
    cPicture* panel = nullptr;
    // The sword rows ("Swords"): a slot plate (frames 0 locked, 1 owned, 2 equipped), the lock
    // drawn on locked ones, the first row's centre, the distance between slots, and how many
    // slots a row takes (0: all in one) with the distance down to the next row.
    cPicture* slotTemplate = nullptr;
    cPicture* lockTemplate = nullptr;
    eng::Vec2 swordRowPos{375, 420};
    float swordStep = 150;
    int swordColumns = 0;
    float swordRowStep = 200;
};
