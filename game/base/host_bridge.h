#pragma once
// The host application around the game: the static methods of its classes that the game calls,
// and the one callback it makes, giveRewards. Each method is named by class, method and JNI
// signature exactly as the host declares them; an installed implementation answers them (the JNI
// bridge on the phone, the desktop host on the desktop). With none installed every call is
// skipped, and a skipped question counts as "no".
#include <cstddef>
#include <string>
#include <vector>

struct sHostMethod {
    const char* hostClass;  // the class's own name, without the Java package
    const char* method;
    const char* signature;  // JNI form
};

// The host's classes. The activity's name is ours to choose; the others are the host's.
inline constexpr const char* kQelAds = "QelAds";
inline constexpr const char* kQelGDPR = "QelGDPR";
inline constexpr const char* kQelFireBase = "QelFireBase";
inline constexpr const char* kHostActivity = "BladeTideActivity";

inline constexpr sHostMethod kShowRewardedAd{kQelAds, "showRewardedAd", "()Z"};
inline constexpr sHostMethod kReadyRewardedAd{kQelAds, "readyRewardedAd", "()Z"};
inline constexpr sHostMethod kLoadRewardedAd{kQelAds, "loadRewardedAd", "()V"};
inline constexpr sHostMethod kShowAskGDRP{kQelGDPR, "ShowAskGDRP", "()V"};
inline constexpr sHostMethod kGDRPEnable{kQelGDPR, "GDRPEnable", "()Z"};
// The player asked, from the settings, to see the consent choices again and perhaps change them.
inline constexpr sHostMethod kShowPrivacyOptions{kQelGDPR, "ShowPrivacyOptions", "()V"};
inline constexpr sHostMethod kInitializeAds{kHostActivity, "InitializeAds", "()V"};
inline constexpr sHostMethod kSendEvent{kQelFireBase, "send_event", "(Ljava/lang/String;Ljava/lang/String;)V"};
inline constexpr sHostMethod kOpenAppStore{kHostActivity, "OpenAppStore", "(Ljava/lang/String;)V"};
inline constexpr sHostMethod kShareIt{kHostActivity, "ShareIt", "(Ljava/lang/String;)V"};
inline constexpr sHostMethod kRateIt{kHostActivity, "RateIt", "()V"};
// A vibration pattern: milliseconds on, off, on, ... as decimal numbers separated by commas.
inline constexpr sHostMethod kVibrate{kHostActivity, "Vibrate", "(Ljava/lang/String;)V"};
// The save could not be written: one line saying what and why, for the host's log.
inline constexpr sHostMethod kSaveFailed{kHostActivity, "SaveFailed", "(Ljava/lang/String;)V"};

// The native method the host calls, declared static in QelAds.
inline constexpr sHostMethod kGiveRewards{kQelAds, "giveRewards", "()V"};

// What a signature declares: how many string arguments, and whether the method answers yes or no.
// Only the forms above are understood; anything else is not valid.
struct sHostSignature {
    bool valid = false;
    size_t strings = 0;
    bool returnsBool = false;
};
sHostSignature parseHostSignature(const char* signature);

class cHostBridge {
public:
    virtual ~cHostBridge() = default;
    // Calls a static method of a host class with the signature's string arguments (UTF-8).
    // False when the class or the method cannot be found: the call was skipped. `answer` is the
    // boolean method's result (false when it was skipped or failed); void methods leave it false.
    virtual bool callStatic(const sHostMethod& m, const std::vector<std::string>& args, bool& answer) = 0;
};

// The implementation the game's calls go to; not owned. Null uninstalls.
void installHostBridge(cHostBridge* bridge);
cHostBridge* installedHostBridge();

// The game's calls. A question is a "()Z" method: false when skipped. A statement is a void
// method with as many strings as its signature declares; anything else is skipped.
bool hostAsk(const sHostMethod& m);
void hostTell(const sHostMethod& m, const std::vector<std::string>& args = {});

// The reward path: the host's giveRewards may come on any thread; the handler (set by the ads
// controller) runs on the main thread at the start of the next frame. With no handler set then,
// the reward is ignored.
using tHostRewardHandler = void (*)();
void setHostRewardHandler(tHostRewardHandler handler);
void hostGiveRewards();
