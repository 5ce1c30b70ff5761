#pragma once
// The title screen: the game's name, start, shop, settings and more-games buttons, the best
// score, the coin and diamond balances with the equipped sword, and the daily-bonus presentation. Loaded once from
// "xml/mainmenu.xml".
#include <string>

#include "engine/layer.h"
#include "game/widgets/timeline.h"

class cAnimateClip;
class cButton;
class cPicture;

class cMainMenu : public eng::Layer {
public:
    cMainMenu();

    virtual bool loadFromXML(const std::string& path);
    void ShowMenu();
    void HideMenu();
    void showScore();
    // The balances and the equipped sword's look, as the profile has them now.
    void showWallet();
    void pauseMainMenu(bool paused);
    // The title's buttons wait while the daily streak's calendar is up, before its chest opens.
    void holdForStreak();
    // Opens the chest of a collected day (already in the save): the clip shows the amount on the
    // plate of its kind, its chest drawn `chestScale` times its size (the week's big chest); the
    // shade stays.
    void startBonus(int gold, int diamonds, cPicture* plate, float chestScale = 1);
    // Ends a presentation whose clip has stopped: the HUD counts the day's reward up, buttons back.
    void showbonus();
    void chkrewards() {}
    void update(float dt) override;

    cButton* start = nullptr;
    cButton* more = nullptr;
    cButton* setting = nullptr;
    cButton* shop = nullptr;
    cPicture* coins = nullptr;     // its text is the coin balance
    cPicture* diamonds = nullptr;  // and the diamond balance
    cPicture* swordPlate = nullptr;
    cPicture* sword = nullptr;  // takes the equipped sword's look
    cButton* gameName = nullptr;
    cPicture* score = nullptr;
    cPicture* shadow = nullptr;
    cAnimateClip* bonusClip = nullptr;
    cTimeLine ready;
    // From the calendar's coming up until the chest's clip has ended.
    bool bonus = false;
    bool chestOpen = false;  // the chest's clip has started
    int bonusGold = 0;
    int bonusDiamonds = 0;
};
