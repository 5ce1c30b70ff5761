#pragma once
// The promotion pages: a row of pictures that follows the finger and snaps one page at a time,
// page dots with the current one highlighted, a play button that opens the page's link and a home
// button. Loaded once from "xml/adsmenu.xml".
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/layer.h"
#include "game/audio/music.h"

class cButton;
class cPicture;

struct sAdsPage {
    int id = 0;
    cPicture* picture = nullptr;
    std::string url_android;
    std::string url_ios;
};

class cAdsMenu : public eng::Layer {
public:
    cAdsMenu();
    ~cAdsMenu() override;

    virtual bool loadFromXML(const std::string& path);
    void resizerect();
    void ShowMenu();
    void HideMenu();
    void updateCurrentPage();
    void update(float dt) override;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);

    static void ClickOnIcon(int status, void* picture, eng::Touch* touch, eng::Event* event) {}
    static void ClickOnPack(int status, void* picture, eng::Touch* touch, eng::Event* event) {}

    cButton* home = nullptr;
    cButton* play = nullptr;
    std::vector<sAdsPage> pages;
    std::vector<cPicture*> dots;
    cPicture* currentDot = nullptr;
    cPicture* dotTemplate = nullptr;
    bool moved = false;
    bool touching = false;
    float scrollOffset = 0;
    float snapSpeed = 1300;
    int currentPage = 0;
    float snapThreshold = 0.15f;
    int pageCount = 0;
    int pageWidth = 650;
    eng::Vec2 lastTouch;
    eng::Vec2 touchStart;
    float dragTotal = 0;
    cMusic iconSound;

private:
    eng::MultiTouchListener* m_listener = nullptr;
};
