#pragma once
// The audio engine: play a file with loop and volume, get an id; ids are never reused.
// Two backends: SDL2_mixer in the game, a virtual one in headless mode that knows each file's
// duration and runs on the frame clock.
//
// States: a sound is Playing or Paused from play() until it finishes, is stopped, or (for a loop)
// forever. After that the engine forgets it and state(id) is Error, which is also the answer for
// an id that never existed: Error means "no such sound". Initial is never reported.
// Pausing has two layers: pause(id)/resume(id) hold one sound (muted music), pauseAll/resumeAll
// hold everything while the app is in the background; resumeAll does not wake a sound that was
// paused by id, and a sound is Paused while either holds it.
// Volumes are clamped to 0..1. Ids start at 1 and count up across backends.
#include <memory>
#include <string>

namespace eng {

enum class AudioState { Error = -1, Initial = 0, Playing = 1, Paused = 2 };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int play(const std::string& fullPath, bool loop, float volume) = 0;  // -1 on failure
    virtual AudioState state(int id) = 0;
    virtual void setVolume(int id, float v) = 0;
    virtual float volume(int id) = 0;
    virtual void setLoop(int id, bool loop) = 0;
    virtual bool isLoop(int id) = 0;
    virtual void stop(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void update(float dt) = 0;  // frame clock
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
};

std::unique_ptr<AudioBackend> makeVirtualAudio();
// None when no audio device opens. Sounds longer than streamFrom seconds (music) are read from
// their files as they play instead of being loaded whole.
constexpr double kStreamFromSeconds = 4.0;
std::unique_ptr<AudioBackend> makeMixerAudio(double streamFrom = kStreamFromSeconds);

// Holds the sounds asked for until the device is open (opening it takes longer than a frame), then
// starts them there, each with its loop, volume and pause, under the id it was given.
class LateAudio : public AudioBackend {
public:
    // The device the waiting sounds start on and every call goes to from now on.
    virtual void open(std::unique_ptr<AudioBackend> device) = 0;
};
std::unique_ptr<LateAudio> makeLateAudio();

// The mixer backend mixes in floating point and limits the sum to this peak (-1 dBFS), so however
// many sounds play at once the output never clips.
constexpr float kMixCeiling = 0.8912509f;

// The next sound id; shared by the backends so ids stay unique when the backend is replaced.
int nextAudioId();

class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    // Without a backend set, the first use installs the virtual one (headless by default).
    static void setBackend(std::unique_ptr<AudioBackend> b);
    static AudioBackend* backend();
    // Hands the backend over to the caller; none is installed after.
    static std::unique_ptr<AudioBackend> takeBackend();
    // The file is found through the search paths; -1 when it is missing or cannot be played.
    static int play(const std::string& file, bool loop = false, float volume = 1.0f);
    static AudioState state(int id);
    static void setVolume(int id, float v);
    static float volume(int id);  // 0 for no such sound
    static void setLoop(int id, bool loop);
    static bool isLoop(int id);
    static void stop(int id);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();
    static void pause(int id);
    static void resume(int id);
    static void update(float dt);
};

}  // namespace eng
