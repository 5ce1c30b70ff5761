// A backend for the moments before the sound device is open. Opening it, and reading the first
// music, takes longer than a frame, and nothing needs to be heard before the first screen a player
// can act on is up: sounds asked for meanwhile wait here, with their loop, volume and pause, and
// start when the device arrives. From then on every call goes straight through.
#include <map>
#include <string>

#include "engine/audio.h"

namespace eng {

namespace {

struct Waiting {
    std::string path;
    bool loop = false;
    float volume = 1;
    bool paused = false;  // by pause(id)
};

float clampVolume(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

class Late : public LateAudio {
public:
    int play(const std::string& fullPath, bool loop, float volume) override {
        if (device_) return device_->play(fullPath, loop, volume);
        int id = nextAudioId();
        waiting_[id] = {fullPath, loop, clampVolume(volume), false};
        return id;
    }

    AudioState state(int id) override {
        if (Waiting* w = find(id)) return w->paused || held_ ? AudioState::Paused : AudioState::Playing;
        return device_ ? device_->state(started(id)) : AudioState::Error;
    }
    void setVolume(int id, float v) override {
        if (Waiting* w = find(id)) w->volume = clampVolume(v);
        if (device_) device_->setVolume(started(id), v);
    }
    float volume(int id) override {
        if (Waiting* w = find(id)) return w->volume;
        return device_ ? device_->volume(started(id)) : 0;
    }
    void setLoop(int id, bool loop) override {
        if (Waiting* w = find(id)) w->loop = loop;
        if (device_) device_->setLoop(started(id), loop);
    }
    bool isLoop(int id) override {
        if (Waiting* w = find(id)) return w->loop;
        return device_ && device_->isLoop(started(id));
    }
    void stop(int id) override {
        waiting_.erase(id);
        if (device_) device_->stop(started(id));
    }
    void stopAll() override {
        waiting_.clear();
        if (device_) device_->stopAll();
    }
    void pauseAll() override {
        held_ = true;
        if (device_) device_->pauseAll();
    }
    void resumeAll() override {
        held_ = false;
        if (device_) device_->resumeAll();
    }
    void pause(int id) override {
        if (Waiting* w = find(id)) w->paused = true;
        if (device_) device_->pause(started(id));
    }
    void resume(int id) override {
        if (Waiting* w = find(id)) w->paused = false;
        if (device_) device_->resume(started(id));
    }
    // Waiting sounds keep their place: they have not begun, so no time passes for them.
    void update(float dt) override {
        if (device_) device_->update(dt);
    }

    // The waiting sounds start on the device, each under the id it was given; paused ones are
    // paused before the first update, and a muted music's volume is already its own.
    void open(std::unique_ptr<AudioBackend> device) override {
        device_ = std::move(device);
        if (!device_) return;
        for (auto& [id, w] : waiting_) {
            int real = device_->play(w.path, w.loop, w.volume);
            if (real < 0) continue;
            started_[id] = real;
            if (w.paused) device_->pause(real);
        }
        waiting_.clear();
        if (held_) device_->pauseAll();
    }

private:
    Waiting* find(int id) {
        auto it = waiting_.find(id);
        return it == waiting_.end() ? nullptr : &it->second;
    }
    // The device's id for a sound that waited; others have the device's own ids already.
    int started(int id) const {
        auto it = started_.find(id);
        return it == started_.end() ? id : it->second;
    }

    std::unique_ptr<AudioBackend> device_;
    std::map<int, Waiting> waiting_;
    std::map<int, int> started_;  // waited id -> the device's id
    bool held_ = false;
};

}  // namespace

std::unique_ptr<LateAudio> makeLateAudio() { return std::make_unique<Late>(); }

}  // namespace eng
