// Keyframe timeline: loading, interpolation per track, looping, copies and the cases content
// leaves open (keys out of order, empty tracks, zero-length timelines, negative times).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/png.h"
#include "engine/texture.h"
#include "game/widgets/picture.h"
#include "game/widgets/timeline.h"
#include "game/xml/xml_node.h"

namespace {

// A timeline loaded from the "TimeLine" element inside `body`.
cTimeLine loadTimeLine(const std::string& body) {
    pugi::xml_document doc;
    std::string xml = "<Picture>" + body + "</Picture>";
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    // The node handed over is the parent: loadFromXml looks for the "TimeLine" child itself.
    cXmlNode node(doc.first_child());
    cTimeLine tl;
    EXPECT_TRUE(tl.loadFromXml(&node));
    // Returned by value, with the keys held by the timeline, so the document may end here.
    return tl;
}

// Steps as the owning picture does: advance, then check for the end.
void run(cTimeLine& tl, float seconds, float dt = 0.05f) {
    // 0.05 has no exact binary form, so the sum may land just below `seconds`; the margin keeps
    // that from adding a step.
    for (float t = 0; t < seconds - 1e-4f; t += dt) {
        tl.math(dt);
        tl.chkFinish();
    }
}

// Each track runs in a straight line over one second, so a value at time t is start + t * (end -
// start).
const char* kFourTracks =
    "<TimeLine Speed='1'>"
    "<Pos><k Frame='0' Pos='0 0'/><k Frame='1' Pos='100 -40'/></Pos>"
    "<Scale><k Frame='0' Scale='1 1'/><k Frame='1' Scale='2 3'/></Scale>"
    "<Rotate><k Frame='0' Angle='0'/><k Frame='1' Angle='90'/></Rotate>"
    "<Transporent><k Frame='0' Alpha='1'/><k Frame='1' Alpha='0'/></Transporent>"
    "</TimeLine>";

}  // namespace

TEST(TimeLine, LoadReadsSettingsAndAppendsKeys) {
    pugi::xml_document doc;
    // The tag names of the keys (a, b, s, p) do not matter, only the track element around them.
    // Flags may be written as 'true', '1' or 'yes'.
    doc.load_string(
        "<Picture><TimeLine AutoPlay='true' Loop='1' TimeLoop='3' Speed='2' Delay='0.5'>"
        "<Pos><a Frame='0' Pos='1 2'/><b Frame='0.5'/></Pos>"
        "<Sound><s Frame='0.2' Name='hit'/></Sound>"
        "<Particles><p Frame='0.1' Name='sparks' Show='yes'/></Particles>"
        "</TimeLine></Picture>");
    cXmlNode node(doc.first_child());
    cTimeLine tl;
    ASSERT_TRUE(tl.loadFromXml(&node));
    EXPECT_TRUE(tl.AutoPlay);
    EXPECT_TRUE(tl.Loop);
    EXPECT_FLOAT_EQ(tl.TimeLoop, 3);
    EXPECT_FLOAT_EQ(tl.Speed, 2);
    EXPECT_FLOAT_EQ(tl.Delay, 0.5f);
    ASSERT_EQ(tl.tracks.pos.size(), 2u);
    EXPECT_EQ(tl.tracks.pos[0].Pos, eng::Vec2(1, 2));
    EXPECT_EQ(tl.tracks.pos[1].Pos, eng::Vec2(0, 0));  // absent "Pos" reads (0, 0)
    EXPECT_FLOAT_EQ(tl.tracks.pos[1].Frame, 0.5f);
    ASSERT_EQ(tl.tracks.sound.size(), 1u);
    EXPECT_EQ(tl.tracks.sound[0].Name, "hit");
    // Loading stores just the name. The index stays -1 until it is resolved, which for particles
    // happens in startPlay.
    EXPECT_EQ(tl.tracks.sound[0].idxSound, -1);
    ASSERT_EQ(tl.tracks.particle.size(), 1u);
    EXPECT_TRUE(tl.tracks.particle[0].Show);
    EXPECT_EQ(tl.tracks.particle[0].idxParticle, -1);

    // A second load adds its keys to those already there, 2 + 2 = 4, so a timeline meant to be
    // replaced has to start as a new object.
    ASSERT_TRUE(tl.loadFromXml(&node));
    EXPECT_EQ(tl.tracks.pos.size(), 4u);

    pugi::xml_document empty;
    // Speed stands on the picture here, not on a TimeLine element, so it is not read: the load
    // returns false and the default speed of 1 stays.
    empty.load_string("<Picture Speed='5'/>");
    cXmlNode none(empty.first_child());
    cTimeLine fresh;
    EXPECT_FALSE(fresh.loadFromXml(&none));
    EXPECT_FALSE(fresh.loadFromXml(nullptr));
    EXPECT_FLOAT_EQ(fresh.Speed, 1);
}

TEST(TimeLine, InterpolatesEveryTrackAtKeysAndBetween) {
    struct Case {
        float at;
        eng::Vec2 pos, scale;
        float angle, alpha;
    };
    const Case cases[] = {
        {0.0f, {0, 0}, {1, 1}, 0, 1},
        {0.25f, {25, -10}, {1.25f, 1.5f}, 22.5f, 0.75f},
        {0.5f, {50, -20}, {1.5f, 2}, 45, 0.5f},
        {1.0f, {100, -40}, {2, 3}, 90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        cTimeLine tl = loadTimeLine(kFourTracks);
        tl.startPlay();
        // The zero step puts the values of the first keys in place, and the second call then jumps
        // to the time wanted in one step.
        tl.math(0);
        if (c.at > 0) tl.math(c.at);
        // At 0.25 s the position is a quarter of (100, -40), which is (25, -10), and the angle a
        // quarter of 90, which is 22.5.
        EXPECT_NEAR(tl.curPos.x, c.pos.x, 1e-3);
        EXPECT_NEAR(tl.curPos.y, c.pos.y, 1e-3);
        EXPECT_NEAR(tl.curScale.x, c.scale.x, 1e-4);
        EXPECT_NEAR(tl.curScale.y, c.scale.y, 1e-4);
        EXPECT_NEAR(tl.curRotate, c.angle, 1e-3);
        EXPECT_NEAR(tl.curTransporent, c.alpha, 1e-5);
        // Holds at 1.0 too, on the last keys: math moves the time and the values, while ending is
        // left to chkFinish.
        EXPECT_TRUE(tl.isPlaying());
    }
}

TEST(TimeLine, EndsOnTheLastKeysThenStops) {
    cTimeLine tl = loadTimeLine(kFourTracks);
    tl.startPlay();
    // Runs 0.2 s past the last key. The values have to stop exactly on it, not carry on to x =
    // 120.
    run(tl, 1.2f);
    EXPECT_FALSE(tl.isPlaying());
    EXPECT_EQ(tl.curPos, eng::Vec2(100, -40));
    EXPECT_EQ(tl.curScale, eng::Vec2(2, 3));
    EXPECT_FLOAT_EQ(tl.curRotate, 90);
    EXPECT_FLOAT_EQ(tl.curTransporent, 0);
    // A stopped timeline is not advanced.
    tl.math(1);
    EXPECT_EQ(tl.curPos, eng::Vec2(100, -40));
}

TEST(TimeLine, SpeedAndClipFactorScaleTheDuration) {
    struct Case {
        float speed, factor, endsBefore, runsAt;
    };
    // The one-second track lasts 1 / (speed * factor) seconds: 2 x 1 gives 0.5 s, 1 x 0.5 gives 2
    // s, and 2 x 0.5 is back at 1 s. Each case checks shortly before and shortly after that time.
    const Case cases[] = {
        {1, 1, 1.1f, 0.9f},
        {2, 1, 0.6f, 0.45f},
        {1, 0.5f, 2.1f, 1.9f},
        {2, 0.5f, 1.1f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " x " << c.factor);
        cTimeLine tl = loadTimeLine(kFourTracks);
        tl.Speed = c.speed;
        tl.speedFactor = c.factor;
        tl.startPlay();
        run(tl, c.runsAt);
        EXPECT_TRUE(tl.isPlaying());
        // Continues the same run, so this covers only the time between the two checks.
        run(tl, c.endsBefore - c.runsAt);
        EXPECT_FALSE(tl.isPlaying());
    }
}

TEST(TimeLine, DelayHoldsTheFirstValues) {
    cTimeLine tl = loadTimeLine(
        "<TimeLine Delay='0.5'><Pos><k Frame='0' Pos='10 0'/><k Frame='1' Pos='110 0'/></Pos></TimeLine>");
    tl.startPlay();
    // 0.45 s is still inside the delay, so the first key's value shows while the track time stays
    // at 0.
    run(tl, 0.45f);
    EXPECT_EQ(tl.curPos, eng::Vec2(10, 0));
    EXPECT_FLOAT_EQ(tl.elapsed, 0);
    // Now 0.75 s in all, about 0.25 s into the track, so x has left 10.
    run(tl, 0.3f);
    EXPECT_GT(tl.curPos.x, 10);
}

TEST(TimeLine, LoopRestartsWithTheDelayEveryPass) {
    cTimeLine tl = loadTimeLine(
        "<TimeLine Loop='1' Delay='0.2'><Pos><k Frame='0' Pos='0 0'/><k Frame='0.5' Pos='50 0'/></Pos></TimeLine>");
    tl.startPlay();
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        // The delay holds the track for its first 0.2 s (three steps of 0.05 s stay below it)...
        for (int i = 0; i < 3; ++i) {
            tl.math(0.05f);
            tl.chkFinish();
            EXPECT_FLOAT_EQ(tl.elapsed, 0);
        }
        // ...then the track runs to its end, where the loop restarts it at once.
        int steps = 0;
        // A restart sets elapsed back to 0, and that marks the end of a pass. It is also 0 on
        // entry, after the delay steps, so `steps == 0` forces the first step.
        while (tl.elapsed > 0 || steps == 0) {
            tl.math(0.05f);
            tl.chkFinish();
            ASSERT_TRUE(tl.isPlaying());
            // Keeps the test from hanging if the timeline should not restart.
            ASSERT_LT(++steps, 40);
        }
        // The track is 0.5 s long, which takes at least ten steps of 0.05 s.
        EXPECT_GE(steps, 10);
        // The restart resets the time but not the values, so the last key's position still shows
        // until the next step.
        EXPECT_EQ(tl.curPos, eng::Vec2(50, 0));
    }
}

TEST(TimeLine, TimeLoopRestartsOnlyAfterItsThreshold) {
    struct Case {
        const char* name;
        float timeLoop, trackLength;
        bool playingAfter;
    };
    const Case cases[] = {
        {"threshold longer than the tracks: one pass", 3, 1, false},
        {"threshold shorter than the tracks: loops", 0.5f, 1, true},
    };
    // The tracks end about 1.3 s after the start, delay included. With a threshold of 3 that is
    // too early to loop, so playing stops; with 0.5 it is late enough, so the timeline starts
    // over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTimeLine tl = loadTimeLine("<TimeLine Loop='1' Delay='0.3'><Pos><k Frame='0' Pos='0 0'/><k Frame='" +
                                    std::to_string(c.trackLength) + "' Pos='1 0'/></Pos></TimeLine>");
        tl.TimeLoop = c.timeLoop;
        tl.startPlay();
        run(tl, 5);
        EXPECT_EQ(tl.isPlaying(), c.playingAfter);
        if (c.playingAfter) {
            // The loop timer keeps counting from the first start, so the delay is not applied again.
            EXPECT_GT(tl.loopTimer, 4);
            EXPECT_GT(tl.elapsed, 0);
        }
    }
}

TEST(TimeLine, StartWhilePlayingChangesNothing) {
    cTimeLine tl = loadTimeLine(kFourTracks);
    tl.startPlay();
    run(tl, 0.5f);
    float elapsed = tl.elapsed;
    int cursor = tl.cursorPos;
    // A second start must not reset the time or the key cursor, so a caller may ask again without
    // making the movement jump back.
    tl.startPlay();
    EXPECT_FLOAT_EQ(tl.elapsed, elapsed);
    EXPECT_EQ(tl.cursorPos, cursor);
    EXPECT_TRUE(tl.activePos);
}

TEST(TimeLine, StopFreezesAndHoldsEvenWhenLooping) {
    cTimeLine tl = loadTimeLine(kFourTracks);
    // Looping is on because chkFinish restarts a timeline that has reached its end; it must not do
    // that to one that was stopped.
    tl.Loop = true;
    tl.startPlay();
    run(tl, 0.5f);
    tl.stopPlay();
    eng::Vec2 frozen = tl.curPos;
    tl.math(0.5f);
    tl.chkFinish();
    EXPECT_FALSE(tl.isPlaying());
    EXPECT_EQ(tl.curPos, frozen);
}

TEST(TimeLine, CopyCarriesSettingsTracksAndPlayState) {
    cTimeLine a = loadTimeLine(kFourTracks);
    a.Loop = true;
    a.speedFactor = 0.5f;
    a.clipOffset = eng::Vec2(3, 4);
    a.startPlay();
    run(a, 0.4f);
    // A plain copy takes the running state as well as the settings, so b is playing without a
    // startPlay of its own.
    cTimeLine b = a;
    EXPECT_TRUE(b.isPlaying());
    EXPECT_TRUE(b.Loop);
    EXPECT_EQ(b.clipOffset, eng::Vec2(3, 4));
    EXPECT_EQ(b.tracks.pos.size(), 2u);
    EXPECT_FLOAT_EQ(b.elapsed, a.elapsed);
    // Both continue from the same point and stay independent.
    a.math(0.1f);
    b.math(0.1f);
    EXPECT_EQ(a.curPos, b.curPos);
    // Stopping the copy must not reach the original.
    b.stopPlay();
    EXPECT_TRUE(a.isPlaying());
}

TEST(TimeLine, OpenCasesGetDefinedResults) {
    struct Case {
        const char* name;
        const char* keys;
        float dt;
        float expectX;
        bool playingAfterOneStep;
    };
    const Case cases[] = {
        // Two keys at one time are a jump: the later value applies from that time.
        {"keys at one time", "<k Frame='0' Pos='5 0'/><k Frame='0' Pos='9 0'/>", 0, 9, true},
        // A key earlier than the one before it: no overshoot, the earlier value holds until its time.
        {"keys out of order", "<k Frame='1' Pos='10 0'/><k Frame='0.5' Pos='20 0'/><k Frame='2' Pos='30 0'/>", 0.25f,
         10, true},
        // A single key sets its value and ends at once.
        {"single key", "<k Frame='0.7' Pos='7 0'/>", 0, 7, false},
        // Time does not run backwards.
        {"negative frame time", "<k Frame='0' Pos='0 0'/><k Frame='1' Pos='10 0'/>", -0.5f, 0, true},
    };
    // In the out-of-order case the time 0.25 lies before the first key at 1, so x stays 10. The
    // single key applies its 7 at once, without waiting for its Frame of 0.7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTimeLine tl = loadTimeLine(std::string("<TimeLine><Pos>") + c.keys + "</Pos></TimeLine>");
        tl.startPlay();
        tl.math(c.dt);
        tl.chkFinish();
        EXPECT_NEAR(tl.curPos.x, c.expectX, 1e-4);
        EXPECT_FALSE(std::isnan(tl.curPos.x));
        EXPECT_EQ(tl.isPlaying(), c.playingAfterOneStep);
        // The step of -0.5 has to leave the time at 0 rather than move it below.
        EXPECT_GE(tl.elapsed, 0);
    }

    // Out of order, played through: passes every key, never divides by zero, ends on the last.
    cTimeLine ooo = loadTimeLine(
        "<TimeLine><Pos><k Frame='1' Pos='10 0'/><k Frame='0.5' Pos='20 0'/><k Frame='2' Pos='30 "
        "0'/></Pos></TimeLine>");
    ooo.startPlay();
    // Three seconds pass the last key at 2. On the way the track goes from the key at 1 to the one
    // at 0.5, a span of negative length.
    run(ooo, 3);
    EXPECT_FALSE(ooo.isPlaying());
    EXPECT_EQ(ooo.curPos, eng::Vec2(30, 0));

    // No keys at all: a start then the first check stop it, values untouched.
    cTimeLine empty = loadTimeLine("<TimeLine AutoPlay='1'/>");
    empty.startPlay();
    // startPlay does not look at whether there are keys; it is chkFinish that finds nothing left
    // to play.
    EXPECT_TRUE(empty.isPlaying());
    empty.math(0.1f);
    empty.chkFinish();
    EXPECT_FALSE(empty.isPlaying());
    // With no Scale or Transporent track the values keep their neutral defaults, full size and
    // fully opaque.
    EXPECT_EQ(empty.curScale, eng::Vec2(1, 1));
    EXPECT_FLOAT_EQ(empty.curTransporent, 1);

    // Zero-length looping timeline: restarts every step, one pass per step, never stuck.
    cTimeLine zero = loadTimeLine("<TimeLine Loop='1'><Rotate><k Frame='0' Angle='30'/></Rotate></TimeLine>");
    zero.startPlay();
    // Ten steps, with the end reached in each. A restart waits for the next step instead of
    // looping inside the call, so a track of no length cannot hang it.
    run(zero, 0.5f);
    EXPECT_TRUE(zero.isPlaying());
    EXPECT_FLOAT_EQ(zero.curRotate, 30);
}

TEST(TimeLine, NextPointIndices) {
    cTimeLine tl = loadTimeLine(
        "<TimeLine><Pos><k Frame='0'/><k Frame='1'/><k Frame='2'/></Pos><Scale><k Frame='0'/></Scale></TimeLine>");
    tl.startPlay();
    // The next index is the cursor plus one, held at the last key: 1 of three keys at the start,
    // and 0 for a track with a single key.
    EXPECT_EQ(tl.getNextPointPos(), 1);
    EXPECT_EQ(tl.getStartNextPointPos(), 1);
    EXPECT_EQ(tl.getNextPointScale(), 0);
    EXPECT_EQ(tl.getNextPointRotate(), 0);  // empty track
    // One large step may pass several keys. At 1.5 s the cursor is on the key at 1, with the key
    // at 2 ahead.
    tl.math(1.5f);
    EXPECT_EQ(tl.cursorPos, 1);
    EXPECT_EQ(tl.getNextPointPos(), 2);
    tl.math(1);
    EXPECT_EQ(tl.getNextPointPos(), 2);  // on the last key
}

namespace {

// A picture holding two particle systems, "smoke" and "sparks", both stopped.
class ParticleKeys : public testing::Test {
protected:
    void SetUp() override {
        std::string dir = std::string(BT_SCRATCH) + "/timeline";
        std::filesystem::create_directories(dir);
        // Sixteen bytes are 2 by 2 pixels with four channels, a white opaque dot.
        eng::writePNG(dir + "/dot.png", 2, 2, std::vector<uint8_t>(16, 255));
        const char* plist =
            "<plist><dict><key>maxParticles</key><integer>5</integer>"
            "<key>particleLifespan</key><real>0.5</real><key>textureFileName</key><string>dot.png</string>"
            "</dict></plist>";
        picture = new cPicture();
        for (const char* name : {"smoke", "sparks"}) {
            sParticle p;
            p.Name = name;
            // The folder is passed along so that the bare texture name in the plist can be found.
            p.system = eng::ParticleSystem::createFromString(plist, dir);
            ASSERT_NE(p.system, nullptr);
            // sParticle holds a plain pointer, so the fixture keeps its own reference and gives it
            // back in TearDown.
            p.system->retain();
            // Stopped and hidden to begin with, so a system seen running or visible later was
            // started by a key.
            p.system->stop();
            p.system->setVisible(false);
            picture->particles.push_back(p);
        }
    }
    void TearDown() override {
        for (sParticle& p : picture->particles) p.system->release();
        picture->release();
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::instance().clear();
    }
    // The order in the list matters: smoke is index 0 and sparks index 1, and the resolved key
    // indices refer to it.
    eng::ParticleSystem* smoke() { return picture->particles[0].system; }
    eng::ParticleSystem* sparks() { return picture->particles[1].system; }

    cPicture* picture = nullptr;
};

}  // namespace

TEST_F(ParticleKeys, StartAndStopOncePerPass) {
    cTimeLine tl = loadTimeLine(
        "<TimeLine Loop='1'><Pos><k Frame='0'/><k Frame='1'/></Pos><Particles>"
        "<p Frame='0.1' Name='sparks' Show='1'/><p Frame='0.3' Name='sparks' Show='0'/>"
        "<p Frame='0.5' Name='unknown' Show='1'/></Particles></TimeLine>");
    // The owner has to be set before startPlay, because that is when key names are looked up in
    // its particle list.
    tl.owner = picture;
    tl.startPlay();
    EXPECT_TRUE(tl.optimized);
    EXPECT_EQ(tl.tracks.particle[0].idxParticle, 1);
    EXPECT_EQ(tl.tracks.particle[2].idxParticle, 0);  // an unknown name drives the first system

    int sparksStarts = 0, smokeStarts = 0;
    bool sparksWas = false, smokeWas = false;
    for (int i = 0; i < 100; ++i) {  // 5 s: five passes of 1 s (+ the step that restarts)
        tl.math(0.05f);
        tl.chkFinish();
        // Counts changes from stopped to running, not steps spent running. Sparks run from 0.1 to
        // 0.3 s in a pass, so a pass that starts them once adds one.
        sparksStarts += sparks()->isActive() && !sparksWas;
        smokeStarts += smoke()->isActive() && !smokeWas;
        sparksWas = sparks()->isActive();
        // No key stops smoke, so the test does it by hand; otherwise the second pass would show no
        // new start.
        if (smoke()->isActive()) smoke()->stop();  // let the next pass start it again
        smokeWas = false;
    }
    // A pass takes 20 steps of 0.05 s, or a little more with the restart, so 100 steps hold four
    // or five starts.
    EXPECT_GE(sparksStarts, 4);
    EXPECT_LE(sparksStarts, 5);
    EXPECT_EQ(sparksStarts, smokeStarts);
    // SetUp hid the system, so the start key must have made it visible as well as running.
    EXPECT_TRUE(sparks()->isVisible());
}

TEST_F(ParticleKeys, OneKeyPerStepAndNothingWithoutOwner) {
    const std::string keys =
        "<TimeLine><Particles><p Frame='0' Name='smoke' Show='1'/><p Frame='0' Name='sparks' Show='1'/>"
        "</Particles></TimeLine>";
    cTimeLine tl = loadTimeLine(keys);
    tl.owner = picture;
    tl.startPlay();
    // Both keys at Frame 0 are long due after this step, yet just the first one takes effect.
    tl.math(1);
    EXPECT_TRUE(smoke()->isActive());
    EXPECT_FALSE(sparks()->isActive());
    // A step of no length is enough to fire the key still waiting.
    tl.math(0);
    EXPECT_TRUE(sparks()->isActive());
    // Both particle keys have been handled by now, so the check may end the timeline.
    tl.chkFinish();
    EXPECT_FALSE(tl.isPlaying());

    // Without an owner the keys pass without effect, and the names stay unresolved.
    smoke()->stop();
    sparks()->stop();
    cTimeLine orphan = loadTimeLine(keys);
    orphan.startPlay();
    // Two steps, one for each key, with no picture to look the systems up in. The keys are passed
    // over and both systems stay stopped.
    orphan.math(1);
    orphan.math(1);
    EXPECT_FALSE(orphan.optimized);
    EXPECT_FALSE(smoke()->isActive());
    EXPECT_FALSE(sparks()->isActive());
}
