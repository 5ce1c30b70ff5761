// The desktop program: reads the command line, finds the content and the data directory, sets up
// the engine and runs the game in a window or headless.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/files.h"
#include "game/app/app_delegate.h"
#include "game/app/game_root.h"
#include "game/content/preview.h"
#include "game/content/content_check.h"
#include "host/tools/balance.h"
#include "host/services/desktop_host.h"
#include "host/tools/frame_script.h"
#include "host/core/options.h"
#include "host/tools/record.h"
#include "host/tools/replay.h"
#include "host/tools/report.h"
#include "host/tools/report_session.h"
#include "game/app/required_content.h"
#include "host/tools/run.h"
#include "host/core/setup.h"
#include "host/core/taps.h"

namespace {

// Screenshots a headless run (or a window run with --frames) would never reach are refused up
// front, so a run never "succeeds" without the pictures it was asked for.
bool screenshotsReachable(const HostOptions& o, std::string& message) {
    long last = o.frames >= 0 ? o.frames : (o.headless ? kHeadlessFrames : -1);
    for (const ScreenshotRequest& s : o.screenshots) {
        if (last < 0 || long(s.frame) <= last) continue;
        message = "--screenshot frame " + std::to_string(s.frame) + " comes after the last frame (" +
                  std::to_string(last) + ")";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // One allocator arena for every thread: each thread decoding pictures at the start got one of
    // its own, whose freed pages stayed with the process (about 3 MB at the title screen).
    mallopt(M_ARENA_MAX, 1);
#endif
    // Past a file-size limit a write must fail, not kill the game: a failed save is told once and
    // the last good save stays.
    std::signal(SIGXFSZ, SIG_IGN);
    HostOptions o;
    std::string message;
    switch (parseOptions(std::vector<std::string>(argv + 1, argv + argc), o, message)) {
    case ParseResult::Help: std::fputs(usageText().c_str(), stdout); return 0;
    case ParseResult::Error: reportError(message); return 2;
    case ParseResult::Run: break;
    }
    sRunRecord replay;
    if (!o.replayFile.empty()) {
        if (!loadRunRecord(o.replayFile, replay, message)) {
            reportError(message);
            return 2;
        }
        applyRunRecord(replay, o);
    }
    std::vector<TapEvent> taps;
    if (!screenshotsReachable(o, message) || (!o.tapsFile.empty() && !loadTaps(o.tapsFile, taps, message))) {
        reportError(message);
        return 2;
    }
    std::string root = o.assets.empty() ? defaultContentRoot() : o.assets;
    if (!hasPreloadScreen(root)) {
        reportError("content root " + root + " has no hd/xml/preload.xml (point --assets at the content)");
        return 1;
    }
    // Settled here, so the report can say which seed the run had. The balance table is headless
    // too: the same command gives the same table, or no change to a level could be judged by it.
    bool repeatable = o.headless || o.balanceRuns > 0;
    if (!o.seedGiven) o.seed = repeatable ? 1 : long(std::time(nullptr));
    o.seedGiven = true;
    // A report that cannot be written is a bad argument, told before anything runs.
    if (!o.reportFile.empty()) {
        ReportFile probe;
        if (!probe.open(o.reportFile, o.seed, message)) {
            reportError(message);
            return 2;
        }
    }
    setUpFilesAndRandomness(o, root, o.dataDir);
    for (const std::string& copy : replacedContent()) reportError("using " + copy);
    if (o.checkContent) return checkContent(std::cout);
    if (!o.previewFile.empty() && !cPreview::check(o.previewFile, message)) {
        reportError(message);
        return 1;
    }
    if (o.previewFile.empty() && !checkRequiredContent(message)) {
        reportError(message);
        return 1;
    }
    if (o.balanceRuns > 0) return runBalance(o, std::cout);
    if (!prepareDataDir(eng::FileUtils::instance().writablePath(), message)) {
        reportError(message);
        return 1;
    }
    RunRecorder recorder;
    bool recorded = !o.recordFile.empty() && recorder.open(o, message);
    bool replayed = !o.replayFile.empty() && placeRecordedSave(replay, message);
    if (recorded != !o.recordFile.empty() || replayed != !o.replayFile.empty()) {
        reportError(message);
        return 1;
    }
    // The host's answers (consent, rewarded video, store, share, rate) for the whole run. A
    // replay answers as the window did, without opening a browser or touching the clipboard.
    DesktopHost host({o.consent, o.adsReady, !o.headless || replayed});
    if (replayed) {
        host.openBrowser = [](const std::string&) { return true; };
        host.setClipboard = [](const std::string&) { return true; };
    }
    if (!o.hostLog.empty() && !host.openLog(o.hostLog, message)) {
        reportError(message);
        return 1;
    }
    installHostBridge(&host);
    FrameScript script(std::move(taps), o.screenshots);

    // The delegate asks for its GL context attributes before any window exists.
    auto app = std::make_unique<AppDelegate>();
    app->initGLContextAttrs();
    if (!o.previewFile.empty()) app->startScene = [&o] { return createPreviewScene(o.previewFile); };
    cGameRoot::requestedStage = int(o.stage) - 1;
    ReportSession session(o);
    int status = replayed     ? runReplay(o, app.get(), script, replay)
                 : o.headless ? runHeadless(o, app.get(), script)
                              : runWindow(o, app.get(), script);
    status = session.finish(status);
    app.reset();
    return quitProgram(status);
}
