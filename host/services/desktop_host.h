#pragma once
// The host application's answers on the desktop: consent after the prompt (or refused; the
// privacy choices shown again from the settings keep that answer), a
// rewarded video that is ready a moment after loading is asked and plays as an overlay on the
// game before the reward is granted, usage events in the host log, store links in the browser
// (http and https only), shared text on the clipboard, the rate request acknowledged, a failed
// save noted in the host log (the game has said it on stderr already), a vibration pattern played
// as one rumble of a game pad as long as its buzzing parts.
#include <functional>
#include <string>
#include <vector>

#include "game/base/host_bridge.h"
#include "host/services/host_log.h"

class VideoOverlay;

struct DesktopHostSettings {
    bool consent = true;    // --consent yes|no
    bool adsReady = true;   // --ads ready|never
    bool openLinks = true;  // false in headless runs: nobody is there to see a browser
};

class DesktopHost : public cHostBridge {
public:
    static constexpr float kLoadSeconds = 0.5f;   // from loadRewardedAd to ready
    static constexpr float kVideoSeconds = 3.0f;  // how long the video plays

    explicit DesktopHost(const DesktopHostSettings& settings);
    ~DesktopHost() override;

    // --host-log: every call from now on is written there.
    bool openLog(const std::string& path, std::string& message);

    bool callStatic(const sHostMethod& m, const std::vector<std::string>& args, bool& answer) override;

    // How links and shared text leave the program; tests put their own in.
    std::function<bool(const std::string& url)> openBrowser;
    std::function<bool(const std::string& text)> setClipboard;

private:
    struct Answer {
        const char* method;
        bool (DesktopHost::*answer)(const std::vector<std::string>& args);
    };
    static const Answer kAnswers[];

    bool showRewardedAd(const std::vector<std::string>&);
    bool readyRewardedAd(const std::vector<std::string>&);
    bool loadRewardedAd(const std::vector<std::string>&);
    bool showAskGDRP(const std::vector<std::string>&);
    bool showPrivacyOptions(const std::vector<std::string>&);
    bool gdrpEnable(const std::vector<std::string>&);
    bool initializeAds(const std::vector<std::string>&);
    bool sendEvent(const std::vector<std::string>&);
    bool openAppStore(const std::vector<std::string>&);
    bool shareIt(const std::vector<std::string>&);
    bool rateIt(const std::vector<std::string>&);
    bool saveFailed(const std::vector<std::string>&);
    bool vibrate(const std::vector<std::string>&);
    void videoWatched();

    DesktopHostSettings settings_;
    HostLog log_;
    bool prompted_ = false;
    bool adsInitialised_ = false;
    double loadAskedAt_ = -1;  // frame clock time of the pending load; -1: none
    VideoOverlay* overlay_ = nullptr;
};
