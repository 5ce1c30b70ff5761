/*
 * Forwards static calls to one process-wide backend kept in a function-local static. Sound calls
 * go through backend(), which fills the slot when it is empty, so no set-up call has to come
 * first. File names are resolved to a full path before the backend sees them.
 */
#include "engine/audio.h"

#include "engine/files.h"

namespace eng {

namespace {

std::unique_ptr<AudioBackend>& slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

}  // namespace

int nextAudioId() {
    static int last = 0;
    return ++last;
}

// Replacing a backend destroys the previous one; passing null empties the slot, so the next use
// installs the virtual one.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) { slot() = std::move(b); }

std::unique_ptr<AudioBackend> AudioEngine::takeBackend() { return std::move(slot()); }

AudioBackend* AudioEngine::backend() {
    if (!slot()) slot() = makeVirtualAudio();
    return slot().get();
}

int AudioEngine::play(const std::string& file, bool loop, float volume) {
    if (file.empty()) return kInvalidId;
    std::string full = FileUtils::instance().fullPathForFilename(file);
    if (full.empty()) return kInvalidId;
    return backend()->play(full, loop, volume);
}

// Negative ids, such as kInvalidId, are answered here without creating a backend.
AudioState AudioEngine::state(int id) { return id < 0 ? AudioState::Error : backend()->state(id); }
void AudioEngine::setVolume(int id, float v) { backend()->setVolume(id, v); }
float AudioEngine::volume(int id) { return backend()->volume(id); }
void AudioEngine::setLoop(int id, bool loop) { backend()->setLoop(id, loop); }
bool AudioEngine::isLoop(int id) { return backend()->isLoop(id); }
void AudioEngine::stop(int id) { backend()->stop(id); }
void AudioEngine::stopAll() { backend()->stopAll(); }
void AudioEngine::pauseAll() { backend()->pauseAll(); }
void AudioEngine::resumeAll() { backend()->resumeAll(); }
void AudioEngine::pause(int id) { backend()->pause(id); }
void AudioEngine::resume(int id) { backend()->resume(id); }
void AudioEngine::update(float dt) { backend()->update(dt); }

}  // namespace eng
