// A picture with a text (a labelled button, a counter) is touched where its sprite and its
// label are drawn, not anywhere on the screen: a text must not make its picture swallow every tap.
#include <string>

#include "engine/renderer.h"
#include "game/widgets/picture.h"
#include "picture_fixture.h"

namespace {

int g_downs = 0;

void countDown(int status, void*, eng::Touch*, eng::Event*) { g_downs += status == pcsDown; }

class PictureTextHitTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        g_downs = 0;
        root->onEnter();  // listeners hear only nodes in the running scene
    }
    void TearDown() override {
        root->onExit();
        PictureTest::TearDown();
    }

    bool hit(eng::Vec2 at) {
        eng::Renderer renderer(eng::makeNullBackend());
        root->visit(renderer, eng::Affine());
        int before = g_downs;
        eng::EventDispatcher::instance().dispatchTouches(eng::TouchPhase::Began, {{0, at}});
        eng::EventDispatcher::instance().dispatchTouches(eng::TouchPhase::Ended, {{0, at}});
        return g_downs > before;
    }
};

}  // namespace

TEST_F(PictureTextHitTest, TextAddsItsLabelNotTheScreen) {
    // A 96 x 64 sprite centred on (300, 300); its label starts at the sprite's right edge, so a
    // tap on the label beyond the sprite still counts.
    for (const char* font : {"Ttf='fonts/main.ttf' Size='30'", "Fnt='fonts/digits.fnt'"}) {
        SCOPED_TRACE(font);
        cPicture* p = load(
            "<Picture Texture='menus/button_more.png' Rect='0 0 96 64' Pos='300 300' ZSort='5'>"
            "<Text " +
            std::string(font) +
            " Text='42' Pos='96 32' Anchor='0 0.5' Color='255 255 255'/>"
            "</Picture>");
        p->setClickUpDownMoveCancell(countDown, pcsDown);
        p->showPicture();
        EXPECT_TRUE(hit({300, 300})) << "on the sprite";
        EXPECT_TRUE(hit({360, 300})) << "on the label, past the sprite";
        EXPECT_FALSE(hit({600, 1000})) << "far away";
        EXPECT_FALSE(hit({300, 200})) << "below both";
        p->removeFromParent();
    }
}
