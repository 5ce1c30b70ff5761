#pragma once
// The game-over screen: the stage reached, the score, the best beside them, the coins and
// diamonds the run earned, a new-record mark, and buttons to play again, go home or share. Loaded once from
// "xml/restartmenu.xml"; local drawing order 25000.
#include <string>

#include "engine/layer.h"
#include "game/audio/music.h"

class cButton;
class cPicture;
class cText;

class cRestartMenu : public eng::Layer {
public:
    cRestartMenu();

    virtual bool loadFromXML(const std::string& path);
    void ShowMenu(int gameType);
    void HideMenu();
    void setStageScore(int stage, int score);
    // The best stage (counting from 0) and score so far, and what the run earned.
    void setRunFigures(int bestStage, int bestScore, int coins, int diamonds);
    void pauseMainMenu(bool paused);

    cButton* home = nullptr;
    cButton* restart = nullptr;
    cButton* share = nullptr;
    cPicture* stage = nullptr;
    cText* score = nullptr;
    cPicture* newScore = nullptr;
    cText* best = nullptr;
    cText* earned = nullptr;          // "THIS RUN", before the two figures
    cPicture* earnedCoins = nullptr;  // an icon, its text the figure
    cPicture* earnedDiamonds = nullptr;
    cMusic music;
    cButton* returnButton = nullptr;
    cButton* gameOver1 = nullptr;
    cButton* gameOver2 = nullptr;
    cPicture* shadow = nullptr;
};
