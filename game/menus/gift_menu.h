#pragma once
// The sword gift after a first win over a boss: the first sword look not yet unlocked, with
// Equip and Later (or 50 diamonds when every look is unlocked). Loaded once from "xml/giftmenu.xml".
#include <string>

#include "engine/layer.h"

class cButton;
class cPicture;
class cText;

class cGiftMenu : public eng::Layer {
public:
    cGiftMenu();

    virtual bool loadFromXML(const std::string& path);
    // Shows the dialog for that sword look, or the diamond gift when the name is empty.
    void ShowMenu(const std::string& swordName);
    void HideMenu();

    cPicture* shadow = nullptr;
    cPicture* panel = nullptr;     // caption and frame
    cPicture* sword = nullptr;     // takes the gifted look
    cPicture* diamonds = nullptr;  // the diamond gift's picture
    cText* name = nullptr;         // the gifted sword's name, under its look
    cButton* equip = nullptr;
    cButton* later = nullptr;
    std::string giftName;  // empty: the diamond gift
    // What the panel and the equip button say for each gift ("Texts" in the file).
    std::string swordCaption = "NEW SWORD!";
    std::string diamondCaption = "GIFT!";
    std::string equipText = "EQUIP";
    std::string collectText = "COLLECT";
};
