/*
 * Loads a scripted scene from XML and plays it step by step. Loading leaves names in the step
 * entries; Optimize turns them into list positions before the first play. After startPlay, update
 * keeps calling nextStep, which waits for the current step's controlled timelines and then starts
 * the following step, loops or hides the clip. Because steps refer to pictures and timelines by
 * position, the order of those lists must not change once Optimize has run.
 */
#include "game/widgets/animate_clip.h"

#include <memory>

#include "game/widgets/hold.h"
#include "game/widgets/picture.h"
#include "game/widgets/text.h"
#include "game/xml/xml.h"
#include "game/xml/xml_node.h"

namespace {

// Every element child of the named child of `parent`, as a wrapper, in document order.
template <class Visit>
void eachChild(pugi::xml_node parent, const char* name, Visit visit) {
    // Searches just the first child called name; a missing one gives an empty loop. The wrapper
    // lives for one visit, so visit must not keep its address.
    for (pugi::xml_node child : parent.child(name).children()) {
        if (child.type() != pugi::node_element) continue;
        cXmlNode node(child);
        visit(node);
    }
}

// Only show entries name a timeline.
std::vector<s_scenario_step_entry> readEntries(pugi::xml_node step, const char* name, bool withTimeline) {
    std::vector<s_scenario_step_entry> entries;
    eachChild(step, name, [&](cXmlNode& n) {
        s_scenario_step_entry e;
        n.getAtribute(e.Name, "Name");
        if (withTimeline) n.getAtribute(e.Timeline, "Timeline");
        entries.push_back(e);
    });
    return entries;
}

// The first match wins, so a later duplicate can't be reached by name. The -1 is stored as it is
// and filtered by range checks where the index is used.
template <class List>
int indexByName(const List& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Name == name) return int(i);
    return -1;
}

}  // namespace

cAnimateClip::cAnimateClip() {
    // A clip draws only through its pictures: its own area must not widen any cascade box.
    setContentSize(eng::Size());
    setVisible(false);
}

cAnimateClip* cAnimateClip::create() { return eng::make<cAnimateClip>(); }

bool cAnimateClip::loadFromXML(const std::string& file) {
    std::unique_ptr<cXml> doc(cXml::loadXML(file));
    std::unique_ptr<cXmlNode> main(doc->getNode("main"));
    std::unique_ptr<cXmlNode> clip(main ? main->getElem("Clip") : nullptr);
    bool loaded = clip && loadFromXML(clip.get());
    scheduleUpdate();
    return loaded;
}

bool cAnimateClip::loadFromXML(cXmlNode* clip) {
    if (!clip) return false;
    clip->getAtribute(scenario.Loop, "Loop");
    pugi::xml_node raw = clip->getXmlNode();
    cXmlNode steps(raw.child("Steps"));
    steps.getAtribute(scenario.Loop, "Loop");
    for (pugi::xml_node s : raw.child("Steps").children()) {
        if (s.type() != pugi::node_element) continue;
        cXmlNode node(s);
        s_scenario_scene_step step;
        node.getAtribute(step.Name, "Name");
        node.getAtribute(step.ManualStep, "ManualStep");
        step.hide = readEntries(s, "Hide", false);
        step.show = readEntries(s, "Show", true);
        step.control = readEntries(s, "Control", false);
        scenario.steps.push_back(step);
    }
    eachChild(raw, "Pictures", [&](cXmlNode& n) {
        sClipPicture entry;
        n.getAtribute(entry.Name, "Name");
        // The picture becomes a child of the clip, which keeps it alive, while the list holds a
        // plain pointer. Its settings come from the Picture element inside this entry, and it
        // stays hidden until a step shows it.
        entry.picture = cPicture::create();
        addChild(entry.picture);
        entry.picture->loadXML(&n, false);
        entry.picture->hideNowPicture();
        entry.picture->setVisible(false);
        pictures.push_back(entry);
    });
    eachChild(raw, "Timeline", [&](cXmlNode& n) {
        sClipTimeLine entry;
        n.getAtribute(entry.Name, "Name");
        entry.timeline.loadFromXml(&n);
        timelines.push_back(entry);
    });
    eachChild(raw, "Sounds", [&](cXmlNode& n) {
        sClipSound entry;
        n.getAtribute(entry.Name, "Name");
        entry.sound.loadXML(&n);
        sounds.push_back(entry);
    });
    return true;
}

int cAnimateClip::pictureIndex(const std::string& name) const { return indexByName(pictures, name); }
int cAnimateClip::timelineIndex(const std::string& name) const { return indexByName(timelines, name); }
int cAnimateClip::getIdxSound(const std::string& name) const { return indexByName(sounds, name); }

cPicture* cAnimateClip::pictureAt(int idx) const {
    return idx >= 0 && size_t(idx) < pictures.size() ? pictures[size_t(idx)].picture : nullptr;
}

cPicture* cAnimateClip::pictureNamed(const std::string& name) const { return pictureAt(pictureIndex(name)); }

// Unknown names resolve to -1. startPlay skips this once the flag is set, so steps, pictures or
// timelines added later need another call.
void cAnimateClip::Optimize() {
    for (s_scenario_scene_step& step : scenario.steps) {
        for (s_scenario_step_entry& e : step.hide) e.idxPicture = pictureIndex(e.Name);
        for (s_scenario_step_entry& e : step.control) e.idxPicture = pictureIndex(e.Name);
        for (s_scenario_step_entry& e : step.show) {
            e.idxPicture = pictureIndex(e.Name);
            e.idxTimeline = timelineIndex(e.Timeline);
        }
    }
    for (sClipTimeLine& t : timelines) t.timeline.setAnimateClip(this);
    optimized = true;
    // The element overload of loadFromXML schedules no updates, so a clip loaded that way starts
    // receiving them here.
    scheduleUpdate();
}

void cAnimateClip::startPlay() {
    if (!optimized) Optimize();
    playing = true;
    currentStep = 0;
    for (sClipPicture& p : pictures) p.picture->hideNowPicture();
    startstep(0);
    setVisible(true);
}

void cAnimateClip::startstep(int index) {
    if (index < 0 || size_t(index) >= scenario.steps.size()) return;
    s_scenario_scene_step& step = scenario.steps[size_t(index)];
    for (const s_scenario_step_entry& e : step.hide)
        if (cPicture* p = pictureAt(e.idxPicture)) p->hidePicture();
    for (const s_scenario_step_entry& e : step.show) {
        cPicture* p = pictureAt(e.idxPicture);
        if (!p) continue;
        if (e.idxTimeline >= 0 && size_t(e.idxTimeline) < timelines.size()) {
            // Replaces the picture's whole timeline with the clip's, so owner, offset, speed and
            // scale are set after it; set earlier, they would be overwritten. Since p was found,
            // e.idxPicture is in range for pictures.
            p->SetTimeLine(timelines[size_t(e.idxTimeline)].timeline);
            p->timeline.owner = p;
            p->timeline.startPlay();
            p->timeline.clipOffset = offset;
            p->timeline.speedFactor = speedFactor;
            p->timeline.clipScale = pictures[size_t(e.idxPicture)].scale;
        }
        p->showPicture();
    }
}

// Called repeatedly until the step may end. Control entries without a picture are passed over, so
// a step with no controlled timeline running ends at the next call unless ManualStep is set.
void cAnimateClip::nextStep() {
    if (scenario.steps.empty() || currentStep < 0 || size_t(currentStep) >= scenario.steps.size()) {
        // Nothing to play: an empty clip ends at once.
        playing = false;
        setVisible(false);
        return;
    }
    const s_scenario_scene_step& step = scenario.steps[size_t(currentStep)];
    for (const s_scenario_step_entry& e : step.control) {
        cPicture* p = pictureAt(e.idxPicture);
        if (p && p->timeline.isPlaying()) return;
    }
    if (step.ManualStep) return;
    // With three steps, leaving step 2 makes currentStep 3. A looping clip goes back to 0 without
    // hiding every picture as startPlay does, so step 0 has to hide what the last step left.
    // Otherwise the clip stops and currentStep returns to 2.
    ++currentStep;
    if (size_t(currentStep) < scenario.steps.size()) {
        startstep(currentStep);
    } else if (scenario.Loop) {
        currentStep = 0;
        startstep(0);
    } else {
        playing = false;
        setVisible(false);
        currentStep = int(scenario.steps.size()) - 1;
    }
}

// An unknown name leaves the current step alone. The playing flag is not touched, so in a stopped
// clip the step starts but update does not move on from it.
void cAnimateClip::SetStepByName(const std::string& name) {
    int index = indexByName(scenario.steps, name);
    if (index < 0) return;
    currentStep = index;
    startstep(index);
}

void cAnimateClip::playsound(int idx) {
    if (idx >= 0 && size_t(idx) < sounds.size()) sounds[size_t(idx)].sound.Play();
}

cPicture* cAnimateClip::setTextureByName(const std::string& name, cPicture* tmpl) {
    cPicture* target = pictureNamed(name);
    if (!target || !tmpl) return target;
    if (tmpl->delayedLoad) tmpl->load_from_preload();
    if (target->sprite && tmpl->sprite) target->sprite->setTexture(tmpl->sprite->texture());
    target->SetParticles(tmpl->particles);
    return target;
}

void cAnimateClip::setTextByName(const std::string& name, const std::string& text) {
    cPicture* p = pictureNamed(name);
    if (p && p->text) p->text->setText(text);
}

void cAnimateClip::setScaleByName(const std::string& name, float scale) {
    int index = pictureIndex(name);
    if (index >= 0) pictures[size_t(index)].scale = scale;
}

// Hiding the clip also halts its steps without clearing playing, so showing it again lets them go
// on.
void cAnimateClip::update(float) {
    if (isVisible() && playing && !hold::covers(this)) nextStep();
}
