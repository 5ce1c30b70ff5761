// The sword gift of a first boss win: a new look to equip now or later, or diamonds once every
// look is owned.
#include "game/menus/gift_menu.h"

#include "game/board/board.h"
#include "game/menus/menu_widgets.h"
#include "game/menus/sword_shop.h"
#include "game/profile/localize.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"

namespace {

constexpr int kMenuLocalZ = 25000;

}  // namespace

// The high local z order draws this layer over siblings in the same parent that have a lower one.
cGiftMenu::cGiftMenu() { setLocalZOrder(kMenuLocalZ); }

bool cGiftMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    shadow = menuPicture(file, "Shadow", this);
    panel = menuPicture(file, "Panel", this);
    sword = menuPicture(file, "Sword", this);
    diamonds = menuPicture(file, "Diamonds", this);
    equip = menuButton(file, "Equip", this);
    later = menuButton(file, "Later", this);
    name = menuText(file, "Name", this);
    name->setVisible(false);
    // Without a Texts element the four captions keep the defaults set in the header.
    if (std::unique_ptr<cXmlNode> texts = file.element("Texts")) {
        texts->getAtribute(swordCaption, "Sword");
        texts->getAtribute(diamondCaption, "Diamonds");
        texts->getAtribute(equipText, "Equip");
        texts->getAtribute(collectText, "Collect");
    }
    // A braced list needs one element type, so the two buttons are cast up to cPicture. The name
    // is a cText and is switched by setVisible instead.
    for (cPicture* p : {shadow, panel, sword, diamonds, static_cast<cPicture*>(equip), static_cast<cPicture*>(later)})
        p->hideNowPicture();
    // The result tells only whether the file had a main node; the pieces are already built and
    // hidden by then.
    return file.main() != nullptr;
}

// Settles giftName first, then dresses the same panel and equip button for one of two gifts. Each
// branch also hides the other's pieces, so the dialog can be shown again with a different gift.
void cGiftMenu::ShowMenu(const std::string& swordName) {
    cBoard* board = cSingleton<cBoard>::m_this;
    sSwordsPicLib* look = board && !swordName.empty() ? board->findSwordPic(swordName) : nullptr;
    // A name the library does not know cannot be shown: the gift becomes the diamonds.
    giftName = look && look->m_name == swordName ? swordName : "";
    setVisible(true);
    shadow->showPicture();
    panel->showPicture();
    equip->showPicture();
    if (giftName.empty()) {
        setPictureText(panel, localWord(wDiamondGift, diamondCaption));
        setPictureText(equip, localWord(wCollect, collectText));
        sword->hideNowPicture();
        diamonds->showPicture();
        later->hideNowPicture();
        name->setVisible(false);
        return;
    }
    setPictureText(panel, localWord(wNewSword, swordCaption));
    setPictureText(equip, localWord(wEquip, equipText));
    diamonds->hideNowPicture();
    // The look cannot be null here: giftName is non-empty only when the lookup found an entry of
    // exactly that name.
    drawLike(sword, look->m_picture);
    sword->showPicture();
    name->setText(swordshop::title(*look));
    name->setVisible(true);
    later->showPicture();
}

// Leaves giftName as it is, so the gift can still be read after the dialog closes.
void cGiftMenu::HideMenu() {
    name->setVisible(false);
    for (cPicture* p : {shadow, panel, sword, diamonds, static_cast<cPicture*>(equip), static_cast<cPicture*>(later)})
        p->hidePicture();
}
