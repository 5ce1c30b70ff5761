// The game's audio backend: SDL2_mixer channels. Each play takes a free channel (the pool grows
// when all are busy); the id maps to that channel until the sound finishes, which is noticed by
// polling the channel, never by the mixer's callback (that runs on the audio thread).
// The mix is summed in floating point, which holds sums past full scale, and a limiter on the
// summed mix brings them under the ceiling before the device turns them into its own format.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_stream.h"
#include "engine/limiter.h"
#include "engine/mixer_library.h"

namespace eng {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 512;

float clampVolume(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
int mixVolume(float v) { return int(std::lround(clampVolume(v) * MIX_MAX_VOLUME)); }

struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    std::unique_ptr<WavStream> stream;  // a long sound: the chunk is silence the stream writes over
    double duration = 0;                // seconds of one pass
    double played = 0;                  // seconds heard so far, on the frame clock
    bool loop = false;                  // what the caller wants
    bool mixLoops = false;              // what the channel was started with
    float volume = 1;
    bool paused = false;  // by pause(id)
    bool held = false;    // by pauseAll
};

class MixerAudio : public AudioBackend {
public:
    MixerAudio(const MixerLibrary& mix, double streamFrom) : mix_(mix), streamFrom_(streamFrom) {
        mix_.querySpec(&rate_, &format_, &channels_);
        owner_.assign(mix_.allocateChannels(kFirstChannels), 0);
        if (format_ == AUDIO_F32SYS) {
            limiter_ = std::make_unique<Limiter>(rate_, channels_, kMixCeiling);
            mix_.setPostMix(limitMix, limiter_.get());
        }
    }

    ~MixerAudio() override {
        mix_.setPostMix(nullptr, nullptr);
        mix_.haltChannel(-1);
        voices_.clear();
        for (auto& [path, chunk] : chunks_)
            if (chunk) mix_.freeChunk(chunk);
        if (silence_) mix_.freeChunk(silence_);
        mix_.closeAudio();
        mix_.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int play(const std::string& fullPath, bool loop, float volume) override {
        std::unique_ptr<WavStream> stream = longSound(fullPath);
        Mix_Chunk* chunk = stream ? silence() : load(fullPath);
        if (!chunk) return AudioEngine::kInvalidId;
        int channel = freeChannel();
        if (channel < 0) return AudioEngine::kInvalidId;
        mix_.volume(channel, mixVolume(volume));
        if (stream) {
            // Registered before the channel starts, so its first mix is already the sound's own.
            stream->setLoop(loop);
            mix_.unregisterAllEffects(channel);
            if (!mix_.registerEffect(channel, fillFromStream, nullptr, stream.get())) return AudioEngine::kInvalidId;
        }
        if (mix_.playChannelTimed(channel, chunk, loop || stream ? -1 : 0, -1) < 0) {
            mix_.unregisterAllEffects(channel);  // the stream it would write from goes now
            return AudioEngine::kInvalidId;
        }
        int id = nextAudioId();
        Voice& v = voices_[id];
        v.channel = channel;
        v.chunk = chunk;
        v.duration = stream ? stream->seconds() : seconds(chunk);
        v.stream = std::move(stream);
        v.loop = v.mixLoops = loop;
        v.volume = clampVolume(volume);
        owner_[channel] = id;
        return id;
    }

    AudioState state(int id) override {
        Voice* v = live(id);
        if (!v) return AudioState::Error;
        return v->paused || v->held ? AudioState::Paused : AudioState::Playing;
    }

    void setVolume(int id, float volume) override {
        if (Voice* v = live(id)) {
            v->volume = clampVolume(volume);
            mix_.volume(v->channel, mixVolume(volume));
        }
    }
    float volume(int id) override {
        Voice* v = live(id);
        return v ? v->volume : 0;
    }

    // A channel's loop count is fixed when it starts. Switching looping off lets the current pass
    // end (the channel expires when the pass would); switching it on for a one-shot restarts the
    // sound as a loop when the pass ends.
    void setLoop(int id, bool loop) override {
        Voice* v = live(id);
        if (!v || v->loop == loop) return;
        v->loop = loop;
        if (v->stream) {
            v->stream->setLoop(loop);
            return;
        }
        if (!v->mixLoops) return;
        if (loop) {
            mix_.expireChannel(v->channel, -1);
        } else {
            double left = v->duration > 0 ? v->duration - std::fmod(v->played, v->duration) : 0;
            mix_.expireChannel(v->channel, std::max(1, int(left * 1000)));
        }
    }
    bool isLoop(int id) override {
        Voice* v = live(id);
        return v && v->loop;
    }

    void stop(int id) override {
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        mix_.haltChannel(it->second.channel);
        release(it);
    }
    void stopAll() override {
        mix_.haltChannel(-1);
        voices_.clear();
        owner_.assign(owner_.size(), 0);
    }

    void pauseAll() override {
        for (auto& [id, v] : voices_) {
            v.held = true;
            mix_.pause(v.channel);
        }
    }
    void resumeAll() override {
        for (auto& [id, v] : voices_) {
            v.held = false;
            if (!v.paused) mix_.resume(v.channel);
        }
    }
    void pause(int id) override {
        if (Voice* v = live(id)) {
            v->paused = true;
            mix_.pause(v->channel);
        }
    }
    void resume(int id) override {
        if (Voice* v = live(id)) {
            v->paused = false;
            if (!v->held) mix_.resume(v->channel);
        }
    }

    void update(float dt) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            auto next = std::next(it);
            Voice& v = it->second;
            if (!v.paused && !v.held && dt > 0) v.played += dt;
            reap(it);
            it = next;
        }
    }

private:
    using VoiceIt = std::map<int, Voice>::iterator;

    // The voice of a sound still sounding (or paused), after forgetting it if its channel ended.
    Voice* live(int id) {
        auto it = voices_.find(id);
        if (it == voices_.end()) return nullptr;
        return reap(it) ? &it->second : nullptr;
    }

    // True while the voice lives. A one-shot that was switched to looping starts over as a loop.
    bool reap(VoiceIt it) {
        Voice& v = it->second;
        if (v.stream && v.stream->finished()) mix_.haltChannel(v.channel);
        if (mix_.playing(v.channel)) return true;
        if (v.loop && !v.stream && mix_.playChannelTimed(v.channel, v.chunk, -1, -1) >= 0) {
            v.mixLoops = true;
            v.played = 0;
            if (v.paused || v.held) mix_.pause(v.channel);
            return true;
        }
        release(it);
        return false;
    }

    void release(VoiceIt it) {
        int channel = it->second.channel;
        if (channel >= 0 && channel < int(owner_.size()) && owner_[channel] == it->first) owner_[channel] = 0;
        voices_.erase(it);
    }

    int freeChannel() {
        for (int c = 0; c < int(owner_.size()); ++c) {
            if (owner_[c] == 0) return c;
            auto it = voices_.find(owner_[c]);
            if (it == voices_.end() || !reap(it)) return c;
        }
        if (int(owner_.size()) >= kMaxChannels) return -1;
        int first = int(owner_.size());
        owner_.resize(mix_.allocateChannels(std::min(kMaxChannels, first * 2)), 0);
        return first < int(owner_.size()) ? first : -1;
    }

    Mix_Chunk* load(const std::string& path) {
        auto it = chunks_.find(path);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = mix_.loadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!chunk) std::fprintf(stderr, "audio: %s: %s\n", path.c_str(), SDL_GetError());
        chunks_[path] = chunk;  // a file that failed once is not read again
        return chunk;
    }

    // Sounds longer than streamFrom_ seconds are read as they play; shorter ones are loaded whole
    // once and shared by every play. A WAV the stream cannot read is loaded whole too.
    std::unique_ptr<WavStream> longSound(const std::string& path) {
        if (chunks_.count(path)) return nullptr;
        std::unique_ptr<WavStream> stream = WavStream::open(path, rate_, format_, channels_);
        if (stream && stream->seconds() > streamFrom_) return stream;
        return nullptr;
    }

    // One mixing period of silence, played looping on a stream's channel.
    Mix_Chunk* silence() {
        if (!silence_) {
            int bytes = (SDL_AUDIO_BITSIZE(format_) / 8) * channels_ * 1024;
            silenceBytes_.assign(size_t(bytes), format_ == AUDIO_U8 ? 0x80 : 0);
            silence_ = mix_.quickLoadRaw(silenceBytes_.data(), Uint32(bytes));
        }
        return silence_;
    }

    // On the audio thread, before the channel's volume is applied.
    static void fillFromStream(int, void* stream, int bytes, void* wav) {
        static_cast<WavStream*>(wav)->fill(static_cast<Uint8*>(stream), bytes);
    }

    double seconds(const Mix_Chunk* chunk) const {
        int bytesPerFrame = (SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
        return bytesPerFrame > 0 && rate_ > 0 ? double(chunk->alen) / bytesPerFrame / rate_ : 0;
    }

    // On the audio thread, over the whole mix, music included.
    static void limitMix(void* limiter, Uint8* stream, int bytes) {
        auto* l = static_cast<Limiter*>(limiter);
        l->process(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)) / l->channels());
    }

    const MixerLibrary& mix_;
    std::unique_ptr<Limiter> limiter_;
    int rate_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    std::map<int, Voice> voices_;
    std::vector<int> owner_;  // channel -> id of its sound, 0 when free
    std::map<std::string, Mix_Chunk*> chunks_;
    double streamFrom_;
    Mix_Chunk* silence_ = nullptr;
    std::vector<Uint8> silenceBytes_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudio(double streamFrom) {
    const MixerLibrary* library = mixerLibrary();
    if (!library) return nullptr;
    // SDL counts subsystem starts, so this pairs with the quit in the backend's destructor.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    library->init(MIX_INIT_OGG);
    if (library->openAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        // The audio subsystem stays started: quitting it joins SDL's device-watching thread,
        // which can sleep for a tenth of a second, and on a machine without sound that stall
        // came before the first frame. SDL_Quit at the end of the program stops it.
        library->quit();
        return nullptr;
    }
    return std::make_unique<MixerAudio>(*library, streamFrom);
}

}  // namespace eng
