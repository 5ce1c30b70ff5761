#pragma once
// The audio engine: play a file with loop and volume, get an id; ids are never reused.
// Two backends: SDL2_mixer in the game, a virtual one in headless mode that knows each file's
// duration and runs on the frame clock.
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
};

std::unique_ptr<AudioBackend> makeVirtualAudio();
std::unique_ptr<AudioBackend> makeMixerAudio();  // none when no audio device opens

class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    static void setBackend(std::unique_ptr<AudioBackend> b);
    static AudioBackend* backend();
    // The file is found through the search paths.
    static int play(const std::string& file, bool loop = false, float volume = 1.0f);
    static AudioState state(int id);
    static void setVolume(int id, float v);
    static float volume(int id);
    static void setLoop(int id, bool loop);
    static bool isLoop(int id);
    static void stop(int id);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();
    static void update(float dt);
};

}  // namespace eng
