#pragma once
// Sound elements and music controllers over the virtual audio backend, driven by the director's
// frame loop, with WAV files of known length in the scratch folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/ref.h"
#include "engine/wav_fixture.h"
#include "game/audio/music_control.h"
#include "game/audio/music.h"

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::instance().reset();
        eng::AudioEngine::setBackend(eng::makeVirtualAudio());
        cMusicControl::disconnectSwitches();
        trackA = wavfixture::write("track_a.wav", wavfixture::silence(30, 1000));
        trackB = wavfixture::write("track_b.wav", wavfixture::silence(30, 1000));
        blip = wavfixture::write("blip.wav", wavfixture::silence(0.25, 1000));
    }

    void TearDown() override {
        for (cMusicControl* c : controls) c->release();
        eng::Director::instance().reset();
        eng::AudioEngine::setBackend(nullptr);
        cMusicControl::disconnectSwitches();
    }

    cMusicControl* newControl() {
        controls.push_back(new cMusicControl());
        return controls.back();
    }

    static cMusic sound(const std::string& file, bool music, bool loop) {
        cMusic m;
        m.m_file = file;
        m.m_music = music;
        m.m_loop = loop;
        return m;
    }

    // Frames of 1/8 s, a step that adds up exactly.
    static void frames(float seconds) {
        for (float t = 0; t < seconds; t += 0.125f) eng::Director::instance().drawFrame(0.125f);
    }

    static float volume(int id) { return eng::AudioEngine::volume(id); }
    static eng::AudioState state(int id) { return eng::AudioEngine::state(id); }

    std::string trackA, trackB, blip;
    std::vector<cMusicControl*> controls;
};
