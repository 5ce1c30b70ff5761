#pragma once
// An animation clip: a short scripted scene of named pictures, named timelines and named sounds
// (the boss announcement, the win banners, the bonus clips). Its scenario is a list of steps;
// each hides some pictures, shows others (optionally giving each a timeline to play) and waits
// for chosen pictures' timelines before the next step begins.
#include <string>
#include <vector>

#include "engine/layer.h"
#include "game/audio/music.h"
#include "game/widgets/timeline.h"

class cPicture;
class cXmlNode;

struct sClipPicture {
    std::string Name;
    cPicture* picture = nullptr;  // a child of the clip
    float scale = 1;              // what the picture's timelines' scales are multiplied by
};

struct sClipTimeLine {
    std::string Name;
    cTimeLine timeline;
};

struct sClipSound {
    std::string Name;
    cMusic sound;
};

// One entry of a step: a clip picture, and for show entries the clip timeline it plays.
struct s_scenario_step_entry {
    std::string Name;
    std::string Timeline;
    int idxPicture = -1;  // resolved by Optimize; -1 when no picture has that name
    int idxTimeline = -1;
};

struct s_scenario_scene_step {
    std::string Name;
    bool ManualStep = false;  // the clip stays on this step until restarted
    std::vector<s_scenario_step_entry> hide;
    std::vector<s_scenario_step_entry> show;
    std::vector<s_scenario_step_entry> control;  // pictures whose timelines end the step
};

struct s_scenario_clip {
    bool Loop = false;
    std::vector<s_scenario_scene_step> steps;
};

class cAnimateClip : public eng::Layer {
public:
    // Created invisible.
    cAnimateClip();
    static cAnimateClip* create();

    // "main" / "Clip" of the file; false when the file has no clip.
    virtual bool loadFromXML(const std::string& file);
    // The clip from its "Clip" element.
    bool loadFromXML(cXmlNode* clip);

    // From step 0, every picture hidden at once first.
    void startPlay();
    void startstep(int step);
    // Moves on once the current step's controlled timelines have ended.
    void nextStep();
    void SetStepByName(const std::string& name);
    void Optimize();

    // The first clip sound of that name; -1 when none.
    int getIdxSound(const std::string& name) const;
    void playsound(int idx);
    // The named picture takes the template's texture and particle systems; returns it.
    cPicture* setTextureByName(const std::string& name, cPicture* tmpl);
    void setTextByName(const std::string& name, const std::string& text);
    // The named picture is drawn that many times its timelines' size from its next step on.
    void setScaleByName(const std::string& name, float scale);
    void ShowMenu() { setVisible(true); }
    void HideMenu() { setVisible(false); }

    bool isPlaying() const { return playing; }
    int getCurrentStep() const { return currentStep; }

    void update(float dt) override;

    std::vector<sClipPicture> pictures;
    std::vector<sClipTimeLine> timelines;
    std::vector<sClipSound> sounds;
    s_scenario_clip scenario;
    bool optimized = false;
    bool playing = false;
    int currentStep = 0;
    eng::Vec2 offset;       // handed to every timeline the clip starts
    float speedFactor = 1;  // likewise

private:
    int pictureIndex(const std::string& name) const;
    int timelineIndex(const std::string& name) const;
    cPicture* pictureAt(int idx) const;
    cPicture* pictureNamed(const std::string& name) const;
};
