#pragma once
// The small host services besides ads: store page, share, rate, consent, the device's vibration,
// and two hooks another platform fills (tracking permission, analytics start).
#include <string>

class cQelVibrate {
public:
    static void qel_open_url(const std::string& address);
    static void qel_share_it(const std::string& text);
    static void qel_rate_it();
    static bool GDRPEnable();
    static void GDRPShowAsk();
    // The consent choices again, whatever the player answered before.
    static void GDRPShowOptions();
    static void InitAds();
    // Milliseconds on, off, on, ... ("30", "60,40,60"); the host plays it on the device.
    static void vibrate(const std::string& pattern);
    static void ask_tracking() {}
    static void initFireBase() {}
};
