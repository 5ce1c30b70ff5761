#pragma once
// The continue offer when the lives are used up: stage and score, a button to watch a rewarded
// video and play on, and a no-thanks button. Loaded once from "xml/continuemenu.xml"; local
// drawing order 25000. While no video is ready the continue button shows its waiting mark.
#include <string>

#include "engine/layer.h"
#include "game/audio/music.h"

class cButton;
class cPicture;

class cContinueMenu : public eng::Layer {
public:
    cContinueMenu();

    virtual bool loadFromXML(const std::string& path);
    void ShowMenu();
    void HideMenu();
    // Gone at once, for a panel that takes its place without the two crossing.
    void HideMenuNow();
    void setStageScore(int stage, int score);
    void pauseMainMenu(bool paused);
    void update(float dt) override;

    cButton* continueButton = nullptr;
    cButton* nothanks = nullptr;
    cPicture* stage = nullptr;
    cPicture* txtContinue = nullptr;
    cPicture* shadow = nullptr;  // also the HUD's pause shade
    cPicture* score = nullptr;
    cPicture* newScore = nullptr;
    cMusic music;
};
