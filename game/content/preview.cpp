#include "game/content/preview.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "game/audio/music_control.h"
#include "game/content/physics_preview.h"
#include "game/profile/localize.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "game/widgets/progress_bar.h"
#include "game/xml/xml.h"

namespace {

// Deeper than any menu nests its lists; a deliberately deep file stops here instead of the stack.
constexpr int kMaxDepth = 8;
const eng::Color4F kBackground{4 / 255.0f, 28 / 255.0f, 34 / 255.0f, 1};

bool isRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A path on disk as given, else the name under the content root or its "hd" folder; absolute,
// so the document loader takes it as it stands. Empty when there is no such file.
std::string resolve(const std::string& file) {
    std::string root = eng::FileUtils::instance().contentRoot();
    for (const std::string& candidate : {file, root + "/" + file, root + "/hd/" + file}) {
        if (!isRegularFile(candidate)) continue;
        char full[PATH_MAX];
        return realpath(candidate.c_str(), full) ? std::string(full) : candidate;
    }
    return "";
}

// The game library's top element holds the ships; it is previewed as physics, not as a menu.
bool isGameLibrary(cXml& doc) {
    pugi::xml_node board = doc.getElement("Board");
    return board && (board.child("Shields") || board.child("Sword_idol"));
}

void say(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

// Every tap on a previewed picture, so scripted runs and their tests see what was hit.
void logClick(int status, void* picture, eng::Touch*, eng::Event*) {
    static const char* kNames[] = {"down", "up", "move", "cancel"};
    const char* what = status >= 0 && status <= 3 ? kNames[status] : "touch";
    say(std::string(what) + " " + static_cast<cPicture*>(picture)->name());
}

void listen(cPicture* p, const std::string& name) {
    p->setName(name);
    // Only the picture on top reports a tap, as in a real menu.
    p->stopTouchPropagation = true;
    for (int status = pcsDown; status <= pcsMove; ++status) p->setClickUpDownMoveCancell(logClick, status);
}

// The name a widget is known by: its "Name" when it has one, else its element's.
std::string widgetName(cXmlNode* element) {
    std::string name = element->getXmlNode().name();
    element->getAtribute(name, "Name");
    return name;
}

}  // namespace

bool cPreview::check(const std::string& file, std::string& message) {
    std::string path = resolve(file);
    if (path.empty()) {
        message = "preview: no file " + file + " (on disk or under the content root)";
        return false;
    }
    std::unique_ptr<cXml> doc(cXml::loadXML(path, true));
    if (doc->getElement("main") || isGameLibrary(*doc)) return true;
    message = "preview: " + file + " has no \"main\" element (or does not parse)";
    return false;
}

cPreview* cPreview::create(const std::string& file) {
    cPreview* p = eng::make<cPreview>();
    p->build(resolve(file));
    return p;
}

cPreview::cPreview() { setContentSize(eng::Size()); }

void cPreview::build(const std::string& path) {
    // Music in previewed content fades in as in the game; the switches are on.
    addChild(eng::make<cMusicControl>());
    // Texts show in the system's language (`--lang`), so an author sees how long words fit.
    cLocalize* words = eng::make<cLocalize>();
    words->loadXML();
    addChild(words);
    std::unique_ptr<cXml> doc(cXml::loadXML(path, true));
    if (isGameLibrary(*doc)) {
        say("preview library " + path);
        addChild(cPhysicsPreview::create(path));
        return;
    }
    std::unique_ptr<cXmlNode> main(doc->getNode("main"));
    if (!main) return;
    std::unique_ptr<cXmlNode> clipNode(main->getElem("Clip"));
    if (clipNode) {
        buildClip(path);
    } else {
        buildMenu(main.get());
    }
}

void cPreview::buildClip(const std::string& path) {
    clip = cAnimateClip::create();
    clip->loadFromXML(path);
    for (const sClipPicture& p : clip->pictures) listen(p.picture, p.Name);
    addChild(clip);
    say("preview clip " + path + ": " + std::to_string(clip->scenario.steps.size()) + " steps");
    clip->startPlay();
    scheduleUpdate();
}

void cPreview::buildMenu(cXmlNode* main) {
    // A file whose "main" is itself a picture (the preload screen) shows it as the background.
    std::unique_ptr<cXmlNode> own(main->getElem("Picture"));
    if (own) addPicture(main, "main", false);
    addWidgets(main, 0);
    say("preview menu: " + std::to_string(widgetCount) + " widgets");
}

void cPreview::addWidgets(cXmlNode* element, int depth) {
    if (depth >= kMaxDepth) return;
    for (pugi::xml_node child : element->getXmlNode().children()) {
        if (child.type() != pugi::node_element || std::string(child.name()) == "Picture") continue;
        cXmlNode node(child);
        if (child.child("Picture")) {
            addPicture(&node, widgetName(&node), bool(child.attribute("NormalRect")));
        } else if (child.child("dwn")) {
            addProgressBar(&node, widgetName(&node));
        } else {
            addWidgets(&node, depth + 1);
        }
    }
}

void cPreview::addPicture(cXmlNode* element, const std::string& name, bool button) {
    cPicture* p = nullptr;
    if (button) {
        cButton* b = cButton::create();
        b->loadXML(element);
        p = b;
    } else {
        p = cPicture::create();
        p->loadXML(element, false);
    }
    addChild(p);
    ++widgetCount;
    listen(p, name);
    p->hideNowPicture();
    p->showPicture();
}

void cPreview::addProgressBar(cXmlNode* element, const std::string& name) {
    cProgressBar* bar = cProgressBar::create();
    bar->loadXML(element, false);
    bar->setName(name);
    addChild(bar);
    ++widgetCount;
    // Three quarters shows the background, both bars and the text at once.
    bar->setInitVal(0);
    bar->showPicture();
    bar->setVal(bar->Max * 0.75f);
}

void cPreview::update(float) {
    if (!clip) return;
    if (!clip->isPlaying()) {
        say("restart");
        clip->startPlay();
        shownStep = -1;
    }
    int step = clip->getCurrentStep();
    if (step == shownStep || size_t(step) >= clip->scenario.steps.size()) return;
    shownStep = step;
    say("step " + std::to_string(step) + " " + clip->scenario.steps[size_t(step)].Name);
}

eng::Scene* createPreviewScene(const std::string& file) {
    eng::Director::instance().setClearColor(kBackground);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(cPreview::create(file));
    return scene;
}
