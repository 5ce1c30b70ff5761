// Animation clips: loading a clip, its steps moving on by frames and by controlled timelines,
// looping, manual steps, restarts, names that resolve to nothing, and the sound keys of its
// timelines playing the clip's sounds once per pass.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/director.h"
#include "game/widgets/animate_clip.h"
#include "game/widgets/text.h"
#include "picture_fixture.h"

namespace {

// Builds one named library entry around a 48 by 48 region of the coin texture. The extra text
// lands inside the Picture element, which is how "c" gets its Text child while "a" and "b" have
// none.
std::string picture(const std::string& name, const std::string& pos, const std::string& extra = "") {
    return "<p Name='" + name + "'><Picture Texture='game/coin.png' Rect='0 0 48 48' Pos='" + pos + "'>" + extra +
           "</Picture></p>";
}

// Three pictures; "two_s" is a 2-second slide, "pulse" a looping half second with two sound keys
// and one key after its visual tracks end.
const std::string kLibrary =
    "<Pictures>" + picture("a", "100 100") + picture("b", "200 100") +
    picture("c", "300 100", "<Text Ttf='fonts/main.ttf' Size='20' Text='?'/>") +
    "</Pictures>"
    "<Timeline>"
    "<t Name='two_s'><TimeLine><Pos><k Frame='0' Pos='0 0'/><k Frame='2' Pos='100 0'/></Pos></TimeLine></t>"
    "<t Name='pulse'><TimeLine Loop='1'>"
    "<Scale><k Frame='0' Scale='1 1'/><k Frame='0.5' Scale='2 2'/></Scale>"
    "<Sound><k Frame='0.1' Name='hit'/><k Frame='0.3' Name='hit'/><k Frame='0.9' Name='hit'/></Sound>"
    "</TimeLine></t>"
    "<t Name='mute'><TimeLine><Pos><k Frame='0' Pos='0 0'/><k Frame='0.2' Pos='1 0'/></Pos>"
    "<Sound><k Frame='0.05' Name='no_such_sound'/></Sound></TimeLine></t>"
    "</Timeline>"
    "<Sounds><s Name='hit'><Sound file='sounds/hit.wav'/></s></Sounds>";

// Tests build a clip with clip(), move it with frames() and read the results straight from its
// public lists of steps, pictures, timelines and sounds. The base fixture's root keeps the clips
// alive and drops them in TearDown.
class AnimateClipTest : public PictureTest {
protected:
    // The base SetUp runs first because it creates the root that clip() adds to. The scratch
    // directory is created before it becomes the writable path.
    void SetUp() override {
        PictureTest::SetUp();
        std::filesystem::create_directories(BT_SCRATCH);
        eng::FileUtils::instance().setWritablePath(BT_SCRATCH);
    }
    // Joins the given attributes and steps with kLibrary in one Clip element, loads it and hangs
    // the clip under root. The document is shared between calls, so a second call discards the XML
    // the previous clip was loaded from, even if that clip is still under root. The checks are
    // EXPECT because ASSERT needs a function that returns void.
    cAnimateClip* clip(const std::string& clipAttrs, const std::string& steps) {
        doc.reset();
        std::string xml = "<Clip " + clipAttrs + ">" + steps + kLibrary + "</Clip>";
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        cXmlNode node(doc.first_child());
        cAnimateClip* c = cAnimateClip::create();
        EXPECT_TRUE(c->loadFromXML(&node));
        root->addChild(c);
        return c;
    }
    // Frames as the engine runs them: every scheduled step, clip and pictures alike.
    static void frames(int n, float dt = 1.0f / 60) {
        // Steps the whole engine rather than a single picture, unlike PictureTest::run. With the
        // default dt, 30 frames are half a second.
        for (int i = 0; i < n; ++i) eng::Director::instance().drawFrame(dt);
    }
    // An unknown name gives false just as a hidden picture does, so a misspelt name would satisfy
    // EXPECT_FALSE. Visibility alone does not tell a fully shown picture from one still in a
    // transition.
    static bool shown(cAnimateClip* c, const char* name) {
        for (const sClipPicture& p : c->pictures)
            if (p.Name == name) return p.picture->isVisible();
        return false;
    }

    pugi::xml_document doc;
};

}  // namespace

// Without a Control list a step lasts one frame. startPlay applies step 0 at once, frame 1 moves
// to step 1, frame 2 to step 2, and frame 3 finds no step left and ends the clip.
TEST_F(AnimateClipTest, StepsWithoutControlMoveOnEachFrame) {
    cAnimateClip* c = clip("",
                           "<Steps>"
                           "<s Name='one'><Show><e Name='a'/></Show></s>"
                           "<s Name='two'><Hide><e Name='a'/></Hide><Show><e Name='b'/></Show></s>"
                           "<s Name='three'><Show><e Name='c'/><e Name='nobody'/></Show></s>"
                           "</Steps>");
    // Loading leaves the clip hidden; startPlay is what makes it visible.
    EXPECT_FALSE(c->isVisible());
    ASSERT_EQ(c->scenario.steps.size(), 3u);
    // ASSERT stops the test here, because the code below indexes pictures[0].
    ASSERT_EQ(c->pictures.size(), 3u);
    EXPECT_FALSE(shown(c, "a"));

    c->startPlay();
    EXPECT_TRUE(c->isVisible() && c->isPlaying());
    EXPECT_EQ(c->getCurrentStep(), 0);
    EXPECT_TRUE(shown(c, "a"));
    EXPECT_FALSE(shown(c, "b"));
    frames(1);
    EXPECT_EQ(c->getCurrentStep(), 1);
    EXPECT_TRUE(shown(c, "b"));
    // The comparison accepts psHiding and any state numbered after it, so it does not depend on
    // whether the hide has already finished.
    EXPECT_GE(c->pictures[0].picture->showState, psHiding) << "a is hiding";
    frames(1);
    EXPECT_EQ(c->getCurrentStep(), 2);
    EXPECT_TRUE(shown(c, "c")) << "the unknown name is skipped";
    frames(1);
    EXPECT_FALSE(c->isVisible());
    EXPECT_FALSE(c->isPlaying());
    // The index stays on the last step when the clip ends; it goes back to 0 on a restart or a
    // loop.
    EXPECT_EQ(c->getCurrentStep(), 2);
}

// A step with a Control entry holds until that picture's timeline has finished, and the clip's
// speedFactor scales how long that takes.
TEST_F(AnimateClipTest, ControlledStepLastsAsLongAsItsTimeline) {
    // The slide is 2 seconds, so the wait is 2 * 60 / speedFactor frames: 120 at speed 1, 60 at
    // speed 2 and 240 at speed 0.5.
    struct Case {
        float speedFactor;
        int frames;  // at 60 per second
    } cases[] = {{1, 120}, {2, 60}, {0.5f, 240}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.speedFactor);
        cAnimateClip* c = clip("",
                               "<Steps>"
                               "<s><Show><e Name='a' Timeline='two_s'/></Show><Control><e Name='a'/></Control></s>"
                               "<s><Show><e Name='b'/></Show></s>"
                               "</Steps>");
        // Speed and offset are set before startPlay, because step 0 starts its timeline inside
        // that call and the offset is checked right after it.
        c->speedFactor = k.speedFactor;
        c->offset = eng::Vec2(0, 150);
        c->startPlay();
        cPicture* a = c->pictures[0].picture;
        // Starting the step ties the picture's own timeline to that picture and carries the clip's
        // offset into it.
        EXPECT_EQ(a->timeline.owner, a);
        EXPECT_EQ(a->timeline.clipOffset, eng::Vec2(0, 150));
        // The two checks leave a margin for rounding in the summed 1/60 steps. At speed 1 the step
        // must still hold after 117 frames and be over after 122.
        frames(k.frames - 3);
        EXPECT_EQ(c->getCurrentStep(), 0) << "still waiting for the slide";
        frames(5);
        EXPECT_EQ(c->getCurrentStep(), 1);
        // The picture's Pos (100, 100) plus the slide's last key (100, 0) plus the offset (0, 150)
        // gives (200, 250).
        EXPECT_EQ(a->sprite->position(), eng::Vec2(200, 250)) << "the slide's end, shifted by the clip's offset";
        // Takes this clip out of the tree so that it does not stay under root beside the next
        // case's clip.
        c->removeFromParent();
    }
}

TEST_F(AnimateClipTest, LoopManualStepAndRestart) {
    // "Loop" on "Steps" wins over "Clip".
    cAnimateClip* looping = clip("Loop='0'",
                                 "<Steps Loop='1'><s><Show><e Name='a'/></Show></s>"
                                 "<s><Show><e Name='b'/></Show></s></Steps>");
    // The Clip attribute says 0 and the Steps attribute says 1, so a true value can come only from
    // Steps.
    EXPECT_TRUE(looping->scenario.Loop);
    looping->startPlay();
    // With two steps the index alternates 0, 1, 0, 1 from startPlay on. Five frames therefore end
    // on 1, and the sixth wraps to 0 instead of ending the clip.
    frames(5);
    EXPECT_TRUE(looping->isPlaying() && looping->isVisible());
    EXPECT_EQ(looping->getCurrentStep(), 1);
    frames(1);
    EXPECT_EQ(looping->getCurrentStep(), 0);

    cAnimateClip* manual = clip("",
                                "<Steps><s><Show><e Name='a'/></Show></s>"
                                "<s Name='hold' ManualStep='1'><Show><e Name='b'/></Show></s>"
                                "<s Name='end'><Show><e Name='c'/></Show></s></Steps>");
    manual->startPlay();
    // The first frame reaches "hold", and the other 29 must not leave it, since a manual step
    // waits for a call.
    frames(30);
    EXPECT_EQ(manual->getCurrentStep(), 1);
    EXPECT_TRUE(manual->isPlaying() && manual->isVisible());
    // The jump takes effect inside the call: "c" is visible with no frame in between.
    manual->SetStepByName("end");
    EXPECT_EQ(manual->getCurrentStep(), 2);
    EXPECT_TRUE(shown(manual, "c"));
    // A name that matches no step leaves the current one in place.
    manual->SetStepByName("no such step");
    EXPECT_EQ(manual->getCurrentStep(), 2);

    // A restart hides every picture at once and begins again.
    manual->startPlay();
    // No frame runs before these checks, so startPlay itself must have hidden "b" and "c" and
    // shown "a" again.
    EXPECT_EQ(manual->getCurrentStep(), 0);
    EXPECT_TRUE(shown(manual, "a"));
    EXPECT_FALSE(shown(manual, "b"));
    EXPECT_FALSE(shown(manual, "c"));
}

// The visual tracks of "pulse" end at 0.5 s and set the length of a pass. Keys at 0.1 and 0.3 fall
// inside it and the key at 0.9 does not, so 1.5 s gives 3 * 2 = 6 plays. The manual step keeps the
// clip from ending meanwhile.
TEST_F(AnimateClipTest, SoundKeysFireOncePerPass) {
    cAnimateClip* c = clip("",
                           "<Steps><s ManualStep='1'><Show><e Name='a' Timeline='pulse'/><e Name='b' Timeline='mute'/>"
                           "</Show></s></Steps>");
    c->startPlay();
    // Returns the position in the clip's sound list, or -1 for an unknown name, which "mute" uses
    // to show that such a key does no harm.
    EXPECT_EQ(c->getIdxSound("hit"), 0);
    EXPECT_EQ(c->getIdxSound("no_such_sound"), -1);
    EXPECT_EQ(c->pictures[0].picture->timeline.tracks.sound[0].idxSound, 0) << "resolved against the clip";

    // m_idAudio holds the id of the latest play and is read on every frame. The set drops the
    // repeats, so its size counts plays, provided each play gets a new id.
    std::set<int> plays;
    for (int i = 0; i < 90; ++i) {  // 1.5 s: three passes of the half-second pulse
        frames(1);
        int id = c->sounds[0].sound.m_idAudio;
        // An id that is not positive counts as nothing played yet.
        if (id > 0) plays.insert(id);
    }
    EXPECT_EQ(plays.size(), 6u) << "two keys in each of three passes; the key after the visual tracks never plays";

    // A picture's own timeline has no clip: its sound keys play nothing.
    cTimeLine own = c->timelines[1].timeline;
    // timelines[1] is "pulse". It was copied by value, so clearing the pointer here leaves the
    // clip's own timeline alone.
    own.clip = nullptr;
    own.startPlay();
    // Ten steps of 0.05 s cover half a second, which passes the keys at 0.1 and 0.3.
    for (int i = 0; i < 10; ++i) own.math(0.05f);
    // The set is ordered, so its last element is the highest id seen. The sound must still hold
    // it, as a further play would have replaced it.
    EXPECT_EQ(c->sounds[0].sound.m_idAudio, *plays.rbegin());
}

TEST_F(AnimateClipTest, TextsAndTexturesByName) {
    cAnimateClip* c = clip("", "<Steps><s><Show><e Name='c'/></Show></s></Steps>");
    c->setTextByName("c", "BOSS");
    EXPECT_EQ(c->pictures[2].picture->text->getText(), "BOSS");
    // An unknown name is ignored rather than treated as an error.
    c->setTextByName("nobody", "x");

    cPicture* look = load(
        "<Picture Texture='game/diamond.png' Rect='0 0 48 48'>"
        "<Particles><p Name='sparks' File='part/f3.plist'/></Particles></Picture>",
        true);
    // Dresses the clip's "b" in the look of a separate template, particles included, and returns
    // the changed picture. An unknown name gives nullptr.
    cPicture* changed = c->setTextureByName("b", look);
    ASSERT_EQ(changed, c->pictures[1].picture);
    ASSERT_TRUE(look->sprite) << "a delayed template gets its sprite first";
    EXPECT_EQ(changed->sprite->texture(), look->sprite->texture());
    ASSERT_EQ(changed->particles.size(), 1u);
    EXPECT_EQ(changed->particles[0].Name, "sparks");
    EXPECT_EQ(c->setTextureByName("nobody", look), nullptr);
}

// A failed load returns false and leaves a clip with no steps that can still be played and ends
// normally.
TEST_F(AnimateClipTest, ClipFilesAndTheirFaults) {
    std::filesystem::path dir = std::filesystem::path(BT_SCRATCH) / "clips";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        const char* content;  // nullptr: no file at all
        bool loads;
        size_t steps;
    } cases[] = {
        {"ok.xml", "<main><Clip><Steps><s/><s/></Steps></Clip></main>", true, 2},
        {"no_clip.xml", "<main/>", false, 0},
        {"broken.xml", "<main><Clip><Steps>", false, 0},
        {"missing.xml", nullptr, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        std::filesystem::path path = dir / k.file;
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the clip reads it.
        if (k.content) std::ofstream(path) << k.content;
        cAnimateClip* c = cAnimateClip::create();
        root->addChild(c);
        EXPECT_EQ(c->loadFromXML(path.string()), k.loads);
        EXPECT_EQ(c->scenario.steps.size(), k.steps);
        // Playing an empty clip ends it at once; nothing breaks.
        c->startPlay();
        // The two empty steps of ok.xml need two frames to run out, so three frames cover all the
        // cases.
        frames(3);
        EXPECT_FALSE(c->isPlaying());
        EXPECT_FALSE(c->isVisible());
    }

    // The shipped clips load whole, and every step entry names something that exists.
    eng::FileUtils::instance().setSearchPaths({"", "hd"});
    for (const char* file : {"clips/boss.xml", "clips/win.xml"}) {
        SCOPED_TRACE(file);
        cAnimateClip* c = cAnimateClip::create();
        root->addChild(c);
        ASSERT_TRUE(c->loadFromXML(file));
        EXPECT_GE(c->scenario.steps.size(), 2u);
        // The index checks below run after Optimize and without any startPlay, so names must
        // already be resolved to indices by then.
        c->Optimize();
        for (const s_scenario_scene_step& s : c->scenario.steps) {
            for (const auto* list : {&s.hide, &s.show, &s.control})
                for (const s_scenario_step_entry& e : *list) EXPECT_GE(e.idxPicture, 0) << e.Name;
            // A show entry may leave its timeline out, but one that names a timeline must have
            // found it.
            for (const s_scenario_step_entry& e : s.show)
                EXPECT_TRUE(e.Timeline.empty() || e.idxTimeline >= 0) << e.Timeline;
        }
        for (const sClipTimeLine& t : c->timelines)
            for (const sTimeLineSound& k : t.timeline.tracks.sound) EXPECT_GE(k.idxSound, 0) << k.Name;
        for (const sClipPicture& p : c->pictures)
            EXPECT_TRUE(p.picture->sprite && p.picture->sprite->texture()) << p.Name << " has its image";
    }
}
