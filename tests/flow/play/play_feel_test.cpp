// How a hit feels and reads: floating texts inside the screen and apart, the combo call apart
// from its points, the boss's life bar, swords flying off at a loss, shake and hit pause with and
// without reduce motion, vibration patterns that reach the host only with the switch on.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "play_fixture.h"

#include "game/menus/game_menu.h"
#include "game/widgets/path_label_ttf.h"
#include "game/widgets/text.h"

namespace {

eng::Rect drawnBox(const sPoints& p) {
    eng::Rect box = p.picture->text->labelTTF->cascadeBoundingBox();
    return box;
}

bool apart(const eng::Rect& a, const eng::Rect& b) {
    return a.origin.x + a.size.width <= b.origin.x || b.origin.x + b.size.width <= a.origin.x ||
           a.origin.y + a.size.height <= b.origin.y || b.origin.y + b.size.height <= a.origin.y;
}

const sPoints* textSaying(cBoard* b, const std::string& words) {
    for (const sPoints& p : b->m_points)
        if (p.picture->text && p.picture->text->getText() == words) return &p;
    return nullptr;
}

// The contrast ratio of two colours as screens show them (relative luminance, sRGB).
double contrast(eng::Color3B a, eng::Color3B b) {
    auto luminance = [](eng::Color3B c) {
        auto channel = [](uint8_t v) {
            double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class FeelTest : public PlayTest {
protected:
    // The vibration patterns the host was asked to play, in order.
    std::vector<std::string> buzzes() const {
        std::vector<std::string> out;
        std::ifstream log(hostLogPath);
        const std::string key = "\"method\":\"Vibrate\",\"args\":[\"";
        for (std::string line; std::getline(log, line);) {
            size_t at = line.find(key);
            if (at == std::string::npos) continue;
            size_t start = at + key.size();
            out.push_back(line.substr(start, line.find('"', start) - start));
        }
        return out;
    }

    // The stage's boss line, so the board knows which ship is its boss.
    void bossLine(int life) {
        sLevelShip line;
        line.m_enemy = 1;
        line.m_countShip = 0;
        line.m_skins.push_back(sLevelShipSkins{"cruise", "sloop", life, 6});
        board()->currentVariant()->m_ships.push_back(line);
    }
};

// A text by either edge stays whole on the screen, one at the top under the hearts; "+20" and
// "+200" at one point do not cover each other, nor does a combo call its points.
TEST_F(FeelTest, FloatingTextsStayInsideAndApart) {
    startRun(0, 10);
    board()->addPoints(eng::Vec2(748, 700), 200, eng::Color3B(255, 255, 255));
    board()->addPoints(eng::Vec2(2, 700), 200, eng::Color3B(255, 255, 255));
    board()->addPoints(eng::Vec2(375, 1330), 200, eng::Color3B(255, 255, 255));
    frames(1);
    for (const sPoints& p : board()->m_points) {
        eng::Rect box = drawnBox(p);
        EXPECT_GE(box.origin.x, 0);
        EXPECT_LE(box.origin.x + box.size.width, 750);
        EXPECT_LE(box.origin.y + box.size.height, 1334);
    }
    ASSERT_FALSE(root()->gameMenu->lives.empty());
    float heartsBottom = 1334;
    for (cPicture* heart : root()->gameMenu->lives)
        heartsBottom = std::min(heartsBottom, heart->cascadeBoundingBox().origin.y);
    eng::Rect high = drawnBox(board()->m_points[2]);
    EXPECT_LE(high.origin.y + high.size.height, heartsBottom) << "the text wanted at the top stands among the hearts";

    board()->addPoints(eng::Vec2(375, 700), 20, eng::Color3B(255, 255, 255));
    board()->addPoints(eng::Vec2(375, 700), 200, eng::Color3B(255, 255, 255));
    board()->addPoints(eng::Vec2(375, 700), 30, eng::Color3B(255, 255, 255));
    frames(1);
    const std::vector<sPoints>& texts = board()->m_points;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_TRUE(apart(drawnBox(texts[i]), drawnBox(texts[j])))
                << texts[i].picture->text->getText() << " covers " << texts[j].picture->text->getText();
}

// Every combo call stands big and apart from its points, and every text is outlined dark enough
// to read on any sea: at least 4.5 : 1 between the letters and their outline.
TEST_F(FeelTest, ComboCallsAreBigApartAndReadable) {
    startRun(0, 20);
    const char* calls[][2] = {{"PERFECT", "+100"}, {"AWESOME", "+400"}, {"WOW", "+800"}};
    for (int i = 0; i < 3; ++i) {
        kill(placeShip(1, 1, 375));
        frames(1, 0.3f);
    }
    board()->m_comboTimers.pop_back();  // without PERFECT's extra timer the fourth kill calls AWESOME
    kill(placeShip(1, 1, 375));
    frames(1, 0.3f);
    kill(placeShip(1, 1, 375));
    frames(1, 0.3f);
    for (auto& c : calls) {
        SCOPED_TRACE(c[0]);
        const sPoints* call = textSaying(board(), c[0]);
        const sPoints* points = textSaying(board(), c[1]);
        ASSERT_NE(call, nullptr);
        ASSERT_NE(points, nullptr);
        EXPECT_TRUE(apart(drawnBox(*call), drawnBox(*points)));
        EXPECT_GE(drawnBox(*call).size.height, 1.5f * drawnBox(*points).size.height);
    }
    for (const sPoints& p : board()->m_points) {
        const cText* text = p.picture->text;
        ASSERT_FALSE(text->outline.empty()) << text->getText() << " is not outlined";
        EXPECT_GE(contrast(text->labelTTF->color(), text->outline[0]->color()), 4.5) << text->getText();
    }
}

TEST_F(FeelTest, BossBarFollowsTheBossLife) {
    startRun(4, 3);
    ASSERT_TRUE(board()->m_boss);
    bossLine(8);
    placeShip(1, 2, 200, 5);  // an escort: never taken for the boss
    cEnShip* boss = placeBoss(8, 500);
    cPicture* bar = hud()->boss->pictures.at(1);
    const float full = bar->Rect.size.width;
    struct Case {
        int life;
        float share;
    } cases[] = {{8, 1.0f}, {6, 0.75f}, {2, 0.25f}};
    for (const Case& c : cases) {
        boss->m_life = c.life;
        frames(1);
        EXPECT_NEAR(bar->sprite->textureRect().size.width, full * c.share, 0.5f) << c.life << " lives";
    }
    // The next boss is announced with a full bar, not the last one's remains.
    board()->AddEntityForDeleteFromLevel(boss);
    board()->setLevelStatus(bsBossIntro);
    frames(1);
    EXPECT_NEAR(bar->sprite->textureRect().size.width, full, 0.5f);
}

// A sword still flying when the stage is lost flies off as a part and leaves play.
TEST_F(FeelTest, SwordsInFlightFlyOffAtALoss) {
    startRun(0, 3);
    throwAt(375);
    ASSERT_EQ(board()->m_swordsInFlight, 1);
    board()->m_lives = 1;
    board()->MinusLife();
    ASSERT_EQ(board()->getLevelStatus(), bsLost);
    size_t partsBefore = board()->m_parts.size();
    frames(2);
    for (cIdol* idol : board()->m_live) EXPECT_NE(idol->m_type, gocSword);
    ASSERT_EQ(board()->m_parts.size(), partsBefore + 1);
    eng::Vec2 at = board()->m_parts.back().position;
    frames(5);
    EXPECT_NE(board()->m_parts.back().position, at) << "the sword moves on";
}

// A kill shakes the field and stops play a blink; with reduce motion neither happens.
TEST_F(FeelTest, ShakeAndHitPauseFollowReduceMotion) {
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        stopGame();
        startGame();
        startRun(0, 5);
        profile()->setReduceMotion(reduce);
        throwAt(200);
        cEnShip* ship = placeShip(1, 1, 600);
        board()->convertToBrokenAnyIdol(ship);
        kill(ship);
        b2Body* sword = nullptr;
        for (cIdol* idol : board()->m_live)
            if (idol->m_type == gocSword) sword = idol->getBody();
        ASSERT_NE(sword, nullptr);
        float y = sword->GetPosition().y;
        frames(1);
        EXPECT_EQ(sword->GetPosition().y == y, !reduce) << "frozen play";
        EXPECT_EQ(board()->getPlayLayer()->position() != eng::Vec2(0, 0), !reduce) << "shake";
        frames(60);
        EXPECT_EQ(board()->getPlayLayer()->position(), eng::Vec2(0, 0)) << "the shake dies away";
    }
}

TEST_F(FeelTest, VibrationPatternsOnlyWithTheSwitchOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        stopGame();
        startGame();
        profile()->setVibration(on);
        startRun(4, 5);
        bossLine(8);
        kill(placeShip(1, 1, 200));
        kill(placeBoss(8, 500));
        board()->MinusLife();
        board()->m_lives = 1;
        board()->m_continues = 0;
        board()->MinusLife();
        ASSERT_TRUE(waitStatus(bsGameOver, 200));
        std::vector<std::string> expected;
        if (on) expected = {buzz::kKill, buzz::kBossSunk, buzz::kLifeLost, buzz::kLifeLost, buzz::kGameOver};
        EXPECT_EQ(buzzes(), expected);
    }
}
