// The browser program: the options the page's address carries, the content in its preloaded
// package, the save in the browser's storage, then the game in the page's canvas. The page
// mounts the storage and waits for it before this runs (browser/pre.js).
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/files.h"
#include "game/app/app_delegate.h"
#include "game/app/game_root.h"
#include "game/base/safe_area.h"
#include "game/content/preview.h"
#include "game/bot/bot.h"
#include "host/core/gl_window.h"
#include "host/core/options.h"
#include "game/app/required_content.h"
#include "host/tools/run.h"
#include "host/core/setup.h"
#include "host/web/page.h"
#include "host/web/web_host.h"
#include "host/web/web_loop.h"

namespace {

const char* const kContentRoot = "/assets";
const char* const kSaveDir = "/save";

// The page's address gives the options (?stage=5&seed=7); those about files, windows and scripted
// runs have no meaning there.
bool pageOptions(const HostOptions& o, std::string& message) {
    struct Refused {
        bool given;
        const char* option;
    };
    const Refused refused[] = {
        {!o.assets.empty(), "--assets"},
        {!o.dataDir.empty(), "--data-dir"},
        {o.headless, "--headless"},
        {o.frames >= 0, "--frames"},
        {o.dt > 0, "--dt"},
        {!o.tapsFile.empty(), "--taps"},
        {!o.screenshots.empty(), "--screenshot"},
        {o.windowWidth > 0, "--window"},
        {!o.hostLog.empty(), "--host-log"},
        {o.checkContent, "--check-content"},
        {o.stages > 0, "--stages"},
        {!o.reportFile.empty(), "--report"},
        {o.balanceRuns > 0, "--balance"},
        {!o.recordFile.empty(), "--record"},
        {!o.replayFile.empty(), "--replay"},
    };
    for (const Refused& r : refused) {
        if (!r.given) continue;
        message = std::string(r.option) + " has no meaning in the browser";
        return false;
    }
    return true;
}

// WebGL 2 where the browser has it: its textures repeat at any size, as on the desktop (WebGL 1
// draws a repeating picture whose sides are not powers of two black). WebGL 1 otherwise.
bool openWebGLWindow(int width, int height, GLWindow& window, std::string& message) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        message = std::string("no canvas to draw on: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    bool opened = false;
    for (int major : {3, 2}) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        if ((opened = openGLWindow(width, height, false, window, message))) break;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return opened;
}

int fail(const std::string& message, int status) {
    reportError(message);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions o;
    std::string message;
    if (parseOptions(std::vector<std::string>(argv + 1, argv + argc), o, message) != ParseResult::Run)
        return fail(message.empty() ? "--help has no meaning in the browser" : message, 2);
    if (!pageOptions(o, message)) return fail(message, 2);
    if (!hasPreloadScreen(kContentRoot)) return fail("the content package has no hd/xml/preload.xml", 1);
    setUpFilesAndRandomness(o, kContentRoot, kSaveDir);
    // The package holds its content under hd/ alone, which the game adds as its search path, as
    // the phone's host does: searching the package's root first only missed, and every miss costs
    // the page's file system a thrown error (a quarter of the hand-over's time).
    eng::FileUtils::instance().setSearchPaths({});
    if (!o.previewFile.empty() && !cPreview::check(o.previewFile, message)) return fail(message, 1);
    if (!prepareDataDir(eng::FileUtils::instance().writablePath(), message)) return fail(message, 1);
    if (o.previewFile.empty() && !checkRequiredContent(message)) return fail(message, 1);

    // The host, the game and the window stay for the life of the page.
    auto* host = new WebHost({o.consent, o.adsReady, true});
    installHostBridge(host);
    auto* app = new AppDelegate();
    app->initGLContextAttrs();
    if (!o.previewFile.empty()) {
        std::string file = o.previewFile;
        app->startScene = [file] { return createPreviewScene(file); };
    }
    cGameRoot::requestedStage = int(o.stage) - 1;
    // ?autoplay: the built-in player plays, as a demonstration on the page.
    if (o.autoplay) cBot::create()->retain();

    // Fingers arrive as finger events; their copies as mouse events would tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Keys are the game's only while its canvas has the focus; the page keeps the browser's own.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    int width = 0, height = 0;
    pageCanvasSize(width, height);
    GLWindow window;
    if (!openWebGLWindow(width, height, window, message)) return fail(message, 1);
    SDL_StopTextInput();
    bool preview = !o.previewFile.empty();
    // The sound and the title's music wait until the title is up; a preview sounds at once.
    if (preview)
        setUpAudio(false);
    else
        holdAudio();
    int pixelWidth = width, pixelHeight = height;
    window.drawableSize(pixelWidth, pixelHeight);
    int insetTop = 0, insetBottom = 0;
    pageSafeInsets(insetTop, insetBottom);
    float pixelsPerCss = float(pixelWidth) / float(width);
    setHostSafeInsets(float(insetTop) * pixelsPerCss, float(insetBottom) * pixelsPerCss);
    if (!launchGame(app, true, pixelWidth, pixelHeight)) return 1;
    runInPage(window, app, preview);
    return 0;
}
