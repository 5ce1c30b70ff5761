#pragma once
// The headless audio backend with a log: every file started, by its name in the content
// ("sounds/coins.wav"), in order, so a test can ask what a moment of the game played.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

class RecordingAudio : public eng::AudioBackend {
public:
    explicit RecordingAudio(std::vector<std::string>* played) : inner_(eng::makeVirtualAudio()), played_(played) {}

    int play(const std::string& fullPath, bool loop, float volume) override {
        size_t at = fullPath.rfind("/sounds/");
        played_->push_back(at == std::string::npos ? fullPath : fullPath.substr(at + 1));
        return inner_->play(fullPath, loop, volume);
    }
    eng::AudioState state(int id) override { return inner_->state(id); }
    void setVolume(int id, float v) override { inner_->setVolume(id, v); }
    float volume(int id) override { return inner_->volume(id); }
    void setLoop(int id, bool loop) override { inner_->setLoop(id, loop); }
    bool isLoop(int id) override { return inner_->isLoop(id); }
    void stop(int id) override { inner_->stop(id); }
    void stopAll() override { inner_->stopAll(); }
    void pauseAll() override { inner_->pauseAll(); }
    void resumeAll() override { inner_->resumeAll(); }
    void update(float dt) override { inner_->update(dt); }
    void pause(int id) override { inner_->pause(id); }
    void resume(int id) override { inner_->resume(id); }

private:
    std::unique_ptr<eng::AudioBackend> inner_;
    std::vector<std::string>* played_;
};
