#pragma once
// The settings: switches for music, sound, vibration and reduce motion (frame 1 on, frame 0 off),
// the language and the privacy choices. Loaded once from "xml/settingmenu.xml".
#include <string>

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
    void pauseMainMenu(bool) {}

    static void ClickSound(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickMusic(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickVibration(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickMotion(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickLanguage(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickPrivacy(int status, void* picture, eng::Touch* touch, eng::Event* event);

    cText* caption = nullptr;
    cPicture* music = nullptr;
    cPicture* sound = nullptr;
    cPicture* vibration = nullptr;
    cPicture* motion = nullptr;  // reduce motion
    // Steps through the languages; its text names the one in use.
    cPicture* language = nullptr;
    cButton* home = nullptr;
    // Asks the host to show the ads consent choices again.
    cButton* privacy = nullptr;
    cButton* howToPlay = nullptr;  // the first-run guide again, in a new run
    // Behind the switches ("Panel", optional in the file).
    cPicture* panel = nullptr;
};
