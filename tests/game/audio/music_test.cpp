/*
 * Checks a single sound object: how it is read from XML, and how its play and stop calls differ
 * for effects, looping effects, music and manual plays. The id in m_idAudio links the object to
 * the running sound, with -1 meaning none. Effects follow the sound switch and go on without a
 * controller, while music needs one to start.
 */
#include <pugixml.hpp>

#include "game/audio/audio_fixture.h"
#include "game/xml/xml_node.h"

using eng::AudioState;

TEST(MusicXml, ReadsTheSoundChild) {
    struct Case {
        const char* xml;
        bool loaded;
        const char* file;
        bool music, loop;
    } cases[] = {
        {"<Music><Sound file='sounds/coins.wav' music='yes' loop='1'/></Music>", true, "sounds/coins.wav", true, true},
        {"<Music><Sound file='sounds/hit.wav'/></Music>", true, "sounds/hit.wav", false, false},
        {"<Music><Sound file='a.wav' music='false' loop='no'/></Music>", true, "a.wav", false, false},
        {"<Music><Other file='a.wav'/></Music>", false, "keep", true, true},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        cXmlNode* node = new cXmlNode(doc.first_child());
        cMusic m;
        // These values differ from the defaults, so the failing case shows that a node without a
        // Sound child leaves the fields as they were.
        if (!c.loaded) m.m_file = "keep", m.m_music = m.m_loop = true;
        EXPECT_EQ(m.loadXML(node), c.loaded) << c.xml;
        EXPECT_EQ(m.m_file, c.file) << c.xml;
        EXPECT_EQ(m.m_music, c.music) << c.xml;
        EXPECT_EQ(m.m_loop, c.loop) << c.xml;
        EXPECT_EQ(m.m_idAudio, -1);
        node->release();
    }
}

using MusicTest = AudioFixture;

TEST_F(MusicTest, EffectsObeyTheSoundSwitch) {
    cMusicControl* control = newControl();
    cMusic once = sound(blip, false, false);
    once.Play();
    int first = once.m_idAudio;
    // The object keeps just the latest id, so the earlier play runs on without it.
    once.Play();  // effects overlap: each play is a new one
    EXPECT_NE(once.m_idAudio, first);
    EXPECT_EQ(state(first), AudioState::Playing);
    EXPECT_TRUE(once.isPlaying());

    control->setSoundMute();
    int kept = once.m_idAudio;
    once.Play();
    EXPECT_EQ(once.m_idAudio, kept);  // nothing started, the old id stays
    EXPECT_EQ(once.ManualPlay(false), -1);
}

TEST_F(MusicTest, LoopingEffectPlaysOnceUntilStopped) {
    newControl();
    cMusic loop = sound(blip, false, true);
    loop.Play();
    int id = loop.m_idAudio;
    loop.Play();
    EXPECT_EQ(loop.m_idAudio, id);
    // One second is four times the length of the 0.25 s file, so a sound still playing here has
    // really looped.
    frames(1.0f);
    EXPECT_EQ(state(id), AudioState::Playing);
    loop.Stop();
    // A looping effect ends at once on Stop, with no frame in between, where music would fade out
    // first.
    EXPECT_EQ(state(id), AudioState::Error);
    EXPECT_FALSE(loop.isPlaying());
    loop.Play();
    EXPECT_GT(loop.m_idAudio, id);
}

TEST_F(MusicTest, MusicStillListedIsNotRestarted) {
    cMusicControl* control = newControl();
    cMusic m = sound(trackA, true, true);
    m.Play();
    int id = m.m_idAudio;
    frames(0.5f);
    m.Play();
    EXPECT_EQ(m.m_idAudio, id);
    EXPECT_EQ(control->tracks().size(), 1u);
    // Half a second into the one-second fade the volume is 0.5. A restart would have put it back
    // to 0.
    EXPECT_FLOAT_EQ(volume(id), 0.5f);
}

TEST_F(MusicTest, ManualPlaysAreControlledByTheirIds) {
    newControl();
    cMusic m = sound(blip, false, false);
    int one = m.ManualPlay(false);
    int two = m.ManualPlay(true);
    EXPECT_TRUE(m.m_manual);
    EXPECT_TRUE(m.Manual_isPlaying(one));
    // A volume below zero is clamped to 0.
    m.Manual_setVolume(two, -0.5f);
    EXPECT_EQ(volume(two), 0.0f);
    frames(0.5f);
    EXPECT_FALSE(m.Manual_isPlaying(one));  // finished
    // Stopping a play that has already finished still reports true; the id -1 reports false.
    EXPECT_TRUE(m.ManualStop(one));
    EXPECT_EQ(m.m_idAudio, two);  // another id: the stored one stays
    EXPECT_TRUE(m.ManualStop(two));
    EXPECT_EQ(m.m_idAudio, -1);
    EXPECT_FALSE(m.Manual_isPlaying(two));
    EXPECT_FALSE(m.ManualStop(-1));
    EXPECT_FALSE(m.Manual_isPlaying(-1));
}

TEST_F(MusicTest, WithoutControllerEffectsPlayAndMusicWaits) {
    cMusic effect = sound(blip, false, false), music = sound(trackA, true, true);
    effect.Play();
    music.Play();
    EXPECT_EQ(state(effect.m_idAudio), AudioState::Playing);
    EXPECT_EQ(music.m_idAudio, -1);
    // Stop has to cope with having neither a controller nor a started track.
    music.Stop();
    cMusic missing = sound("no/such/sound.wav", false, false);
    missing.Play();
    EXPECT_EQ(missing.m_idAudio, -1);
}
