/*
 * Relays each request to the host as one message, keeping no state; text arguments travel as a
 * one-element list.
 */
#include "game/platform/qel_vibrate.h"

#include "game/base/host_bridge.h"

void cQelVibrate::qel_open_url(const std::string& address) { hostTell(kOpenAppStore, {address}); }

void cQelVibrate::qel_share_it(const std::string& text) { hostTell(kShareIt, {text}); }

void cQelVibrate::qel_rate_it() { hostTell(kRateIt); }

// Uses hostAsk rather than hostTell because the caller needs the host's answer.
bool cQelVibrate::GDRPEnable() { return hostAsk(kGDRPEnable); }

void cQelVibrate::GDRPShowAsk() { hostTell(kShowAskGDRP); }

void cQelVibrate::GDRPShowOptions() { hostTell(kShowPrivacyOptions); }

void cQelVibrate::InitAds() { hostTell(kInitializeAds); }

// The pattern goes on unparsed, so a malformed one is not caught here.
void cQelVibrate::vibrate(const std::string& pattern) { hostTell(kVibrate, {pattern}); }
