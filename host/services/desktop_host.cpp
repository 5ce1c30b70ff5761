#include "host/services/desktop_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <thread>

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/device.h"
#include "engine/director.h"
#include "host/services/video_overlay.h"

extern char** environ;

namespace {

// xdg-open straight from its argument list: the address never passes through a shell.
bool spawnBrowser(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    // Reaped in the background, so the game never waits on the browser.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

// The clipboard needs the display; a headless run has none.
bool sdlClipboard(const std::string& text) {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
}

void say(const std::string& line) { std::fprintf(stderr, "bladetide: %s\n", line.c_str()); }

// An address as shown in a message: on one line, not too long.
std::string shown(const std::string& text) {
    std::string s = text.size() > 120 ? text.substr(0, 117) + "..." : text;
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return "'" + s + "'";
}

// http:// and https:// addresses (scheme in any case) with something after the scheme: the only
// ones handed to the browser, so a link can never open a local file or run a script.
bool isWebLink(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        size_t n = std::strlen(scheme);
        if (url.size() > n && strncasecmp(url.c_str(), scheme, n) == 0) return true;
    }
    return false;
}

double frameClock() { return eng::Director::instance().totalTime(); }

}  // namespace

const DesktopHost::Answer DesktopHost::kAnswers[] = {
    {"showRewardedAd", &DesktopHost::showRewardedAd},
    {"readyRewardedAd", &DesktopHost::readyRewardedAd},
    {"loadRewardedAd", &DesktopHost::loadRewardedAd},
    {"ShowAskGDRP", &DesktopHost::showAskGDRP},
    {"GDRPEnable", &DesktopHost::gdrpEnable},
    {"ShowPrivacyOptions", &DesktopHost::showPrivacyOptions},
    {"InitializeAds", &DesktopHost::initializeAds},
    {"send_event", &DesktopHost::sendEvent},
    {"OpenAppStore", &DesktopHost::openAppStore},
    {"ShareIt", &DesktopHost::shareIt},
    {"RateIt", &DesktopHost::rateIt},
    {"SaveFailed", &DesktopHost::saveFailed},
    {"Vibrate", &DesktopHost::vibrate},
};

DesktopHost::DesktopHost(const DesktopHostSettings& settings)
    : openBrowser(spawnBrowser), setClipboard(sdlClipboard), settings_(settings) {}

DesktopHost::~DesktopHost() {
    if (installedHostBridge() == this) installHostBridge(nullptr);
    if (overlay_) {
        overlay_->cancel();
        overlay_->release();
    }
}

bool DesktopHost::openLog(const std::string& path, std::string& message) { return log_.open(path, message); }

bool DesktopHost::callStatic(const sHostMethod& m, const std::vector<std::string>& args, bool& answer) {
    answer = false;
    unsigned frame = eng::Director::instance().frameCount();
    sHostSignature sig = parseHostSignature(m.signature);
    for (const Answer& a : kAnswers) {
        if (std::strcmp(a.method, m.method) != 0) continue;
        if (!sig.valid || sig.strings != args.size()) break;
        bool result = (this->*a.answer)(args);
        answer = sig.returnsBool && result;
        log_.write(frame, m.hostClass, m.method, args, sig.returnsBool ? (answer ? "true" : "false") : "null");
        return true;
    }
    log_.write(frame, m.hostClass, m.method, args, "\"missing\"");
    return false;
}

bool DesktopHost::showAskGDRP(const std::vector<std::string>&) {
    if (!prompted_) say(settings_.consent ? "ads consent asked: granted" : "ads consent asked: refused (--consent no)");
    prompted_ = true;
    return true;
}

// The desktop has no form to show: the player's answer is the command line's, told again.
bool DesktopHost::showPrivacyOptions(const std::vector<std::string>&) {
    say(settings_.consent ? "ads consent choices shown again: granted" : "ads consent choices shown again: refused");
    prompted_ = true;
    return true;
}

bool DesktopHost::gdrpEnable(const std::vector<std::string>&) { return prompted_ && settings_.consent; }

bool DesktopHost::initializeAds(const std::vector<std::string>&) {
    adsInitialised_ = true;
    return true;
}

// Like an ad network, nothing loads before the service is initialised, and with --ads never
// nothing ever comes.
bool DesktopHost::loadRewardedAd(const std::vector<std::string>&) {
    if (adsInitialised_ && settings_.adsReady && loadAskedAt_ < 0) loadAskedAt_ = frameClock();
    return true;
}

bool DesktopHost::readyRewardedAd(const std::vector<std::string>&) {
    return !overlay_ && loadAskedAt_ >= 0 && frameClock() - loadAskedAt_ >= kLoadSeconds;
}

bool DesktopHost::showRewardedAd(const std::vector<std::string>& args) {
    if (!readyRewardedAd(args)) return false;
    overlay_ = VideoOverlay::play(kVideoSeconds, [this] { videoWatched(); });
    if (!overlay_) return false;
    overlay_->retain();
    loadAskedAt_ = -1;  // this video is used up; the next one needs a new load
    return true;
}

void DesktopHost::videoWatched() {
    overlay_->release();
    overlay_ = nullptr;
    log_.write(eng::Director::instance().frameCount(), kGiveRewards.hostClass, kGiveRewards.method, {}, "null");
    hostGiveRewards();
}

bool DesktopHost::sendEvent(const std::vector<std::string>&) { return true; }

bool DesktopHost::openAppStore(const std::vector<std::string>& args) {
    const std::string& url = args[0];
    if (!isWebLink(url)) {
        say("store link " + shown(url) + " refused: only http and https links are opened");
        return false;
    }
    if (!settings_.openLinks) {
        say("store link " + shown(url) + " (not opened in a headless run)");
        return false;
    }
    if (!openBrowser(url)) {
        say("store link " + shown(url) + ": no browser could be started (xdg-open)");
        return false;
    }
    return true;
}

bool DesktopHost::shareIt(const std::vector<std::string>& args) {
    bool copied = setClipboard(args[0]);
    say(copied ? "shared text copied to the clipboard" : "shared text not copied: no clipboard here");
    return copied;
}

bool DesktopHost::rateIt(const std::vector<std::string>&) {
    say("thank you for rating Blade Tide");
    return true;
}

bool DesktopHost::saveFailed(const std::vector<std::string>&) { return true; }

// A pad has no pattern of its own: the buzzing parts (every other number, from the first) add up
// to one rumble. Anything that is not a number ends the pattern there.
bool DesktopHost::vibrate(const std::vector<std::string>& args) {
    const char* at = args[0].c_str();
    long onMs = 0;
    for (bool on = true;; on = !on) {
        char* end = nullptr;
        long ms = std::strtol(at, &end, 10);
        if (end == at || ms < 0) break;
        if (on) onMs += std::min(ms, 10000L);
        if (*end != ',') break;
        at = end + 1;
    }
    if (onMs <= 0) return false;
    eng::Device::vibrate(float(onMs) / 1000.0f);
    return true;
}
