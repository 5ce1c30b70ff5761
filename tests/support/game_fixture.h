#pragma once
// The whole game headless, as the program runs it: the real delegate, the preload screen's
// hand-over to the game root, the packaged content, a fresh data directory, virtual audio, the
// desktop host's answers, and frames driven by the test. Taps go through the engine's dispatcher,
// the same path a player's finger takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/input.h"
#include "game/app/app_delegate.h"
#include "game/app/game_root.h"
#include "game/board/board.h"
#include "game/entities/en_ship.h"
#include "game/profile/profile.h"
#include "game/menus/game_menu.h"
#include "game/menus/main_menu.h"
#include "game/menus/streak_menu.h"
#include "game/base/host_bridge.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"
#include "host/services/desktop_host.h"
#include "host/tools/run.h"
#include "host/core/setup.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { startGame(); }

    void TearDown() override { stopGame(); }

    // A fresh data directory unless `keepData` (a later launch of the same player).
    void startGame(bool keepData = false, long seed = 1, DesktopHostSettings settings = {true, true, false}) {
        // Test programs run side by side and share the scratch folder: each test has its own corner.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string corner = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : corner)
            if (c == '/') c = '_';
        std::string scratch = std::string(BT_SCRATCH) + "/" + corner;
        mkdir(BT_SCRATCH, 0755);
        mkdir(scratch.c_str(), 0755);
        dataDir = scratch + "/data";
        if (!keepData) std::system(("rm -rf '" + dataDir + "'").c_str());
        mkdir(dataDir.c_str(), 0755);
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setContentRoot(BT_ASSETS);
        files.setSearchPaths({});
        files.setWritablePath(dataDir);
        srand48(seed);
        host = std::make_unique<DesktopHost>(settings);
        hostLogPath = scratch + "/host.jsonl";
        std::string message;
        ASSERT_TRUE(host->openLog(hostLogPath, message)) << message;
        installHostBridge(host.get());
        eng::AudioEngine::setBackend(eng::makeVirtualAudio());
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(launchGame(app.get(), false, width, height));
        frames(2);
        ASSERT_NE(cGameRoot::m_this, nullptr) << "the preload screen did not hand over to the game root";
        // Tests of play meet a player who has been through the first-run guide; the guide's own
        // tests (and the built-in player's long runs) clear this.
        if (guideSeen) cGameRoot::m_this->profile->guideSeen = kAllGuideSeen;
    }

    void stopGame() {
        tearDownEngine();
        app.reset();
        installHostBridge(nullptr);
        host.reset();
    }

    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) eng::Director::instance().drawFrame(dt);
    }

    // Frames until the condition holds or `limit` frames have passed; true when it held.
    template <class Condition>
    bool framesUntil(Condition done, int limit, float dt = 1.0f / 60) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            eng::Director::instance().drawFrame(dt);
        }
        return done();
    }

    // The title screen let go by the daily streak: its calendar, when it is up, collected with a
    // tap, and the chest's clip played out. False when the title stays held.
    bool collectStreak(int limit = 60 * 10) {
        cGameRoot* r = cGameRoot::m_this;
        if (r->streakMenu->waiting()) {
            frames(20);  // the buttons pop in
            tapOn(r->streakMenu->collect);
        }
        return framesUntil([&] { return !r->mainMenu->bonus; }, limit);
    }

    // A finger down and up at a point in design units (origin bottom-left), a frame after each.
    void tap(float x, float y) {
        touch(eng::TouchPhase::Began, x, y);
        frames(1);
        touch(eng::TouchPhase::Ended, x, y);
        frames(1);
    }

    // A tap on the middle of what a picture draws, wherever its screen has put it.
    void tapOn(const cPicture* p) {
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->sprite, nullptr);
        eng::Rect box = p->sprite->cascadeBoundingBox();
        tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    }

    void touch(eng::TouchPhase phase, float x, float y) {
        eng::EventDispatcher::instance().dispatchTouches(phase, {{0, eng::Vec2(x, y)}});
    }

    // Throws at the first enemy whose position when the sword arrives lies over the field.
    bool throwAtAShip() {
        constexpr float kSwordSpeed = 448;  // pixels per second, straight up
        constexpr float kSwordStartY = 150;
        for (cIdol* idol : board()->m_live) {
            auto* ship = dynamic_cast<cEnShip*>(idol);
            if (!ship || !ship->getBody() || ship->m_shipKind != 1) continue;
            b2Vec2 p = ship->getBody()->GetPosition();
            float x = p.x * 32, y = p.y * 32;
            float speed = ship->m_play.m_displacement * 32 * 60;
            float aim = x + speed * (y - kSwordStartY) / kSwordSpeed;
            if (aim < 80 || aim > 670) continue;
            tap(aim, 300);
            return true;
        }
        return false;
    }

    // The usage events the host was sent so far, as "name|value".
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        std::ifstream log(hostLogPath);
        const std::string key = "\"method\":\"send_event\",\"args\":[\"";
        for (std::string line; std::getline(log, line);) {
            size_t at = line.find(key);
            if (at == std::string::npos) continue;
            size_t nameStart = at + key.size();
            size_t nameEnd = line.find('"', nameStart);
            size_t valueStart = line.find('"', nameEnd + 1) + 1;
            size_t valueEnd = line.find('"', valueStart);
            out.push_back(line.substr(nameStart, nameEnd - nameStart) + "|" +
                          line.substr(valueStart, valueEnd - valueStart));
        }
        return out;
    }

    cGameRoot* root() const { return cGameRoot::m_this; }
    cBoard* board() const { return cGameRoot::m_this->board; }
    cGameMenu* hud() const { return cGameRoot::m_this->gameMenu; }

    static constexpr int kAllGuideSeen = 127;
    bool guideSeen = true;
    int width = 750, height = 1334;
    std::string dataDir;
    std::string hostLogPath;
    std::unique_ptr<DesktopHost> host;
    std::unique_ptr<AppDelegate> app;
};
