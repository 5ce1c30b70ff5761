/*
 * Brings the host's rewarded video to the game in two stages driven by update: it polls for
 * consent, then creates the ads object and keeps a video loading. A reward comes back from the
 * bridge to the current ads object, whose callback leads to cAdsControl::giveRewards and on to the
 * game's own callback. Until consent there is no ads object, and a request to show a video does
 * nothing.
 */
#include "game/platform/ads_control.h"

#include "game/base/host_bridge.h"
#include "game/platform/qel_vibrate.h"
#include "game/profile/profile.h"

namespace {

constexpr float kConsentPollSeconds = 3.0f;

void sendEvent(const char* name) {
    if (cProfile::m_this) cProfile::m_this->SendStatistic(name, "ok");
}

// The host's reward comes through the bridge, on the main thread at the start of a frame.
void rewardFromHost() {
    if (cQeladsAndroidAdmob::current) cQeladsAndroidAdmob::current->giveRewards();
}

}  // namespace

void cQelads::giveRewards() {
    if (rewardCallback) rewardCallback();
}

cQeladsAndroidAdmob::cQeladsAndroidAdmob() {
    current = this;
    setHostRewardHandler(rewardFromHost);
}

cQeladsAndroidAdmob::~cQeladsAndroidAdmob() {
    // A newer object may have taken over current and the handler; an older one must not clear
    // them.
    if (current != this) return;
    current = nullptr;
    setHostRewardHandler(nullptr);
}

bool cQeladsAndroidAdmob::showRewardsDontStopAd() { return hostAsk(kShowRewardedAd); }

bool cQeladsAndroidAdmob::readyRewardsDontStopAd() { return hostAsk(kReadyRewardedAd); }

void cQeladsAndroidAdmob::loadRewardsDontStopAd() { hostTell(kLoadRewardedAd); }

cAdsControl::cAdsControl() {
    m_this = this;
    scheduleUpdate();
}

cAdsControl::~cAdsControl() = default;

void cAdsControl::runAdsControl() { cQelVibrate::GDRPShowAsk(); }

void cAdsControl::update(float dt) {
    if (waitingConsent) {
        consentTimer += dt;
        if (consentTimer <= kConsentPollSeconds) return;
        consentTimer = 0;
        if (!cQelVibrate::GDRPEnable()) return;
        waitingConsent = false;
        cQelVibrate::InitAds();
        ads = eng::make<cQeladsAndroidAdmob>();
        addChild(ads);
        ads->rewardCallback = giveRewards;
        return;
    }
    if (!ads || !rewardedPreload) return;
    rewardedTimer -= dt;
    if (rewardedTimer >= 0) return;
    // First checked after 1 second, then every reloadPeriod; a load is requested only when no
    // video is ready.
    if (!ads->readyRewardsDontStopAd()) ads->loadRewardsDontStopAd();
    rewardedTimer = reloadPeriod;
}

void cAdsControl::showRewardsDontStop() {
    // The event is sent only when the host accepts the request.
    if (ads && ads->showRewardsDontStopAd()) sendEvent("qeladsShowVideoRewards");
}

int cAdsControl::isVideoAdsReady() const {
    if (!ads) return -1;
    return ads->readyRewardsDontStopAd() ? 1 : 0;
}

void cAdsControl::giveRewards() {
    cAdsControl* control = m_this;
    if (!control) return;
    if (control->rewardCallback) control->rewardCallback();
    sendEvent("qeladsGiveRewards");
}
