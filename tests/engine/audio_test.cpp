#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

#include "engine/audio.h"
#include "engine/audio_stream.h"
#include "engine/ogg.h"
#include "engine/wav.h"
#include "engine/wav_fixture.h"

using eng::AudioBackend;
using eng::AudioEngine;
using eng::AudioState;

namespace {

// Inserts a chunk at offset 12, right after the RIFF size and the WAVE tag, so it comes before fmt
// and moves every later offset. The RIFF size at offset 4 keeps its old value.
std::vector<uint8_t> withChunk(std::vector<uint8_t> wav, const char* id, std::vector<uint8_t> body) {
    std::vector<uint8_t> chunk(id, id + 4);
    wavfixture::put(chunk, uint32_t(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    // Chunks start on even offsets, but the length field leaves out the pad byte: a 3-byte body is
    // written as length 3 followed by 4 bytes.
    if (body.size() & 1) chunk.push_back(0);
    wav.insert(wav.begin() + 12, chunk.begin(), chunk.end());
    return wav;
}

// Overwrites four bytes in place, lowest byte first as WAV stores them. at() throws if the offset
// lies outside the file, so a wrong offset fails the test instead of corrupting memory.
void poke32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (8 * i));
}

}  // namespace

// Each bad file is the good one with a single field damaged, so a failure points at one check. The
// fixed offsets hold for a plain 44-byte header: 12 is the fmt id, 22 the channel count, 32 the
// block align, 40 the data length.
TEST(WavHeader, GoodAndBadFiles) {
    using wavfixture::silence;
    std::vector<uint8_t> good = silence(0.5);
    std::vector<uint8_t> claimsMore = good;
    poke32(claimsMore, 40, 1u << 30);  // data length far past the end of the file
    std::vector<uint8_t> noChannels = good;
    noChannels[22] = 0;
    std::vector<uint8_t> badAlign = good;
    badAlign[32] = 3;
    std::vector<uint8_t> huge = withChunk(good, "junk", {1, 2, 3});
    // Offset 16 is now the length of the junk chunk. In 32-bit arithmetic the next chunk would
    // start at 12 + 8 + 0xFFFFFFF0, which wraps round to 4, back inside the file.
    poke32(huge, 16, 0xFFFFFFF0u);  // a chunk that jumps past everything
    std::vector<uint8_t> dataFirst = silence(0.5);
    // Renames the fmt chunk, so the parser meets sample data before it knows any format.
    std::memcpy(dataFirst.data() + 12, "data", 4);
    std::vector<uint8_t> notRiff = good;
    notRiff[0] = 'X';
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        double seconds;
    } cases[] = {
        {"valid", good, true, 0.5},
        {"stereo 44.1 kHz", silence(0.25, 44100, 2), true, 0.25},
        {"odd-length chunk before fmt", withChunk(good, "LIST", {1, 2, 3}), true, 0.5},
        {"data longer than the file is cut to what is there", claimsMore, true, 0.5},
        {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 30), false, 0},
        {"no channels", noChannels, false, 0},
        {"block align disagrees", badAlign, false, 0},
        {"chunk length past the end", huge, false, 0},
        {"data before fmt", dataFirst, false, 0},
        {"not RIFF", notRiff, false, 0},
        {"empty", {}, false, 0},
    };
    for (const Case& c : cases) {
        eng::WavInfo info;
        std::string reason;
        // The empty case passes a size of 0 with a pointer that may be null, so the parser must
        // look at the size first.
        EXPECT_EQ(eng::parseWav(c.bytes.data(), c.bytes.size(), info, &reason), c.ok) << c.name;
        if (c.ok) {
            EXPECT_NEAR(info.seconds(), c.seconds, 1e-3) << c.name;
        } else {
            // A refusal has to say why; the text itself is left open.
            EXPECT_FALSE(reason.empty()) << c.name;
        }
    }
}

// A cut file may still parse, because missing samples only shorten the sound. What must hold at
// each length is that the reported data ends within the n bytes given.
TEST(WavHeader, EveryTruncationIsSafe) {
    std::vector<uint8_t> wav = withChunk(wavfixture::silence(0.01), "LIST", {9, 9, 9, 9, 9});
    for (size_t n = 0; n <= wav.size(); ++n) {
        std::vector<uint8_t> cut(wav.begin(), wav.begin() + n);  // own allocation, so overreads show
        eng::WavInfo info;
        if (eng::parseWav(cut.data(), cut.size(), info)) {
            EXPECT_LE(info.dataOffset + info.dataBytes, n);
        }
    }
}

namespace {

// One Ogg page holding one packet.
std::vector<uint8_t> oggPage(uint64_t granule, const std::vector<uint8_t>& packet) {
    // The capture pattern, then a zero version and zero flags. The sequence number and checksum
    // below stay zero too, so these pages only suit a reader that does not verify them.
    std::vector<uint8_t> p = {'O', 'g', 'g', 'S', 0, 0};
    wavfixture::put(p, uint32_t(granule), 4);
    wavfixture::put(p, uint32_t(granule >> 32), 4);
    wavfixture::put(p, 77, 4);  // serial
    wavfixture::put(p, 0, 4);
    wavfixture::put(p, 0, 4);
    p.push_back(1);
    // One length byte describes the whole packet, so it must stay under 255 bytes; 255 would mean
    // that the packet goes on. The packets here have 30 and 40.
    p.push_back(uint8_t(packet.size()));
    p.insert(p.end(), packet.begin(), packet.end());
    return p;
}

// Three pages: the identification header, a page at half a second and the last page. The sample
// rate lands at offset 12 of the header packet, after the type, the name, four version bytes and
// the channel count.
std::vector<uint8_t> vorbisStream(uint32_t rate, uint64_t lastGranule) {
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    wavfixture::put(id, rate, 4);
    id.resize(30, 0);
    std::vector<uint8_t> s = oggPage(0, id);
    std::vector<uint8_t> middle = oggPage(rate / 2, std::vector<uint8_t>(40, 5));
    std::vector<uint8_t> last = oggPage(lastGranule, std::vector<uint8_t>(40, 6));
    s.insert(s.end(), middle.begin(), middle.end());
    s.insert(s.end(), last.begin(), last.end());
    return s;
}

}  // namespace

// The length is the last page's granule over the rate, 44100 / 22050 = 2 s. Stopping at the middle
// page would give 11025 / 22050 = 0.5 s. A negative result means no length was found.
TEST(OggLength, FromTheLastPage) {
    std::vector<uint8_t> ogg = vorbisStream(22050, 44100);
    EXPECT_NEAR(eng::oggSeconds(ogg.data(), ogg.size()), 2.0, 1e-9);
    const char text[] = "not an ogg stream at all";
    EXPECT_LT(eng::oggSeconds(reinterpret_cast<const uint8_t*>(text), sizeof text), 0);
    for (size_t n = 0; n <= ogg.size(); ++n) {
        std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + n);
        // Only an upper bound: a cut stream may yield the middle page's time or a failure, but not
        // more than the whole.
        EXPECT_LE(eng::oggSeconds(cut.data(), cut.size()), 2.0);
    }
}

namespace {

// Every float the stream gives, a mixing period at a time, until it says it has finished or
// `frames` stereo frames have come.
std::vector<float> drain(eng::WavStream& s, size_t frames) {
    std::vector<float> out;
    const int period = 1000;
    while (!s.finished() && out.size() < frames * 2) {
        std::vector<float> part(period * 2);
        s.fill(reinterpret_cast<uint8_t*>(part.data()), int(part.size() * sizeof(float)));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

size_t soundingFrames(const std::vector<float>& s) {
    size_t last = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != 0) last = i / 2 + 1;
    return last;
}

}  // namespace

// The stream gives the file's samples as the mixer's floats, silence after the end of a one-shot,
// a seamless loop, and a loop switched off ends with the pass it is in.
TEST(WavStream, ConvertsLoopsAndEnds) {
    const size_t frames = 8820;  // 0.2 s
    std::vector<uint8_t> wav = wavfixture::tone(0.2, 441, 0.5);
    std::string path = wavfixture::write("stream.wav", wav);
    auto sample = [&](size_t i) { return float(int16_t(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8))) / 32768.f; };

    auto once = eng::WavStream::open(path, 44100, AUDIO_F32SYS, 2);
    ASSERT_TRUE(once);
    EXPECT_NEAR(once->seconds(), 0.2, 1e-6);
    std::vector<float> out = drain(*once, 10 * frames);
    EXPECT_TRUE(once->finished());
    ASSERT_GE(out.size(), frames * 2);
    for (size_t i = 0; i < frames * 2; ++i) ASSERT_FLOAT_EQ(out[i], sample(i)) << i;
    for (size_t i = frames * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0.f) << i;

    auto loop = eng::WavStream::open(path, 44100, AUDIO_F32SYS, 2);
    loop->setLoop(true);
    out = drain(*loop, frames * 3 / 2);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], sample(i % (frames * 2))) << i;
    loop->setLoop(false);  // in the second pass
    std::vector<float> rest = drain(*loop, 10 * frames);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_TRUE(loop->finished());
    EXPECT_EQ(soundingFrames(out), 2 * frames);

    // Formats the stream does not convert are left to the whole-file loader.
    std::vector<uint8_t> wide = wav;
    wide[32] = 6;  // 24-bit stereo frames
    wide[34] = 24;
    EXPECT_FALSE(eng::WavStream::open(wavfixture::write("wide.wav", wide), 44100, AUDIO_F32SYS, 2));
    EXPECT_FALSE(eng::WavStream::open(wavfixture::write("text.wav", {'h', 'i'}), 44100, AUDIO_F32SYS, 2));
}

// Gives each test a fresh virtual backend and a half-second file. The backend is static state of
// AudioEngine, so TearDown takes it away again before another suite runs.
class VirtualAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::setBackend(eng::makeVirtualAudio());
        half = wavfixture::write("half.wav", wavfixture::silence(0.5));
    }
    void TearDown() override { AudioEngine::setBackend(nullptr); }
    std::string half;
};

TEST_F(VirtualAudioTest, SoundFinishesAfterItsDuration) {
    int id = AudioEngine::play(half);
    ASSERT_GT(id, 0);
    EXPECT_EQ(AudioEngine::state(id), AudioState::Playing);
    AudioEngine::update(0.3f);
    EXPECT_EQ(AudioEngine::state(id), AudioState::Playing);
    // 0.3 + 0.25 = 0.55 s passes the 0.5 s of the file. The margin keeps the test clear of float
    // rounding at the exact end.
    AudioEngine::update(0.25f);
    EXPECT_EQ(AudioEngine::state(id), AudioState::Error);
    EXPECT_EQ(AudioEngine::volume(id), 0.0f);
}

// Long sounds are measured from their headers; the length must come out as from the whole file,
// also when the samples begin far into it or the file is shorter than its data chunk says.
TEST_F(VirtualAudioTest, LongFilesLastAsLongAsTheirSamples) {
    std::vector<uint8_t> plain = wavfixture::silence(3, 44100, 2);
    std::vector<uint8_t> late = withChunk(plain, "LIST", std::vector<uint8_t>(200000, 0));  // headers far in
    std::vector<uint8_t> cut(plain.begin(), plain.end() - 44100 * 4);
    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
        float seconds;
    } cases[] = {{"plain.wav", plain, 3}, {"late.wav", late, 3}, {"cut.wav", cut, 2}};
    for (const Case& c : cases) {
        int id = AudioEngine::play(wavfixture::write(c.name, c.bytes));
        AudioEngine::update(c.seconds - 0.05f);
        EXPECT_EQ(AudioEngine::state(id), AudioState::Playing) << c.name;
        AudioEngine::update(0.1f);
        EXPECT_EQ(AudioEngine::state(id), AudioState::Error) << c.name;
    }
}

TEST_F(VirtualAudioTest, LoopKeepsPlayingUntilLoopingIsSwitchedOff) {
    int id = AudioEngine::play(half, true, 0.5f);
    // Three seconds in all, six passes of the file.
    for (int i = 0; i < 30; ++i) AudioEngine::update(0.1f);
    EXPECT_EQ(AudioEngine::state(id), AudioState::Playing);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    EXPECT_FLOAT_EQ(AudioEngine::volume(id), 0.5f);
    AudioEngine::setLoop(id, false);
    // Wherever the current pass stands, at most 0.5 s of it is left, so this one step must end it.
    AudioEngine::update(0.5f);
    EXPECT_EQ(AudioEngine::state(id), AudioState::Error);
}

// A sound's own pause and the global one are kept apart: resumeAll lifts only the second. The five
// seconds spent paused must not count towards either sound.
TEST_F(VirtualAudioTest, PausingFreezesTime) {
    int byId = AudioEngine::play(half);
    int other = AudioEngine::play(half);
    AudioEngine::pause(byId);
    AudioEngine::pauseAll();
    AudioEngine::update(5.0f);
    EXPECT_EQ(AudioEngine::state(byId), AudioState::Paused);
    EXPECT_EQ(AudioEngine::state(other), AudioState::Paused);
    // Coming back from the background does not wake a sound paused on its own.
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::state(byId), AudioState::Paused);
    EXPECT_EQ(AudioEngine::state(other), AudioState::Playing);
    AudioEngine::resume(byId);
    // No time passes between the two resumes, so both sounds are at 0.45 s here and at 0.55 s
    // after the next step.
    AudioEngine::update(0.45f);
    EXPECT_EQ(AudioEngine::state(byId), AudioState::Playing);
    AudioEngine::update(0.1f);
    EXPECT_EQ(AudioEngine::state(byId), AudioState::Error);
    EXPECT_EQ(AudioEngine::state(other), AudioState::Error);
}

// An old id must not come to name a newer sound, even across a change of backend. Five ids from
// the first backend and one from the second make six different values in the set.
TEST_F(VirtualAudioTest, IdsAreNeverReused) {
    std::set<int> ids;
    for (int i = 0; i < 5; ++i) {
        int id = AudioEngine::play(half);
        AudioEngine::stop(id);
        EXPECT_EQ(AudioEngine::state(id), AudioState::Error);
        ids.insert(id);
    }
    AudioEngine::setBackend(eng::makeVirtualAudio());  // a new backend continues the count
    ids.insert(AudioEngine::play(half));
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_GT(*ids.begin(), 0);
}

// A missing file, an empty path and a damaged WAV are refused at play, while a file of unknown
// format still gets an id and a life of one second.
TEST_F(VirtualAudioTest, FilesThatCannotPlay) {
    std::vector<uint8_t> broken = wavfixture::silence(0.5);
    broken[22] = 0;  // no channels
    std::string corrupt = wavfixture::write("corrupt.wav", broken);
    std::string text = wavfixture::write("notes.txt", {'h', 'i'});
    EXPECT_EQ(AudioEngine::play("no/such/sound.wav"), AudioEngine::kInvalidId);
    EXPECT_EQ(AudioEngine::play(""), AudioEngine::kInvalidId);
    EXPECT_EQ(AudioEngine::play(corrupt), AudioEngine::kInvalidId);
    // Calls on an invalid id are harmless.
    AudioEngine::setVolume(-1, 1);
    AudioEngine::stop(-1);
    AudioEngine::pause(-1);
    EXPECT_EQ(AudioEngine::state(-1), AudioState::Error);
    // A format the engine cannot measure is taken to last one second.
    int id = AudioEngine::play(text);
    AudioEngine::update(0.9f);
    EXPECT_EQ(AudioEngine::state(id), AudioState::Playing);
    AudioEngine::update(0.2f);
    EXPECT_EQ(AudioEngine::state(id), AudioState::Error);
}

// Volumes are held to 0..1 both when a sound starts and when it is changed later.
TEST_F(VirtualAudioTest, VolumeIsClamped) {
    int id = AudioEngine::play(half, false, 3.0f);
    EXPECT_FLOAT_EQ(AudioEngine::volume(id), 1.0f);
    AudioEngine::setVolume(id, -2.0f);
    EXPECT_FLOAT_EQ(AudioEngine::volume(id), 0.0f);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::state(id), AudioState::Error);
}

// Sounds asked for before the device opens carry their loop, volume, pause and id over to it, and
// their time starts when it opens.
TEST_F(VirtualAudioTest, SoundsAskedBeforeTheDeviceStartOnIt) {
    auto held = eng::makeLateAudio();
    eng::LateAudio* late = held.get();
    AudioEngine::setBackend(std::move(held));
    std::vector<uint8_t> broken = wavfixture::silence(0.5);
    broken[22] = 0;
    int music = AudioEngine::play(half, true, 0.0f);
    int muted = AudioEngine::play(half);
    int stopped = AudioEngine::play(half);
    int unplayable = AudioEngine::play(wavfixture::write("late-corrupt.wav", broken));
    AudioEngine::setVolume(music, 0.4f);  // a fade in under way
    AudioEngine::pause(muted);
    AudioEngine::stop(stopped);
    AudioEngine::update(2.0f);
    EXPECT_EQ(AudioEngine::state(music), AudioState::Playing);
    EXPECT_EQ(AudioEngine::state(muted), AudioState::Paused);
    EXPECT_EQ(AudioEngine::state(stopped), AudioState::Error);

    late->open(eng::makeVirtualAudio());
    EXPECT_EQ(AudioEngine::state(music), AudioState::Playing);
    EXPECT_TRUE(AudioEngine::isLoop(music));
    EXPECT_FLOAT_EQ(AudioEngine::volume(music), 0.4f);
    EXPECT_EQ(AudioEngine::state(muted), AudioState::Paused);
    EXPECT_EQ(AudioEngine::state(stopped), AudioState::Error);
    EXPECT_EQ(AudioEngine::state(unplayable), AudioState::Error);
    AudioEngine::resume(muted);
    AudioEngine::update(0.45f);
    EXPECT_EQ(AudioEngine::state(muted), AudioState::Playing);
    AudioEngine::setLoop(music, false);
    AudioEngine::update(0.1f);
    EXPECT_EQ(AudioEngine::state(muted), AudioState::Error);
    EXPECT_EQ(AudioEngine::state(music), AudioState::Error);
    // Sounds after the opening go straight to the device.
    int after = AudioEngine::play(half);
    EXPECT_EQ(AudioEngine::state(after), AudioState::Playing);
    EXPECT_GT(after, unplayable);
}

// The app went to the background before the device opened: its sounds wait held on the device.
TEST_F(VirtualAudioTest, BackgroundHoldCarriesOverTheOpening) {
    auto held = eng::makeLateAudio();
    eng::LateAudio* late = held.get();
    AudioEngine::setBackend(std::move(held));
    int id = AudioEngine::play(half);
    AudioEngine::pauseAll();
    late->open(eng::makeVirtualAudio());
    AudioEngine::update(1.0f);
    EXPECT_EQ(AudioEngine::state(id), AudioState::Paused);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::state(id), AudioState::Playing);
}

// SDL's dummy driver mixes in real time without a sound card, so the real backend runs here.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before the backend is made, because SDL picks its driver when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = eng::makeMixerAudio();
        // Skipping in SetUp also keeps the test body from running, so the tests can use mixer
        // without a null check.
        if (!mixer) GTEST_SKIP() << "no audio driver";
        short_ = wavfixture::write("short.wav", wavfixture::silence(0.1, 44100, 2));
    }
    // Waits (real time) until the sound is gone; false if it is still there after `limit` s.
    bool endsWithin(int id, double limit) {
        // The limit counts the 10 ms sleeps alone, so the real wait can run somewhat longer.
        for (double t = 0; t < limit; t += 0.01) {
            mixer->update(0.01f);
            if (mixer->state(id) == AudioState::Error) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::unique_ptr<AudioBackend> mixer;
    std::string short_;
};

// Both ways a sound reaches the device, loaded whole and read as it plays, live as long as the
// sound and loop until looping is switched off.
TEST_F(MixerAudioTest, PlaysFinishesAndLoops) {
    for (double streamFrom : {eng::kStreamFromSeconds, 0.0}) {
        SCOPED_TRACE(streamFrom);
        mixer.reset();
        mixer = eng::makeMixerAudio(streamFrom);
        ASSERT_TRUE(mixer);
        int once = mixer->play(short_, false, 1);
        int loop = mixer->play(short_, true, 0.25f);
        ASSERT_GT(once, 0);
        ASSERT_GT(loop, once);
        EXPECT_EQ(mixer->state(once), AudioState::Playing);
        EXPECT_FLOAT_EQ(mixer->volume(loop), 0.25f);
        EXPECT_TRUE(endsWithin(once, 3));
        EXPECT_EQ(mixer->state(loop), AudioState::Playing);
        mixer->setLoop(loop, false);  // the current pass ends, then the sound does
        EXPECT_TRUE(endsWithin(loop, 3));
        EXPECT_EQ(mixer->play(short_ + ".missing", false, 1), AudioEngine::kInvalidId);
    }
}

TEST_F(MixerAudioTest, PauseHoldsAndChannelsGrow) {
    std::set<int> ids;
    // Looping keeps all 40 sounds alive together; a 0.1 s sound played once could end and free its
    // channel for a later one.
    for (int i = 0; i < 40; ++i) ids.insert(mixer->play(short_, true, 1));  // more than the first channels
    EXPECT_EQ(ids.size(), 40u);
    // Needed beside the size check: a single failed play would add kInvalidId as one more distinct
    // value and still make 40.
    EXPECT_EQ(ids.count(AudioEngine::kInvalidId), 0u);
    int id = *ids.begin();
    mixer->pause(id);
    mixer->pauseAll();
    mixer->resumeAll();
    EXPECT_EQ(mixer->state(id), AudioState::Paused);
    // The highest id stands for the sounds that were not paused on their own.
    EXPECT_EQ(mixer->state(*ids.rbegin()), AudioState::Playing);
    mixer->resume(id);
    EXPECT_EQ(mixer->state(id), AudioState::Playing);
    mixer->stop(id);
    EXPECT_EQ(mixer->state(id), AudioState::Error);
    mixer->stopAll();
    EXPECT_EQ(mixer->state(*ids.rbegin()), AudioState::Error);
}
