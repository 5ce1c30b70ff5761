// The picture: its XML element, frame animation, scrolling, delayed creation and cloning.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/png.h"

#include "game/widgets/picture.h"
#include "game/widgets/text.h"
#include "picture_fixture.h"

namespace {

// A small emitter description, written where the test can name it by absolute path.
std::string particleFile() {
    // The result of mkdir is ignored because a directory left by an earlier run is fine. The image
    // is a solid white 4 x 4 RGBA square, hence the 64 bytes of 255.
    std::string dir = BT_SCRATCH;
    mkdir(dir.c_str(), 0755);
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    eng::writePNG(dir + "/spark.png", 4, 4, white);
    std::string path = dir + "/sparks.plist";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        // The texture is named without a directory because spark.png is written next to the plist.
        std::fputs(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<plist version=\"1.0\"><dict>"
            "<key>textureFileName</key><string>spark.png</string>"
            "<key>maxParticles</key><real>20</real>"
            "<key>duration</key><real>-1</real>"
            "<key>emitterType</key><real>0</real>"
            "<key>particleLifespan</key><real>1</real>"
            "<key>speed</key><real>50</real>"
            "<key>angle</key><real>90</real>"
            "<key>startParticleSize</key><real>8</real>"
            "<key>finishParticleSize</key><real>2</real>"
            "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>"
            "<key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>"
            "<key>blendFuncSource</key><integer>1</integer>"
            "<key>blendFuncDestination</key><integer>771</integer>"
            "</dict></plist>\n",
            f);
        std::fclose(f);
    }
    // The path comes back even if the file could not be opened. The clone test asserts that each
    // template emitter has a system, so a failed write shows up there and not here.
    return path;
}

// Eight 64 x 64 frames in four columns and two rows, 0.8 s in all, so each frame lasts 0.1 s. The
// animation neither loops nor starts by itself; a test that wants it running calls
// setPlayAnimation. The Rect origin of 10 10 is not zero, so a frame rectangle that wrongly added
// it would differ from the expected one.
const char* kSheet =
    "<Picture Texture='images/none.png' Rect='10 10 64 64' ZSort='3' Animation_count='8' "
    "Animation_columns_rows='4 2' Animation_length='0.8' Animation_loop='0'/>";

}  // namespace

TEST_F(PictureTest, NoPictureChildCreatesNothing) {
    bool loaded = true;
    // The second argument asks for delayed creation. The picture remembers that request even
    // though loadXML reports failure for want of a Picture element.
    cPicture* p = load("<Other Texture='images/x.png'/>", true, &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(p->delayedLoad);
    EXPECT_EQ(p->sprite, nullptr);
    EXPECT_TRUE(p->children().empty());
    EXPECT_EQ(p->showState, psShown);
    EXPECT_FALSE(p->loadXML(nullptr, false));
    // With no sprite at all, these three calls only have to return without touching the null
    // pointer, so nothing is checked after them.
    p->update(0.1f);
    p->showPicture();
    p->hidePicture();
}

TEST_F(PictureTest, AttributesReachTheSprite) {
    cPicture* p = load(
        "<Picture Texture='images/none.png' Pos='1 2' Rect='0 0 8 8' RRect='2 4 30 40' ZSort='7' Rotate='15' "
        "Scale='2 3' Anchor='0 1' FlipX='1'/>");
    ASSERT_NE(p->sprite, nullptr);
    EXPECT_EQ(p->Rect, eng::Rect(2, 4, 30, 40));  // "RRect" is read after "Rect" and wins
    EXPECT_EQ(p->sprite->textureRect(), eng::Rect(2, 4, 30, 40));
    EXPECT_EQ(p->sprite->position(), eng::Vec2(1, 2));
    // One ZSort value ends up in three places: the local order of the picture node, and both the
    // local and the global order of its sprite.
    EXPECT_EQ(p->localZOrder(), 7);
    EXPECT_EQ(p->sprite->localZOrder(), 7);
    EXPECT_FLOAT_EQ(p->sprite->globalZOrder(), 7);
    EXPECT_FLOAT_EQ(p->sprite->rotation(), 15);
    EXPECT_FLOAT_EQ(p->sprite->scaleX(), 2);
    EXPECT_FLOAT_EQ(p->sprite->scaleY(), 3);
    EXPECT_EQ(p->sprite->anchorPoint(), eng::Vec2(0, 1));
    EXPECT_TRUE(p->FlipX);
    EXPECT_FALSE(p->sprite->isFlippedX());  // flips are applied when shown
    p->showPicture();
    EXPECT_TRUE(p->sprite->isFlippedX());
    // Missing texture: loading went on and kept every default it was not given.
    EXPECT_EQ(p->sprite->texture(), nullptr);
    EXPECT_FALSE(p->AnimateUV);
    EXPECT_EQ(p->BlendSrc, 1);
}

TEST_F(PictureTest, RPosIsDividedByTheContentScaleAndWinsOverPos) {
    // The factor is set before loading so that it is in force when the attributes are read: 300 /
    // 2 = 150 and 200 / 2 = 100. The result replaces the 9 9 given by Pos.
    eng::Director::instance().setContentScaleFactor(2);
    cPicture* p = load("<Picture Texture='images/none.png' Pos='9 9' RPos='300 200'/>");
    EXPECT_EQ(p->Pos, eng::Vec2(150, 100));
    EXPECT_EQ(p->sprite->position(), eng::Vec2(150, 100));
}

TEST_F(PictureTest, EmptyTextureMakesAnInvisibleContainer) {
    // Without a Texture attribute a sprite is still made, so code that needs p->sprite keeps
    // working. Only the sprite is hidden; the picture node keeps its own visible flag.
    cPicture* p = load("<Picture Pos='5 5'/>");
    ASSERT_NE(p->sprite, nullptr);
    EXPECT_FALSE(p->sprite->isVisible());
    EXPECT_TRUE(p->isVisible());
}

TEST_F(PictureTest, AnimationAttributesNeedACount) {
    // There is no Animation_count here, so the other three animation attributes are dropped: the
    // length stays 0 although the XML says 2.
    cPicture* p = load(
        "<Picture Texture='images/none.png' PlayAnimation='1' Animation_length='2' Animation_loop='1'/>");
    EXPECT_FALSE(p->isPlayAnimation());
    EXPECT_FLOAT_EQ(p->Animation_length, 0);
    EXPECT_FALSE(p->Animation_loop);
}

TEST_F(PictureTest, FrameRectangles) {
    // Each case reaches its frame either through the timer or through a manual index. The frame
    // index then gives a cell: column is index % columns and row is index / columns, each times
    // the 64-pixel frame size.
    struct Case {
        const char* what;
        int count;
        float columns;
        float length;
        bool reverse;
        bool manual;
        float timer;
        int manualFrame;
        eng::Rect expect;
    };
    // In the first case 0.55 s at 0.1 s a frame is frame 5, so column 1, row 1 and the rectangle
    // starts at 64, 64. In reverse, 0.05 s is step 0, which maps to frame 7 at 192, 64. In the
    // last case the quotient is about 8e40, beyond the range of both float and int, so the index
    // has to be bounded before it can serve as an integer.
    const Case cases[] = {
        {"frame 5 of a 4x2 sheet ignores the Rect origin", 8, 4, 0.8f, false, false, 0.55f, 0, {64, 64, 64, 64}},
        {"reverse plays last to first", 8, 4, 0.8f, true, false, 0.05f, 0, {192, 64, 64, 64}},
        {"zero length shows the first frame", 8, 4, 0, false, false, 0.3f, 0, {0, 0, 64, 64}},
        {"zero columns count as one", 3, 0, 0.3f, false, false, 0.25f, 0, {0, 128, 64, 64}},
        {"negative columns count as one", 3, -2, 0.3f, false, false, 0.15f, 0, {0, 64, 64, 64}},
        {"manual frame", 8, 4, 0.8f, false, true, 0, 6, {128, 64, 64, 64}},
        {"manual frame past the end is the last", 8, 4, 0.8f, false, true, 0, 99, {192, 64, 64, 64}},
        {"negative manual frame is the first", 8, 4, 0.8f, false, true, 0, -7, {0, 0, 64, 64}},
        {"no count: frame indexes stay unlimited", 0, 4, 0.8f, false, true, 0, 5, {64, 64, 64, 64}},
        {"reverse with no count never goes negative", 0, 4, 0.8f, true, false, 0.1f, 0, {0, 0, 64, 64}},
        {"huge timer over a tiny length is the last frame", 8, 4, 1e-30f, false, false, 1e10f, 0, {192, 64, 64, 64}},
    };
    for (const Case& c : cases) {
        cPicture* p = load(kSheet);
        // The fields are overwritten after loading, so one sheet serves all cases and values such
        // as zero columns reach the frame code directly.
        p->Animation_count = c.count;
        // The row count stays 2, yet one case with a single column expects y = 128, which is the
        // third row. The row count therefore does not limit where a frame may lie.
        p->Animation_columns_rows = eng::Vec2(c.columns, 2);
        p->Animation_length = c.length;
        p->Animation_reverse = c.reverse;
        if (c.manual) {
            // Picking a frame by hand needs no running animation, so this branch never calls
            // setPlayAnimation.
            p->setPictureFrame(c.manualFrame);
        } else {
            p->setPlayAnimation(true);
            // Under time control update leaves frameTimer alone. The frame is then worked out from
            // exactly c.timer, without the 0.01 s step added.
            p->setTimeControlPlayAnimation(true);
            p->frameTimer = c.timer;
        }
        p->update(0.01f);
        EXPECT_EQ(p->sprite->textureRect(), c.expect) << c.what;
        // The picture keeps its own copy of the current frame rectangle, which must agree with the
        // one given to the sprite.
        EXPECT_EQ(p->frameRect, c.expect) << c.what;
    }
}

TEST_F(PictureTest, LoopOffStopsOnTheLastFrame) {
    for (bool reverse : {false, true}) {
        cPicture* p = load(kSheet);
        p->Animation_reverse = reverse;
        p->setPlayAnimation(true);
        // One second is longer than the 0.8 s animation, so the end is passed and playing switches
        // itself off.
        run(p, 1.0f);
        EXPECT_FALSE(p->isPlayAnimation());
        // Forward play ends on frame 7, in column 3 of row 1. Reverse play ends on frame 0, at the
        // sheet origin.
        eng::Rect last = reverse ? eng::Rect(0, 0, 64, 64) : eng::Rect(192, 64, 64, 64);
        EXPECT_EQ(p->sprite->textureRect(), last) << "reverse " << reverse;
        run(p, 0.5f);
        EXPECT_EQ(p->sprite->textureRect(), last) << "the last frame stays";
    }
}

TEST_F(PictureTest, LoopStartsOver) {
    cPicture* p = load(kSheet);
    p->Animation_loop = true;
    p->setPlayAnimation(true);
    // Seventeen steps of 0.05 s go just past the 0.8 s length. The timer must then lie inside the
    // first 0.1 s, which means frame 0 is showing again.
    run(p, 0.85f, 0.05f);
    EXPECT_TRUE(p->isPlayAnimation());
    EXPECT_LT(p->frameTimer, 0.1f);
    EXPECT_EQ(p->sprite->textureRect(), eng::Rect(0, 0, 64, 64));
}

TEST_F(PictureTest, FrameTimeIsClampedTo50ms) {
    cPicture* p = load(
        "<Picture Texture='images/none.png' Rect='0 0 10 10' Animation_count='4' PlayAnimation='1' "
        "Animation_length='10' Animation_loop='1'><AnimateUV AnimateUV='1' DirectUV='1 0' SpeedUV='100'/></Picture>");
    // A step of 0.2 s counts as 0.05 s for both the frame timer and the texture scroll. The scroll
    // covers 0.05 * 100 = 5 along x.
    p->update(0.2f);
    EXPECT_FLOAT_EQ(p->frameTimer, 0.05f);
    EXPECT_NEAR(p->sprite->accumulatedOffset().x, 5.0f, 1e-4f);
    // With time control on, the timer belongs to the caller: another update leaves it at 0.05
    // instead of moving it to 0.1.
    p->setTimeControlPlayAnimation(true);
    p->update(0.2f);
    EXPECT_FLOAT_EQ(p->frameTimer, 0.05f);
}

TEST_F(PictureTest, NothingStepsWhileTheSpriteIsHidden) {
    cPicture* p = load(kSheet);
    p->setPlayAnimation(true);
    // The sprite alone is hidden here, not the picture node, and that is enough to hold the timer
    // at 0 while the animation counts as playing.
    p->sprite->setVisible(false);
    p->update(0.04f);
    EXPECT_FLOAT_EQ(p->frameTimer, 0);
}

TEST_F(PictureTest, RandomFrameIsAFrameStart) {
    srand48(5);
    for (int i = 0; i < 20; ++i) {
        cPicture* p = load(kSheet);
        p->setRandomFrame();
        // A frame start is a whole multiple of 0.1 s: a timer of 0.3 gives 3. The last check
        // compares this number with its nearest integer, so a timer in the middle of a frame, such
        // as 0.35, fails.
        float frames = p->frameTimer / 0.1f;
        EXPECT_GE(p->frameTimer, 0);
        EXPECT_LT(p->frameTimer, 0.8f);
        EXPECT_NEAR(frames, float(int(frames + 0.5f)), 1e-4f);
    }
    // A picture without an animation count has no frames to draw from, so its timer must stay at
    // 0.
    cPicture* none = load("<Picture Texture='images/none.png'/>");
    none->setRandomFrame();
    EXPECT_FLOAT_EQ(none->frameTimer, 0);
}

TEST_F(PictureTest, BlendNames) {
    struct Case {
        const char* src;
        const char* dst;
        int expectSrc, expectDst;
    };
    const Case cases[] = {
        {"GL_ONE", "GL_ZERO", 1, 0},
        {"GL_DST_COLOR", "GL_ONE_MINUS_SRC_ALPHA", 0x306, 0x303},
        {"GL_DST_ALPHA", "GL_ONE", 0x304, 1},
        {"GL_SRC_ALPHA", "GL_ZERO", 1, 0},  // a constant outside the five names keeps the default
        {"gl_one", "", 1, 1},
    };
    for (const Case& c : cases) {
        std::string xml = std::string("<Picture Texture='images/none.png' Blend='1' BlendSrc='") + c.src +
                          "' BlendDst='" + c.dst + "'/>";
        cPicture* p = load(xml);
        EXPECT_EQ(p->BlendSrc, c.expectSrc) << c.src;
        EXPECT_EQ(p->BlendDst, c.expectDst) << c.dst;
        // The picture is not shown in this test, so the blend pair must already be on the sprite
        // when loading ends.
        EXPECT_EQ(p->sprite->blendFunc(), (eng::BlendFunc{uint32_t(c.expectSrc), uint32_t(c.expectDst)}));
    }
    // Blend='1' switches the names on. Without it GL_ZERO is ignored and the source factor keeps
    // its default of 1.
    cPicture* off = load("<Picture Texture='images/none.png' BlendSrc='GL_ZERO'/>");
    EXPECT_EQ(off->BlendSrc, 1);
}

TEST_F(PictureTest, FlipWithoutSpriteChangesNothing) {
    // With no sprite to flip, the setters do not even record the flag, so a flip set too early is
    // lost and not applied later.
    cPicture* p = fresh();
    p->setFlipX(true);
    p->setFlipY(true);
    EXPECT_FALSE(p->FlipX);
    EXPECT_FALSE(p->FlipY);
    cPicture* q = load("<Picture Texture='images/none.png'/>");
    // With a sprite the setter acts at once. This differs from a FlipX attribute in the XML, which
    // waits for showPicture.
    q->setFlipY(true);
    EXPECT_TRUE(q->FlipY);
    EXPECT_TRUE(q->sprite->isFlippedY());
}

TEST_F(PictureTest, ChildrenTextAndMissingParticleFiles) {
    cPicture* p = load(
        "<Picture Texture='images/none.png' ZSort='2'>"
        "<Text Text='hello' ZSort='4' Size='20'/>"
        "<Pictures><a><Picture Texture='images/none.png' Pos='3 4'/></a><b/><c><Picture/></c></Pictures>"
        "<Particles><one Name='fire' File='part/none.plist' ZSort='9'/><two Name='x' File='part/none.plist' "
        "Pos='1 2' Angle='45'/></Particles>"
        "</Picture>");
    ASSERT_NE(p->text, nullptr);
    EXPECT_EQ(p->text->getText(), "hello");
    // The label hangs under the sprite and not under the picture node, so it moves, scales and
    // hides with the sprite.
    EXPECT_EQ(p->text->parent(), p->sprite);
    ASSERT_EQ(p->pictures.size(), 3u);  // an element without "Picture" still gives a (blank) child
    for (cPicture* child : p->pictures) {
        // Loaded children start hidden; showing the parent picture at the end of this test is what
        // reveals them.
        EXPECT_FALSE(child->isVisible());
        EXPECT_EQ(child->parent(), p->sprite);
    }
    EXPECT_EQ(p->pictures[0]->Pos, eng::Vec2(3, 4));
    ASSERT_EQ(p->particles.size(), 2u);
    // A particle file that cannot be loaded leaves an entry with a null system but with its
    // attributes filled in. Code that walks particles must therefore check system first.
    EXPECT_EQ(p->particles[0].system, nullptr);
    EXPECT_EQ(p->particles[0].Name, "fire");
    EXPECT_EQ(p->particles[0].ZSort, 9);
    // The first entry gives no Angle, so this is the default of -90.
    EXPECT_FLOAT_EQ(p->particles[0].Angle, -90);
    EXPECT_EQ(p->particles[1].Pos, eng::Vec2(1, 2));
    EXPECT_FLOAT_EQ(p->particles[1].Angle, 45);
    p->showPicture();
    for (cPicture* child : p->pictures) EXPECT_TRUE(child->isVisible());
}

TEST_F(PictureTest, DelayedLoadCreatesTheSpriteLater) {
    std::string file = particleFile();
    cPicture* p = load(
        "<Picture Texture='images/none.png' Pos='5 6' Rect='0 0 20 10' ZSort='4' Rotate='30' Scale='2 2' Anchor='0 0' "
        "Blend='1' BlendSrc='GL_ZERO'>"
        "<Pictures><a><Picture Texture='images/none.png'/></a></Pictures>"
        "<Particles><p Name='s' File='" +
            file + "'/></Particles></Picture>",
        true);
    EXPECT_EQ(p->sprite, nullptr);
    ASSERT_EQ(p->pictures.size(), 1u);
    // The delay passes down to child pictures: the child object exists, but its sprite does not.
    EXPECT_EQ(p->pictures[0]->sprite, nullptr);
    ASSERT_EQ(p->particles.size(), 1u);
    EXPECT_EQ(p->particles[0].system, nullptr);  // never created for a delayed picture

    // Creation uses the attributes stored while reading the XML, and builds the sprites of the
    // child pictures in the same call.
    p->load_from_preload();
    ASSERT_NE(p->sprite, nullptr);
    EXPECT_FALSE(p->delayedLoad);
    EXPECT_EQ(p->sprite->position(), eng::Vec2(5, 6));
    EXPECT_EQ(p->sprite->textureRect(), eng::Rect(0, 0, 20, 10));
    EXPECT_FLOAT_EQ(p->sprite->rotation(), 30);
    EXPECT_FLOAT_EQ(p->sprite->scaleX(), 2);
    EXPECT_EQ(p->localZOrder(), 4);
    EXPECT_EQ(p->sprite->anchorPoint(), eng::Vec2(0.5f, 0.5f));  // anchor waits for the show
    EXPECT_NE(p->pictures[0]->sprite, nullptr);

    SpriteUV* first = p->sprite;
    // A second call must keep the existing sprite. Replacing it would leave other pointers to the
    // old one, such as first, out of date.
    p->load_from_preload();
    EXPECT_EQ(p->sprite, first);
    p->showPicture();
    // The blend factor was read before any sprite existed and must survive until one does; GL_ZERO
    // is 0.
    EXPECT_EQ(p->sprite->blendFunc().src, 0u);
}

TEST_F(PictureTest, CloneSharesNoChildrenOrParticles) {
    std::string file = particleFile();
    std::string particles;
    // All three emitters share one file and differ only in name, so a system shared by mistake
    // between entries or pictures would not be visible from its settings.
    for (const char* name : {"a", "b", "c"})
        particles += std::string("<p Name='") + name + "' File='" + file + "' ZSort='6' Pos='1 1' Angle='30'/>";
    cPicture* tmpl = load(
        "<Picture Texture='images/none.png' Rect='0 0 32 16' Scale='2 2' Rotate='10' ZSort='8' Animation_count='4' "
        "Animation_length='1' Animation_loop='1' PlayAnimation='1' ChangeShowPos='1' ShowEndPos='10 0' "
        "ShowLenghtTimePos='1'>"
        "<Text Text='7' ZSort='9' Size='20'/>"
        "<Pictures><a><Picture Texture='images/none.png' Pos='1 2'/></a>"
        "<b><Picture Texture='images/none.png' Pos='3 4'/></b></Pictures>"
        "<Particles>" +
        particles + "</Particles></Picture>");
    ASSERT_EQ(tmpl->particles.size(), 3u);
    for (const sParticle& p : tmpl->particles) ASSERT_NE(p.system, nullptr) << "the test emitter must load";

    cPicture* copy = fresh();
    // The position is set before dressing because setPicture takes the look from the template but
    // leaves the copy at its own place.
    copy->Pos = eng::Vec2(50, 60);
    copy->setPicture(tmpl);
    ASSERT_NE(copy->sprite, nullptr);
    EXPECT_EQ(copy->sprite->position(), eng::Vec2(50, 60));
    EXPECT_EQ(copy->sprite->textureRect(), eng::Rect(0, 0, 32, 16));
    EXPECT_FLOAT_EQ(copy->sprite->scaleX(), 2);
    EXPECT_EQ(copy->localZOrder(), 8);
    EXPECT_FLOAT_EQ(copy->sprite->globalZOrder(), 8);
    EXPECT_TRUE(copy->isPlayAnimation());
    // The show speed is compared with the template's own value, so the test does not depend on how
    // it is derived from the end position and the time.
    EXPECT_FLOAT_EQ(copy->showPosSpeed, tmpl->showPosSpeed);
    EXPECT_TRUE(copy->Texture.empty());  // the file name is not copied
    ASSERT_NE(copy->text, nullptr);
    EXPECT_NE(copy->text, tmpl->text);
    EXPECT_EQ(copy->text->getText(), "7");

    ASSERT_EQ(copy->pictures.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(copy->pictures[i], tmpl->pictures[i]);
        EXPECT_EQ(copy->pictures[i]->parent(), copy->sprite);
        EXPECT_EQ(copy->pictures[i]->Pos, tmpl->pictures[i]->Pos);
    }
    ASSERT_EQ(copy->particles.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(copy->particles[i].system, nullptr);
        // Each copied system is compared with all three of the template's, not just the one at the
        // same index, so a pointer taken from another entry is caught as well.
        for (const sParticle& t : tmpl->particles) EXPECT_NE(copy->particles[i].system, t.system);
        EXPECT_EQ(copy->particles[i].system->parent(), copy->sprite);
        EXPECT_FLOAT_EQ(copy->particles[i].system->angle(), 30);
        EXPECT_FLOAT_EQ(copy->particles[i].system->globalZOrder(), 6);
        EXPECT_FALSE(copy->particles[i].system->isVisible());
    }
    // The timeline points back at its picture. A plain member-by-member copy would leave that
    // pointer on the template, and the copy's timeline would then move the wrong picture.
    EXPECT_EQ(copy->timeline.owner, copy);

    // Dressing the same picture again replaces its children instead of piling them up.
    copy->setPicture(tmpl);
    EXPECT_EQ(copy->pictures.size(), 2u);
    EXPECT_EQ(copy->particles.size(), 3u);
    size_t pictureChildren = 0;
    // The sprite also holds the label and the particle systems, so only nodes that really are
    // pictures are counted. Each successful cast adds 1.
    for (eng::Node* n : copy->sprite->children()) pictureChildren += dynamic_cast<cPicture*>(n) != nullptr;
    EXPECT_EQ(pictureChildren, 2u);
}

TEST_F(PictureTest, CloneOfADelayedTemplateBuildsAndHidesItsSprite) {
    cPicture* tmpl = load("<Picture Texture='images/none.png' Rect='0 0 4 4'/>", true);
    cPicture* copy = fresh();
    // Copying needs a sprite to read from, so this call changes the template too: it builds the
    // missing sprite and then leaves the template hidden.
    copy->setPicture(tmpl);
    ASSERT_NE(tmpl->sprite, nullptr);
    EXPECT_EQ(tmpl->showState, psHidden);
    EXPECT_FALSE(tmpl->isVisible());
    EXPECT_EQ(copy->sprite->textureRect(), eng::Rect(0, 0, 4, 4));
}

TEST_F(PictureTest, TimelineDrivesTheSprite) {
    // Position keys are offsets from Pos, and Frame is in seconds as run counts them. There is no
    // rotation track, so the Rotate value must come through untouched.
    cPicture* p = load(
        "<Picture Texture='images/none.png' Pos='100 100' Rotate='10'>"
        "<TimeLine AutoPlay='1'><Pos><k Frame='0' Pos='0 0'/><k Frame='1' Pos='40 0'/></Pos>"
        "<Transporent><k Frame='0' Alpha='1'/><k Frame='1' Alpha='0.5'/></Transporent></TimeLine></Picture>");
    EXPECT_EQ(p->timeline.owner, p);
    p->showPicture();
    run(p, 0.5f, 0.05f);
    // Halfway, x is 100 + 20 = 120 and alpha is 0.75, which is about 191 of 255. The tolerances
    // leave room for small errors in the summed steps.
    EXPECT_NEAR(p->sprite->position().x, 120, 0.5f);
    EXPECT_NEAR(p->sprite->opacity(), 191, 1.5f);
    // The total of 1.5 s is past the last key, so the timeline stops and holds its final values: x
    // = 100 + 40, and opacity 0.5 * 255 = 127.5 cut to 127.
    run(p, 1.0f, 0.05f);
    EXPECT_FALSE(p->timeline.isPlaying());
    EXPECT_FLOAT_EQ(p->sprite->position().x, 140);
    EXPECT_EQ(p->sprite->opacity(), 127);
    EXPECT_FLOAT_EQ(p->sprite->rotation(), 10);
}
