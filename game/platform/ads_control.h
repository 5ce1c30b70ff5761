#pragma once
// Rewarded video: waits until the host's consent handling allows ads, then creates the platform
// ads object, keeps a video preloaded, shows one on request and passes the reward back.
#include "engine/layer.h"
#include "game/base/singleton.h"

// The platform ads object: a rewarded video the host can show.
class cQelads : public eng::Layer {
public:
    virtual bool showRewardsDontStopAd() { return false; }
    virtual bool readyRewardsDontStopAd() { return false; }
    virtual void loadRewardsDontStopAd() {}
    // Runs the reward callback, if set.
    void giveRewards();

    void (*rewardCallback)() = nullptr;
};

// The host's QelAds class; the newest one is the one the host's reward reaches.
class cQeladsAndroidAdmob : public cQelads {
public:
    cQeladsAndroidAdmob();
    ~cQeladsAndroidAdmob() override;
    bool showRewardsDontStopAd() override;
    bool readyRewardsDontStopAd() override;
    void loadRewardsDontStopAd() override;

    static inline cQeladsAndroidAdmob* current = nullptr;
};

class cAdsControl : public eng::Layer, public cSingleton<cAdsControl> {
public:
    cAdsControl();
    ~cAdsControl() override;

    void runAdsControl();
    void update(float dt) override;
    void showRewardsDontStop();
    // 1 ready, 0 not ready, -1 no platform ads object yet.
    int isVideoAdsReady() const;
    static void giveRewards();

    bool waitingConsent = true;
    float consentTimer = 0;
    cQelads* ads = nullptr;
    float reloadPeriod = 5.0f;
    bool rewardedPreload = true;
    float rewardedTimer = 1.0f;
    void (*rewardCallback)() = nullptr;
};
