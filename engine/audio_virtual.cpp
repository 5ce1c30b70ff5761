// The headless audio backend: nothing is heard, but every sound lives exactly as long as its
// file lasts, measured on the frame clock, so tests and bots see sounds start and finish.
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/ogg.h"
#include "engine/wav.h"

namespace eng {

namespace {

// Formats we cannot measure (anything not WAV or Ogg) are taken to last one second.
constexpr double kUnknownSeconds = 1.0;

float clampVolume(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Where a WAV file's headers are looked for; files with more before their samples are read whole.
constexpr size_t kHeaderBytes = 64 * 1024;

// Seconds the file plays, or negative when it cannot be played (unreadable, broken WAV).
double measure(const std::string& path) {
    std::vector<uint8_t> bytes;
    size_t fileSize = 0;
    if (!FileUtils::instance().readFileStart(path, kHeaderBytes, bytes, &fileSize)) return -1;
    if (bytes.size() >= 4 && bytes[0] == 'R' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == 'F') {
        WavInfo info;
        std::string reason;
        if (parseWavStart(bytes.data(), bytes.size(), fileSize, info, &reason)) return info.seconds();
        if (bytes.size() < fileSize && FileUtils::instance().readFile(path, bytes) &&
            parseWav(bytes.data(), bytes.size(), info, &reason))
            return info.seconds();
        std::fprintf(stderr, "audio: %s: %s\n", path.c_str(), reason.c_str());
        return -1;
    }
    // An Ogg stream's length is on its last page.
    if (bytes.size() < fileSize && !FileUtils::instance().readFile(path, bytes)) return -1;
    double ogg = oggSeconds(bytes.data(), bytes.size());
    return ogg >= 0 ? ogg : kUnknownSeconds;
}

// Position advances in seconds from 0 towards duration, and only while both pause flags are clear.
struct VirtualSound {
    double duration = 0;
    double position = 0;
    bool loop = false;
    float volume = 1;
    bool paused = false;  // by pause(id)
    bool held = false;    // by pauseAll
};

class VirtualAudio : public AudioBackend {
public:
    // An unplayable file returns before nextAudioId(), so it uses up no id. A duration of 0 is
    // accepted; such a one-shot ends at the first update with a positive step.
    int play(const std::string& fullPath, bool loop, float volume) override {
        double duration = durationOf(fullPath);
        if (duration < 0) return AudioEngine::kInvalidId;
        int id = nextAudioId();
        VirtualSound& s = sounds_[id];
        s.duration = duration;
        s.loop = loop;
        s.volume = clampVolume(volume);
        return id;
    }

    AudioState state(int id) override {
        VirtualSound* s = find(id);
        if (!s) return AudioState::Error;
        return s->paused || s->held ? AudioState::Paused : AudioState::Playing;
    }

    void setVolume(int id, float v) override {
        if (VirtualSound* s = find(id)) s->volume = clampVolume(v);
    }
    float volume(int id) override {
        VirtualSound* s = find(id);
        return s ? s->volume : 0;
    }
    // Only the flag changes. update() reads it when a pass ends, so a loop switched off still
    // plays out its current pass.
    void setLoop(int id, bool loop) override {
        if (VirtualSound* s = find(id)) s->loop = loop;
    }
    bool isLoop(int id) override {
        VirtualSound* s = find(id);
        return s && s->loop;
    }
    void stop(int id) override { sounds_.erase(id); }
    void stopAll() override { sounds_.clear(); }
    void pauseAll() override {
        for (auto& [id, s] : sounds_) s.held = true;
    }
    void resumeAll() override {
        for (auto& [id, s] : sounds_) s.held = false;
    }
    void pause(int id) override {
        if (VirtualSound* s = find(id)) s->paused = true;
    }
    void resume(int id) override {
        if (VirtualSound* s = find(id)) s->paused = false;
    }

    void update(float dt) override {
        // Written as a negation so that a NaN step is refused along with zero and negative ones;
        // it would otherwise poison every running position.
        if (!(dt > 0)) return;
        for (auto it = sounds_.begin(); it != sounds_.end();) {
            VirtualSound& s = it->second;
            if (s.paused || s.held) {
                ++it;
                continue;
            }
            s.position += dt;
            if (s.position < s.duration) {
                ++it;
            } else if (s.loop) {
                // Keeping the remainder stops loops from drifting: with a 2.0 s file at 1.9 s, a
                // step of 0.3 gives 2.2, which wraps to 0.2. A zero duration is handled apart
                // because fmod by zero yields NaN.
                s.position = s.duration > 0 ? std::fmod(s.position, s.duration) : 0;
                ++it;
            } else {
                // Erasing is what makes state() report Error afterwards. The iterator comes from
                // erase(), since the old one is no longer valid.
                it = sounds_.erase(it);
            }
        }
    }

private:
    VirtualSound* find(int id) {
        auto it = sounds_.find(id);
        return it == sounds_.end() ? nullptr : &it->second;
    }

    // Failures are stored too, as a negative duration, so a broken file is read and reported once
    // per backend. A file that changes on disk keeps its first measured length.
    double durationOf(const std::string& path) {
        auto it = durations_.find(path);
        if (it != durations_.end()) return it->second;
        double d = measure(path);
        durations_[path] = d;
        return d;
    }

    std::map<int, VirtualSound> sounds_;
    std::map<std::string, double> durations_;  // by path, measured once
};

}  // namespace

std::unique_ptr<AudioBackend> makeVirtualAudio() { return std::make_unique<VirtualAudio>(); }

}  // namespace eng
