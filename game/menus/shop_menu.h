#pragma once
// The sword shop: every sword look of the game library on a plate with its name and its price,
// the coin and diamond balances at the top, a question before a purchase, and a hint with the
// missing amount when the money is short. Loaded once from "xml/shopmenu.xml", after the board
// (the plates are the board's looks).
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/layer.h"

class cButton;
class cPicture;
class cText;
struct sSwordsPicLib;

class cShopMenu : public eng::Layer {
public:
    cShopMenu();

    virtual bool loadFromXML(const std::string& path);
    void ShowMenu();
    void HideMenu();
    // Balances, plates, prices and marks as the profile has them now.
    void refresh();
    // A tap on the plate of that look: equip it, ask to buy it, or say what is missing.
    void pickSword(size_t index);
    // The open question's answer; false when no question was open.
    bool answer(bool yes);
    bool isAsking() const { return asking >= 0; }
    void update(float dt) override;

    static void ClickSlot(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickYes(int status, void* picture, eng::Touch* touch, eng::Event* event);
    static void ClickNo(int status, void* picture, eng::Touch* touch, eng::Event* event);

    // One plate per look, in library order: the plate picture (frames 0 locked, 1 owned, 2
    // equipped; the look and the lock as its pictures), the name, the price and its currency icons.
    struct sSlot {
        cPicture* plate = nullptr;
        cText* name = nullptr;
        cText* price = nullptr;
        cPicture* coin = nullptr;
        cPicture* diamond = nullptr;
    };
    std::vector<sSlot> slots;
    cPicture* shadow = nullptr;
    cPicture* panel = nullptr;
    cPicture* coins = nullptr;     // its text is the coin balance
    cPicture* diamonds = nullptr;  // and the diamond balance
    cText* hint = nullptr;         // what the last plate tapped needs
    cText* bossHint = nullptr;     // under it, for a boss's sword
    cPicture* confirm = nullptr;   // the question, in its text
    cButton* yes = nullptr;
    cButton* no = nullptr;
    cButton* home = nullptr;
    // The texts' sizes as loaded: a long text is drawn smaller, the next one starts from these.
    int hintSize = 0, bossHintSize = 0, questionSize = 0;
    int asking = -1;  // the look the question is about
    int shaking = -1;
    float shakeTime = 0;

private:
    const sSwordsPicLib* look(size_t index) const;
    void showHint(const sSwordsPicLib& sword, int short_);
    void closeQuestion();
};
