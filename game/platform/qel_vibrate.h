#pragma once
// The small host services besides ads: store page, share, rate, consent, and two hooks another
// platform fills (tracking permission, analytics start).
#include <string>

class cQelVibrate {
public:
    static void qel_open_url(const std::string& address);
    static void qel_share_it(const std::string& text);
    static void qel_rate_it();
    static bool GDRPEnable();
    static void GDRPShowAsk();
    static void InitAds();
    static void ask_tracking() {}
    static void initFireBase() {}
};
