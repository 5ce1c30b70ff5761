#pragma once
// The music and sound switches, and the cross-fade of background music: every music track a
// sound element starts is handed here, fades in over one second, and fades out over one second
// when another track starts or all music is stopped. Sound effects are not tracked; the
// controller only says whether they are allowed.
#include <functional>
#include <vector>

#include "game/base/singleton.h"
#include "engine/layer.h"

struct sMusicPlay {
    int id = -1;     // the audio engine's id of the track
    float time = 0;  // seconds spent in the current fade
    int state = 0;   // 0 fading in, 1 full volume, 2 fading out, 3 finished
    float from = 1;  // volume when the fade-out began, so a track still fading in does not jump up
};

// How the controller reaches the player's saved switches (the profile's "PlayMusic" and
// "PlaySound"). The profile connects itself once it exists; the setters store and save.
struct sSoundSwitches {
    std::function<bool()> isMusicPlayEnable;
    std::function<bool()> isSoundPlayEnable;
    std::function<void(bool)> setMusicPlay;
    std::function<void(bool)> setSoundPlay;
};

class cMusicControl : public eng::Layer, public cSingleton<cMusicControl> {
public:
    // Becomes the singleton and reads the switches. With no switches connected, music and sound
    // start on and a toggle lives only in this controller.
    cMusicControl();

    void update(float dt) override;

    void PlayMusic(int idAudio);
    void StopStatusMusic(int unused);
    bool isPlaying(int idAudio) const;
    bool isMusicPlayEnable() const { return !m_musicMute; }
    bool isSoundPlayEnable() const { return !m_soundMute; }
    // Each toggles its switch, saves it through the profile and returns the new muted state.
    bool setMusicMute();
    bool setSoundMute();

    const std::vector<sMusicPlay>& tracks() const { return m_tracks; }

    static void connectSwitches(const sSoundSwitches& switches);
    static void disconnectSwitches();

private:
    void fadeOutAll();

    bool m_musicMute = false;
    bool m_soundMute = false;
    std::vector<sMusicPlay> m_tracks;
};
