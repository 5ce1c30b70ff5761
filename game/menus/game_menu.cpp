// Loading the HUD: the clips, the pictures in the HUD and in the root's two layers, the water rows
// and the sword icons. Every picture is made even when its element is missing (it is then an empty
// picture), so the operations never meet a null picture; only the optional extras stay null.
#include "game/menus/game_menu.h"

#include <cstdlib>
#include <memory>

#include <pugixml.hpp>

#include "game/menus/menu_stage.h"
#include "game/menus/menu_widgets.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/button.h"
#include "game/widgets/hold.h"
#include "game/widgets/picture.h"
#include "game/widgets/progress_bar.h"
#include "game/xml/xml.h"

namespace {

constexpr int kWaterRows = 26;
constexpr int kSwordIconsPerSide = 6;
constexpr float kSwordIconLeftX = 60, kSwordIconRightX = 690;
constexpr float kSwordIconBottomY = 450, kSwordIconStepY = 29;

// How a loaded picture starts out.
enum Start { kHidden, kHiddenVisible, kHiddenTransition };

void applyStart(cPicture* p, Start start) {
    switch (start) {
    case kHidden:
        p->hideNowPicture();
        p->setVisible(false);
        break;
    case kHiddenVisible:
        p->hideNowPicture();
        p->setVisible(true);
        break;
    case kHiddenTransition:
        p->hidePicture();
        p->setVisible(false);
        break;
    }
}

std::unique_ptr<cXmlNode> child(cXmlNode* main, const char* name) {
    return std::unique_ptr<cXmlNode>(main ? main->getElem(name) : nullptr);
}

// Pictures of the root's layers go there when a root exists; a bare HUD (tests, previews) keeps
// them itself.
eng::Node* rootLayer(eng::Layer* layer, eng::Node* fallback) {
    return layer ? static_cast<eng::Node*>(layer) : fallback;
}

}  // namespace

cGameMenu::cGameMenu() = default;

cGameMenu::~cGameMenu() { hold::releaseAll(); }

namespace {

cPicture* loadPicture(cXmlNode* main, const char* name, eng::Node* parent, Start start) {
    cPicture* p = cPicture::create();
    p->loadXML(child(main, name).get(), false);
    parent->addChild(p);
    applyStart(p, start);
    return p;
}

// The optional extras exist only when the file names them.
cPicture* loadOptional(cXmlNode* main, const char* name, eng::Node* parent) {
    std::unique_ptr<cXmlNode> node = child(main, name);
    if (!node) return nullptr;
    return loadPicture(main, name, parent, kHidden);
}

cButton* loadButton(cXmlNode* main, const char* name, eng::Node* parent) {
    cButton* b = cButton::create();
    b->loadXML(child(main, name).get());
    b->stopTouchPropagation = true;
    parent->addChild(b);
    applyStart(b, kHidden);
    return b;
}

// Water row i lies at this height: the rows close up toward the horizon, less so far off.
int waterRowY(int i) {
    int y = 1000 - 25 * i - 2 * i * i;
    if (i >= 16) y += i * i / 3;
    return y;
}

}  // namespace

bool cGameMenu::loadFromXML(const std::string& path) {
    struct ClipFile {
        cAnimateClip** slot;
        const char* file;
    };
    const ClipFile clips[] = {
        {&clipClock, "clips/clock.xml"},
        {&clipTorpedo, "clips/torpedo.xml"},
        {&clipLife, "clips/life.xml"},
        {&clipBoss, "clips/boss.xml"},
        {&clipWin, "clips/win.xml"},
        {&clipWinCoints, "clips/win_coints.xml"},
        {&clipWinDiamond, "clips/win_diamond.xml"},
        {&clipWinLife, "clips/win_life.xml"},
        {&clipWinTorpedo, "clips/win_torpedo.xml"},
    };
    for (const ClipFile& c : clips) {
        *c.slot = cAnimateClip::create();
        (*c.slot)->loadFromXML(c.file);
        addChild(*c.slot);
    }

    std::unique_ptr<cXml> doc(cXml::loadXML(path, false));
    std::unique_ptr<cXmlNode> mainNode(doc->getNode("main"));
    cXmlNode* main = mainNode.get();
    eng::Node* gameLayer = rootLayer(menuStage().gameLayer, this);
    eng::Node* menuLayer = rootLayer(menuStage().menuLayer, this);

    background = loadPicture(main, "background", this, kHidden);
    explos = loadPicture(main, "Explos", this, kHidden);
    tapToStart = loadPicture(main, "TapToStart", gameLayer, kHidden);
    waveTemplate = loadPicture(main, "wave", this, kHidden);
    buildWaterRows();
    // The template is kept as a hidden child so it lives as long as the HUD.
    swordTemplate = loadPicture(main, "Torpedo", this, kHidden);
    buildSwordIcons(gameLayer);
    flash = loadPicture(main, "Flash", this, kHidden);
    slow = loadPicture(main, "Slow", this, kHidden);

    progress = cProgressBar::create();
    progress->loadXML(child(main, "ProgressBar").get(), false);
    addChild(progress);
    progress->hidePicture();
    progress->setVisible(false);

    contact = loadPicture(main, "Contact", this, kHidden);
    superweapon = loadPicture(main, "Superweapon", menuLayer, kHiddenTransition);
    superweaponSlow = loadPicture(main, "Superweapon_slow", menuLayer, kHiddenTransition);
    stage = loadPicture(main, "Stage", this, kHiddenVisible);
    boss = loadPicture(main, "Boss", this, kHidden);
    txtPause = loadPicture(main, "TxtPause", menuLayer, kHidden);
    pauseButton = loadButton(main, "Pause", gameLayer);
    continueButton = loadButton(main, "Continue", menuLayer);
    pausePanel = loadPicture(main, "PausePanel", menuLayer, kHidden);
    pauseRestart = loadButton(main, "PauseRestart", menuLayer);
    pauseHome = loadButton(main, "PauseHome", menuLayer);
    pauseMusic = loadPicture(main, "PauseMusic", menuLayer, kHidden);
    pauseSound = loadPicture(main, "PauseSound", menuLayer, kHidden);
    for (cPicture* p : {pauseMusic, pauseSound}) p->stopTouchPropagation = true;
    score = loadPicture(main, "Score", this, kHiddenVisible);
    heartTemplate = loadPicture(main, "Heart", this, kHidden);
    continiumTemplate = loadPicture(main, "Continium", this, kHidden);
    skull = loadPicture(main, "Skull", this, kHiddenVisible);
    swordCount = loadOptional(main, "SwordCount", this);
    coinsText = loadOptional(main, "Coins", this);
    diamondsText = loadOptional(main, "Diamonds", this);
    bombBanner = loadOptional(main, "BombBanner", this);
    bombRing = loadOptional(main, "BombRing", menuLayer);

    dockToScreenEdges();
    loadAnimations(child(main, "Animate").get());
    music.loadXML(child(main, "Music").get());
    musicMain.loadXML(child(main, "MusicMain").get());
    scheduleUpdate();
    return main != nullptr;
}

void cGameMenu::dockToScreenEdges() {
    // On a screen taller than the design the root lifts its layers (the game's to the top, the
    // menus' to the middle); the powers and tallies go back down to the bottom edge, under the
    // thumbs.
    const sMenuStage& root = menuStage();
    if (!root.gameLayer || !root.menuLayer) return;
    for (cPicture* p : {superweapon, superweaponSlow, coinsText, diamondsText, bombRing, bombBanner}) {
        if (!p) continue;
        eng::Node* layer = p->parent() == root.menuLayer ? root.menuLayer : root.gameLayer;
        placeAt(p, eng::Vec2(p->Pos.x, p->Pos.y - layer->position().y));
        keepClearOfBottom(p);
    }
    // The top row and the captions under it move down together, so they keep their spacing.
    eng::Node* topRow[] = {score, skull, progress, stage, boss, pauseButton, heartTemplate, continiumTemplate};
    for (eng::Node* p : topRow)
        if (p) keepClearOfTop(p);
}

void cGameMenu::placeAt(cPicture* p, eng::Vec2 at) {
    p->Pos = at;
    if (p->sprite) p->sprite->setPosition(at);
}

void cGameMenu::buildWaterRows() {
    for (cPicture* row : waterRows) row->removeFromParent();
    waterRows.clear();
    for (int i = 0; i < kWaterRows; ++i) {
        int y = waterRowY(i);
        cPicture* row = cPicture::create();
        row->Pos = eng::Vec2(375, float(y));
        row->setPicture(waveTemplate);
        row->hideNowPicture();
        int z = 1000 - y;
        row->ZSort = z;
        row->setLocalZOrder(z);
        row->sprite->setLocalZOrder(z);
        row->sprite->setGlobalZOrder(float(z));
        row->sprite->setupTexParameters();
        row->sprite->setTextureOffset(eng::Vec2(float(lrand48() % 100), 0));
        row->DirectUV = eng::Vec2(i % 2 == 0 ? 1.0f : -1.0f, 0);
        addChild(row);
        waterRows.push_back(row);
    }
}

void cGameMenu::buildSwordIcons(eng::Node* parent) {
    for (cPicture* icon : swordIcons) icon->removeFromParent();
    swordIcons.clear();
    for (float x : {kSwordIconLeftX, kSwordIconRightX}) {
        for (int k = 0; k < kSwordIconsPerSide; ++k) {
            cPicture* icon = cPicture::create();
            icon->Pos = eng::Vec2(x, kSwordIconBottomY + kSwordIconStepY * float(k));
            icon->setPicture(swordTemplate);
            if (x == kSwordIconRightX) icon->setFlipX(true);
            icon->hideNowPicture();
            parent->addChild(icon);
            swordIcons.push_back(icon);
        }
    }
}

void cGameMenu::loadAnimations(cXmlNode* list) {
    if (!list) return;
    for (pugi::xml_node n : list->getXmlNode().children()) {
        if (n.type() != pugi::node_element) continue;
        cXmlNode node(n);
        sAnimateBust a;
        node.getAtribute(a.Name, "Name");
        a.timeline.loadFromXml(&node);
        animations.push_back(a);
    }
}

cTimeLine cGameMenu::findAnimate(const std::string& name) const {
    for (const sAnimateBust& a : animations)
        if (a.Name == name) return a.timeline;
    return cTimeLine();
}
