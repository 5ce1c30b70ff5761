#pragma once
// The menus tests' fixture: the whole game on its title screen, the first daily reward already
// collected, and taps aimed at where a picture is drawn.
#include <memory>
#include <string>

#include "game/menus/main_menu.h"
#include "game/profile/profile.h"
#include "game/widgets/picture.h"
#include "game/xml/xml.h"
#include "tests/support/game_fixture.h"

class MenuFixture : public GameFixture {
protected:
    void SetUp() override {
        startGame();
        ASSERT_TRUE(collectStreak());
    }

    cProfile* profile() const { return root()->profile; }

    // The middle of the picture's drawn rectangle, in screen design units.
    static eng::Vec2 centreOf(cPicture* p) {
        eng::Rect r = p->sprite->textureRect();
        return p->sprite->convertToWorldSpace(eng::Vec2(r.size.width / 2, r.size.height / 2));
    }

    void tapOn(cPicture* p) {
        eng::Vec2 c = centreOf(p);
        tap(c.x, c.y);
    }

    // An attribute of the save file as written to the data directory.
    static std::string saved(const char* element, const char* attribute) {
        std::unique_ptr<cXml> doc(cXml::loadXML("xml/datag.xml"));
        return doc->getElement("main").child(element).attribute(attribute).value();
    }
};
