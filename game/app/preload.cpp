#include "game/app/preload.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "engine/bmfont.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/texture.h"
#include "game/app/game_root.h"
#include "game/base/play_rules.h"
#include "game/profile/profile.h"
#include "game/xml/xml.h"

namespace {

// The screen is drawn at least once before the hand-over's heavy work.
constexpr float kHandOverAfter = 0.01f;
constexpr int kLogoLocalZ = 6000;
const eng::Color4F kSkyFoot(14 / 255.0f, 11 / 255.0f, 46 / 255.0f, 1.0f);
const char* const kPreloadFile = "xml/preload.xml";
// What the first frames show: the preload screen, then the title screen, with the daily calendar
// over it on a first launch and every new day. Every other screen's pictures are decoded when
// first drawn.
const char* const kStartFiles[] = {kPreloadFile, "xml/mainmenu.xml"};
const char* const kCalendarFile = "xml/streakmenu.xml";
// The game's sky and sea from the HUD's file, behind the title from its first frame.
const char* const kStartPictures[] = {"hud/sky.png", "hud/wave.png"};

// Before launch the search paths hold the content root alone; the game adds "hd" after it, so
// this looks where the game will look, in the same order.
std::string findLikeTheGame(const std::string& name) {
    eng::FileUtils& files = eng::FileUtils::instance();
    std::string path = files.fullPathForFilename(name);
    return path.empty() ? files.fullPathForFilename("hd/" + name) : path;
}

// The calendar's pictures are decoded ahead only when it will come up: on any other launch they
// would be held all day for nothing. A save that cannot be read counts as none (the calendar comes).
bool calendarDue() {
    int64_t stamp = cProfile::savedDailyBonusTime(cXml::writableCopy(cProfile::kSaveFile));
    return cGameRoot::streakDue(stamp, int64_t(eng::wallClock()));
}

// A bitmap font's page images, found beside the font as its label finds them.
void addFontPages(const std::string& fontFile, std::vector<std::string>& textures) {
    std::vector<uint8_t> bytes;
    eng::BMFont font;
    if (fontFile.empty() || !eng::FileUtils::instance().readFile(fontFile, bytes) ||
        !eng::parseBMFont(std::string(bytes.begin(), bytes.end()), font))
        return;
    std::string dir = fontFile.substr(0, fontFile.rfind('/') + 1);
    for (const std::string& page : font.pages)
        if (!page.empty()) textures.push_back(dir + page);
}

}  // namespace

cPreLoad::cPreLoad() { cSingleton<cPreLoad>::m_this = this; }

bool cPreLoad::loadFromXML(const std::string& file) {
    std::unique_ptr<cXml> doc(cXml::loadXML(file, false));
    std::unique_ptr<cXmlNode> main(doc->getNode("main"));
    logo = cPicture::create();
    if (main) {
        cPicture::loadXML(main.get(), false);
        std::unique_ptr<cXmlNode> logoNode(main->getElem("Logo"));
        logo->loadXML(logoNode.get(), false);
    }
    addChild(logo);

    // Fixed width: taller screens show more than the design height, so centre on what is seen.
    eng::Director& d = eng::Director::instance();
    eng::Size frame = d.frameSize();
    float visibleHeight = frame.width > 0 ? frame.height / (frame.width / d.designSize().width) : kFieldHeight;
    logo->Pos = eng::Vec2(kFieldWidth / 2, kFieldHeight / 2 + (visibleHeight - kFieldHeight) / 2.0f);
    if (logo->sprite) logo->sprite->setPosition(logo->Pos);
    // The layers stand where the game draws its own: its layer is lifted by a taller screen's extra
    // height, so the horizon stays put when the title comes. Under them, until the sea comes, the
    // screen shows the colour of the sky's foot.
    float extra = float(cProfile::measureExtraHeight());
    for (cPicture* layer : pictures) {
        layer->Pos.y += extra;
        if (layer->sprite) layer->sprite->setPosition(layer->Pos);
    }
    d.setClearColor(kSkyFoot);
    return true;
}

void cPreLoad::ShowMenu() {
    // Loaded child pictures start hidden; the screen's own layers come up with it.
    showPicture();
    logo->showPicture();
    logo->setLocalZOrder(kLogoLocalZ);
}

void cPreLoad::update(float dt) {
    cPicture::update(dt);
    elapsed += dt;
    if (elapsed <= kHandOverAfter || started) return;
    started = true;
    if (!onHandOver) return;
    onHandOver(this);
    logo->hidePicture();
    // The game's sky and sea now cover the screen: its layers underneath would be drawn for nothing
    // every frame of the run.
    for (cPicture* layer : pictures) layer->setVisible(false);
}

eng::Scene* createStartScene() {
    eng::Scene* scene = eng::Scene::create();
    cPreLoad* screen = eng::make<cPreLoad>();
    screen->loadFromXML(kPreloadFile);
    screen->ShowMenu();
    scene->addChild(screen);
    return scene;
}

void prefetchStartScreen() {
    std::vector<std::string> textures;
    std::vector<const char*> files(std::begin(kStartFiles), std::end(kStartFiles));
    if (calendarDue()) files.push_back(kCalendarFile);
    for (const char* name : files) {
        pugi::xml_document doc;
        std::string file = findLikeTheGame(name);
        if (file.empty() || !doc.load_file(file.c_str())) continue;
        for (pugi::xpath_node found : doc.select_nodes("//*[@Texture]"))
            textures.push_back(findLikeTheGame(found.node().attribute("Texture").value()));
        for (pugi::xpath_node found : doc.select_nodes("//*[@Fnt]"))
            addFontPages(findLikeTheGame(found.node().attribute("Fnt").value()), textures);
    }
    for (const char* name : kStartPictures) textures.push_back(findLikeTheGame(name));
    eng::TextureCache::instance().prefetch(textures);
}
