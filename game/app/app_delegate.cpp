#include "game/app/app_delegate.h"

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layer.h"
#include "game/app/game_root.h"
#include "game/app/preload.h"
#include "game/base/play_rules.h"

namespace {

const eng::Size kDesignSize(kFieldWidth, kFieldHeight);

}  // namespace

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamples = 0;
    eng::Application::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::instance();
    eng::FileUtils& files = eng::FileUtils::instance();

    // Small screens list "hd" twice; the repeat changes nothing visible.
    std::vector<std::string> paths = files.searchPaths();
    paths.push_back("hd");
    if (director.frameSize().height < 480) paths.push_back("hd");
    files.setSearchPaths(paths);

    // Portrait, fixed width: the 750 units span the screen, the visible height follows it.
    director.setDesignResolution(kDesignSize, eng::ResolutionPolicy::FixedWidth);
    director.setContentScaleFactor(kDesignSize.height / kDesignSize.height);
    director.setAnimationInterval(1.0 / 60);

    // The preview shows one content file; the game hands over from the preload screen to the root.
    cPreLoad::onHandOver = startScene ? nullptr : &cGameRoot::handOver;
    director.runScene(startScene ? startScene() : createStartScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // No frames while away; a stage in play comes back behind its pause overlay, never running.
    if (cGameRoot::m_this) cGameRoot::m_this->onFocusLost();
    eng::Director::instance().stopAnimation();
    eng::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    eng::AudioEngine::resumeAll();
}

void AppDelegate::applicationBackPressed() {
    if (cGameRoot::m_this) cGameRoot::m_this->onBackKey();
}
