/*
 * Passes calls between the game and its host through one installed bridge. Outgoing calls go
 * through only when the method's signature parses and fits the kind of call; incoming rewards are
 * queued for the next frame.
 */
#include "game/base/host_bridge.h"

#include <cstring>

#include "engine/director.h"

namespace {

cHostBridge* g_bridge = nullptr;
tHostRewardHandler g_rewardHandler = nullptr;

constexpr const char* kJavaString = "Ljava/lang/String;";

void deliverReward() {
    // Read when the queued call runs, so a handler replaced or cleared after the host's call is
    // the one that counts.
    if (g_rewardHandler) g_rewardHandler();
}

}  // namespace

// Walks the signature left to right: "(Ljava/lang/String;)V" gives one string, no bool, valid. A
// rejected signature may still carry a string count, so test valid first.
sHostSignature parseHostSignature(const char* signature) {
    sHostSignature s;
    if (!signature || *signature != '(') return s;
    const char* at = signature + 1;
    size_t stringLength = std::strlen(kJavaString);
    while (std::strncmp(at, kJavaString, stringLength) == 0) {
        ++s.strings;
        at += stringLength;
    }
    if (*at != ')') return s;
    ++at;
    if ((*at != 'V' && *at != 'Z') || at[1] != '\0') return s;
    s.returnsBool = *at == 'Z';
    s.valid = true;
    return s;
}

void installHostBridge(cHostBridge* bridge) { g_bridge = bridge; }

cHostBridge* installedHostBridge() { return g_bridge; }

bool hostAsk(const sHostMethod& m) {
    sHostSignature s = parseHostSignature(m.signature);
    if (!g_bridge || !s.valid || !s.returnsBool || s.strings != 0) return false;
    bool answer = false;
    return g_bridge->callStatic(m, {}, answer) && answer;
}

void hostTell(const sHostMethod& m, const std::vector<std::string>& args) {
    sHostSignature s = parseHostSignature(m.signature);
    bool unused = false;
    if (g_bridge && s.valid && !s.returnsBool && s.strings == args.size()) g_bridge->callStatic(m, args, unused);
}

void setHostRewardHandler(tHostRewardHandler handler) { g_rewardHandler = handler; }

void hostGiveRewards() { eng::Director::instance().runOnNextFrame(deliverReward); }
