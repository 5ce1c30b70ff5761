/*
 * Starts and stops the sound an XML element describes, along two paths. Music begins at volume
 * zero and its id goes to the music controller, which does the fading; effects go straight to the
 * audio engine at full volume. The Manual calls skip the controller's track list and work by id,
 * so several plays can overlap.
 */
#include "game/audio/music.h"

#include <algorithm>

#include "engine/audio.h"
#include "game/audio/music_control.h"
#include "game/xml/xml_node.h"

using eng::AudioEngine;
using eng::AudioState;

namespace {

// Without a controller there is nothing to fade music in, so music waits for one; effects are
// allowed.
bool musicAllowed() { return cMusicControl::m_this && cMusicControl::m_this->isMusicPlayEnable(); }
bool soundAllowed() { return !cMusicControl::m_this || cMusicControl::m_this->isSoundPlayEnable(); }

bool playing(int id) { return id >= 0 && AudioEngine::state(id) == AudioState::Playing; }

}  // namespace

bool cMusic::loadXML(cXmlNode* node) {
    cXmlNode* sound = node ? node->getElem("Sound") : nullptr;
    if (!sound) return false;
    sound->getAtribute(m_file, "file");
    sound->getAtribute(m_music, "music");
    sound->getAtribute(m_loop, "loop");
    sound->release();
    return true;
}

void cMusic::Play() {
    if (m_music) {
        cMusicControl* control = cMusicControl::m_this;
        // musicAllowed() comes first: it is false without a controller, which keeps the null
        // pointer from being used.
        if (!musicAllowed() || control->isPlaying(m_idAudio)) return;
        m_idAudio = AudioEngine::play(m_file, m_loop, 0.0f);
        control->PlayMusic(m_idAudio);
        return;
    }
    if (!soundAllowed()) return;
    if (m_loop && m_idAudio >= 0) return;  // a looping effect is already on
    m_idAudio = AudioEngine::play(m_file, m_loop, 1.0f);
}

void cMusic::Stop() {
    if (m_idAudio < 0) return;
    if (m_music) {
        // Fades out every listed track, not this one alone. The id is dropped below, so a later
        // Play starts afresh while the old track fades.
        if (cMusicControl::m_this) cMusicControl::m_this->StopStatusMusic(0);
    } else if (playing(m_idAudio)) {
        AudioEngine::setLoop(m_idAudio, false);
        AudioEngine::stop(m_idAudio);
    }
    m_idAudio = -1;
}

int cMusic::ManualPlay(bool loop) {
    // Cleared first, so a play the sound switch refuses returns -1; earlier plays run on under the
    // ids their callers hold.
    m_idAudio = -1;
    if (soundAllowed()) {
        m_manual = true;
        m_idAudio = AudioEngine::play(m_file, loop, 1.0f);
    }
    return m_idAudio;
}

bool cMusic::ManualStop(int idAudio) {
    if (idAudio < 0) return false;
    if (playing(idAudio)) {
        AudioEngine::setLoop(idAudio, false);
        AudioEngine::stop(idAudio);
    }
    if (idAudio == m_idAudio) m_idAudio = -1;
    return true;
}

bool cMusic::Manual_isPlaying(int idAudio) const { return playing(idAudio); }

void cMusic::Manual_setVolume(int idAudio, float volume) {
    if (playing(idAudio)) AudioEngine::setVolume(idAudio, std::max(volume, 0.0f));
}
