#include "game/audio/music_control.h"

#include <algorithm>

#include "engine/audio.h"

using eng::AudioEngine;
using eng::AudioState;

namespace {

sSoundSwitches& switches() {
    static sSoundSwitches s;
    return s;
}

bool playing(int id) { return AudioEngine::state(id) == AudioState::Playing; }

// The volume a track's fade calls for now.
float fadeVolume(const sMusicPlay& t) {
    switch (t.state) {
    case 0: return std::min(t.time, 1.0f);
    case 2: return t.from * std::max(1.0f - t.time, 0.0f);
    default: return 1.0f;
    }
}

}  // namespace

void cMusicControl::connectSwitches(const sSoundSwitches& s) { switches() = s; }
void cMusicControl::disconnectSwitches() { switches() = sSoundSwitches(); }

cMusicControl::cMusicControl() {
    m_this = this;
    const sSoundSwitches& s = switches();
    m_musicMute = s.isMusicPlayEnable ? !s.isMusicPlayEnable() : false;
    m_soundMute = s.isSoundPlayEnable ? !s.isSoundPlayEnable() : false;
    scheduleUpdate();
}

void cMusicControl::update(float dt) {
    for (sMusicPlay& t : m_tracks) {
        if (t.state == 2) {
            t.time += dt;
            float left = 1 - t.time;
            if (left < 0) {
                t.state = 3;
                // Stopped even when paused by muting: once off the list nothing would ever resume
                // or stop it, and it would hold its channel for good.
                AudioEngine::stop(t.id);
            } else if (playing(t.id)) {
                AudioEngine::setVolume(t.id, t.from * left);
            }
        } else if (t.state == 0) {
            t.time += dt;
            float volume = t.time;
            if (t.time > 1) {
                t.state = 1;
                volume = 1;
            }
            if (playing(t.id)) AudioEngine::setVolume(t.id, volume);
        }
    }
    m_tracks.erase(std::remove_if(m_tracks.begin(), m_tracks.end(), [](const sMusicPlay& t) { return t.state == 3; }),
                   m_tracks.end());
}

void cMusicControl::fadeOutAll() {
    for (sMusicPlay& t : m_tracks) {
        if (t.state == 3) continue;
        t.from = fadeVolume(t);
        t.time = 0;
        t.state = 2;
    }
}

void cMusicControl::PlayMusic(int idAudio) {
    // A failed play (-1) is not a track: listing it would fade out the music for nothing and
    // make every element without a track look as if its music were already on.
    if (idAudio < 0 || isPlaying(idAudio)) return;
    fadeOutAll();
    m_tracks.push_back({idAudio, 0, 0});
}

void cMusicControl::StopStatusMusic(int) { fadeOutAll(); }

bool cMusicControl::isPlaying(int idAudio) const {
    return std::any_of(m_tracks.begin(), m_tracks.end(), [idAudio](const sMusicPlay& t) { return t.id == idAudio; });
}

bool cMusicControl::setMusicMute() {
    m_musicMute = !m_musicMute;
    for (const sMusicPlay& t : m_tracks) {
        if (m_musicMute) {
            AudioEngine::pause(t.id);
        } else {
            AudioEngine::resume(t.id);
            // While paused the fade kept its time but could not set the volume; catch up now so
            // a track whose fade-in ended during the pause plays at full volume, not stuck low.
            if (playing(t.id)) AudioEngine::setVolume(t.id, fadeVolume(t));
        }
    }
    if (switches().setMusicPlay) switches().setMusicPlay(!m_musicMute);
    return m_musicMute;
}

bool cMusicControl::setSoundMute() {
    m_soundMute = !m_soundMute;
    if (switches().setSoundPlay) switches().setSoundPlay(!m_soundMute);
    return m_soundMute;
}
