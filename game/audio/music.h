#pragma once
// One sound described in XML: a sound effect or a music track. Effects play through the audio
// engine when sounds are switched on; music tracks start silent and are handed to the music
// controller, which fades them in and fades out the track before. A plain value: a copy carries
// the description and the last play's id, and plays on its own from then on.
#include <string>

class cXmlNode;

class cMusic {
public:
    virtual ~cMusic() = default;

    // Reads the child "Sound" ("file", "music", "loop"); false without one.
    virtual bool loadXML(cXmlNode* node);

    void Play();
    void Stop();
    void setLoop(bool loop) { m_loop = loop; }
    bool isPlaying() const { return m_idAudio > 0; }

    // Several plays of one element, each controlled by its own id.
    int ManualPlay(bool loop);
    bool ManualStop(int idAudio);
    bool Manual_isPlaying(int idAudio) const;
    void Manual_setVolume(int idAudio, float volume);

    std::string m_file;
    bool m_music = false;
    bool m_loop = false;
    int m_idAudio = -1;  // the last play's id, -1 when none
    bool m_manual = false;
};
