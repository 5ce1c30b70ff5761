/*
 * Checks how music tracks fade in, cross-fade, pause and stop when a controller is driven frame by
 * frame. A cMusic asks for play or stop, the newest controller keeps the list of tracks, and the
 * frames move their volumes. The tests read the result from that list and from the audio backend
 * by id. A fade lasts one second, so the volume during a fade-in equals the seconds elapsed, and
 * waits a little over a second let a fade finish and its bookkeeping follow.
 */
#include "game/audio/audio_fixture.h"

using eng::AudioState;

using MusicControlTest = AudioFixture;

TEST_F(MusicControlTest, NewTrackCrossFadesWithTheOldOne) {
    cMusicControl* control = newControl();
    cMusic a = sound(trackA, true, true), b = sound(trackB, true, true);
    a.Play();
    EXPECT_EQ(volume(a.m_idAudio), 0.0f);
    frames(0.5f);
    EXPECT_FLOAT_EQ(volume(a.m_idAudio), 0.5f);
    frames(0.625f);
    ASSERT_EQ(control->tracks().size(), 1u);
    EXPECT_EQ(control->tracks()[0].state, 1);
    EXPECT_FLOAT_EQ(volume(a.m_idAudio), 1.0f);

    // Starting b turns a's fade around in the same call: after k frames of 1/8 s the volumes are 1
    // - k/8 and k/8, so at k = 2 they are 0.75 and 0.25.
    b.Play();
    for (int k = 1; k < 8; ++k) {
        frames(0.125f);
        EXPECT_FLOAT_EQ(volume(a.m_idAudio), 1 - k / 8.0f) << k;
        EXPECT_FLOAT_EQ(volume(b.m_idAudio), k / 8.0f) << k;
    }
    frames(0.25f);
    EXPECT_EQ(state(a.m_idAudio), AudioState::Error);  // stopped once faded out
    ASSERT_EQ(control->tracks().size(), 1u);
    EXPECT_EQ(control->tracks()[0].id, b.m_idAudio);
    frames(0.25f);
    EXPECT_FLOAT_EQ(volume(b.m_idAudio), 1.0f);
}

TEST_F(MusicControlTest, SameTrackTwiceAndFailedPlaysChangeNothing) {
    cMusicControl* control = newControl();
    cMusic a = sound(trackA, true, true);
    a.Play();
    frames(1.25f);
    // The track is past its fade-in, in state 1, so a restart or a second entry would show up in
    // the list. The id -1 is what a failed play leaves behind.
    control->PlayMusic(a.m_idAudio);
    control->PlayMusic(-1);
    ASSERT_EQ(control->tracks().size(), 1u);
    EXPECT_EQ(control->tracks()[0].state, 1);
    // A missing music file neither fades out the music that plays nor blocks later music.
    cMusic missing = sound("no/such/music.wav", true, true);
    missing.Play();
    EXPECT_EQ(missing.m_idAudio, -1);
    ASSERT_EQ(control->tracks().size(), 1u);
    EXPECT_FALSE(control->isPlaying(-1));
}

TEST_F(MusicControlTest, StoppingFadesAllMusicOut) {
    cMusicControl* control = newControl();
    cMusic a = sound(trackA, true, true), b = sound(trackB, true, true);
    a.Play();
    frames(0.5f);
    b.Play();
    // Stop sets the stored id to -1 at once while the sound still fades, so the ids are copied
    // first to follow both tracks.
    int first = a.m_idAudio, second = b.m_idAudio;
    b.Stop();
    EXPECT_EQ(b.m_idAudio, -1);
    // Each fades out from where its fade-in stood, never jumping up first.
    frames(0.5f);
    // The first track stood at 0.5 when b replaced it, and half a second of fading out halves that
    // to 0.25. The second had no frame to rise from 0.
    EXPECT_FLOAT_EQ(volume(first), 0.25f);
    EXPECT_FLOAT_EQ(volume(second), 0.0f);
    frames(0.625f);
    EXPECT_TRUE(control->tracks().empty());
    EXPECT_EQ(state(first), AudioState::Error);
    EXPECT_EQ(state(second), AudioState::Error);
}

TEST_F(MusicControlTest, MutingDuringFadeInPausesAtTheCurrentVolume) {
    struct Case {
        float muted;  // seconds spent muted, from 0.25 s into the fade-in
        float afterUnmute;
    } cases[] = {
        {0.25f, 0.5f},  // the fade continues from the elapsed time
        {1.0f, 1.0f},   // the fade ended while paused: full volume, not stuck where it paused
    };
    for (const Case& c : cases) {
        cMusicControl* control = newControl();
        cMusic a = sound(trackA, true, true);
        a.Play();
        frames(0.25f);
        // The call toggles and returns the new state, true meaning muted. The fade's clock keeps
        // running while the track is paused: 0.25 s plus 0.25 s muted gives volume 0.5, and 0.25 s
        // plus 1 s is past the end and gives 1.
        EXPECT_TRUE(control->setMusicMute());
        EXPECT_FALSE(control->isMusicPlayEnable());
        frames(c.muted);
        EXPECT_EQ(state(a.m_idAudio), AudioState::Paused);
        EXPECT_FLOAT_EQ(volume(a.m_idAudio), 0.25f);
        EXPECT_FALSE(control->setMusicMute());
        EXPECT_EQ(state(a.m_idAudio), AudioState::Playing);
        EXPECT_FLOAT_EQ(volume(a.m_idAudio), c.afterUnmute) << c.muted;
        frames(1.0f);
        EXPECT_FLOAT_EQ(volume(a.m_idAudio), 1.0f);
        a.Stop();
        frames(1.25f);
    }
}

TEST_F(MusicControlTest, PausedTrackThatFadesOutIsDroppedAndStopped) {
    cMusicControl* control = newControl();
    cMusic a = sound(trackA, true, true);
    a.Play();
    int id = a.m_idAudio;
    frames(1.25f);
    control->setMusicMute();
    // The fade-out has to run to its end on a paused track too, otherwise the entry would stay
    // listed and unmuting could resume it.
    a.Stop();
    frames(1.25f);
    EXPECT_TRUE(control->tracks().empty());
    EXPECT_EQ(state(id), AudioState::Error);
    control->setMusicMute();
    EXPECT_EQ(state(id), AudioState::Error);  // unmuting brings nothing back
}

// The profile's two switches as the controller sees them through its seam.
struct SavedSwitches {
    bool music = true, sound = true;
    int saves = 0;
    // The order is music getter, sound getter, music setter, sound setter. The functions capture
    // this, so they work on this very object and are good only while it lives.
    sSoundSwitches connect() {
        return {[this] { return music; }, [this] { return sound; }, [this](bool on) { music = on, ++saves; },
                [this](bool on) { sound = on, ++saves; }};
    }
};

TEST_F(MusicControlTest, SwitchesComeFromAndGoToTheProfile) {
    SavedSwitches saved;
    saved.music = false;
    cMusicControl::connectSwitches(saved.connect());
    cMusicControl* control = newControl();
    EXPECT_FALSE(control->isMusicPlayEnable());
    EXPECT_TRUE(control->isSoundPlayEnable());

    cMusic a = sound(trackA, true, true);
    a.Play();
    EXPECT_TRUE(control->tracks().empty());  // music off at launch: nothing starts
    EXPECT_FALSE(control->setMusicMute());
    EXPECT_TRUE(saved.music);
    EXPECT_TRUE(control->tracks().empty());  // and unmuting starts nothing by itself
    a.Play();
    EXPECT_EQ(control->tracks().size(), 1u);

    EXPECT_TRUE(control->setSoundMute());
    EXPECT_FALSE(saved.sound);
    // One save came from the music toggle and one from the sound toggle, so reading the switches
    // or playing writes nothing.
    EXPECT_EQ(saved.saves, 2);
    cMusic effect = sound(blip, false, false);
    effect.Play();
    EXPECT_EQ(effect.m_idAudio, -1);
}

TEST_F(MusicControlTest, SecondControllerTakesEveryRequest) {
    cMusicControl* first = newControl();
    cMusicControl* second = newControl();
    // The newest controller replaces the previous one in m_this, and music requests go there.
    EXPECT_EQ(cMusicControl::m_this, second);
    cMusic a = sound(trackA, true, true);
    a.Play();
    EXPECT_TRUE(first->tracks().empty());
    EXPECT_EQ(second->tracks().size(), 1u);
}
