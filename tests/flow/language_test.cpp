// Every screen in the player's language, through the real game: a first launch takes the
// system's language, each screen's labels show the table's words (the strings the labels hold,
// not pixels), and the settings' language row changes the screen in front of the player at once,
// is saved, and holds on the next launch.
#include <fstream>
#include <sstream>
#include <string>

#include "engine/device.h"
#include "engine/director.h"
#include "game/widgets/animate_clip.h"
#include "game/menus/ads_menu.h"
#include "game/menus/continue_menu.h"
#include "game/menus/gift_menu.h"
#include "game/menus/main_menu.h"
#include "game/menus/restart_menu.h"
#include "game/menus/setting_menu.h"
#include "game/platform/ads_control.h"
#include "game/profile/localize.h"
#include "game/widgets/button.h"
#include "game/widgets/path_label_ttf.h"
#include "game/widgets/text.h"
#include "tests/support/game_fixture.h"

namespace {

// What a text's TTF label draws.
std::string shows(const cText* t) { return t && t->labelTTF ? t->labelTTF->string() : "(no label)"; }
std::string shows(const cPicture* p) { return p ? shows(p->text) : "(no picture)"; }

// Every localised text under the node that does not show its entry of the current language,
// as "id: shown".
void wrongTexts(eng::Node* node, std::vector<std::string>& out) {
    if (auto* t = dynamic_cast<cText*>(node); t && t->isLocalize) {
        std::string want = cLocalize::m_this->word(t->idLocalize, "(no entry)");
        if (shows(t) != want) out.push_back(std::to_string(t->idLocalize) + ": " + shows(t));
    }
    for (eng::Node* child : node->children()) wrongTexts(child, out);
}

int localisedTexts(eng::Node* node) {
    auto* t = dynamic_cast<cText*>(node);
    int n = t && t->isLocalize ? 1 : 0;
    for (eng::Node* child : node->children()) n += localisedTexts(child);
    return n;
}

std::vector<std::string> wrongTextsOnStage() {
    std::vector<std::string> out;
    wrongTexts(eng::Director::instance().runningScene(), out);
    return out;
}

struct sScreenWords {
    const char* code;
    // title
    const char *play, *settings, *more;
    // settings
    const char *caption, *music, *sounds, *vibration, *motion, *language;
    // HUD and pause
    const char *stage, *score, *paused, *resume, *restart, *home, *boss;
    // continue offer and game over
    const char *outOfLives, *continueLabel, *noThanks, *gameOver, *playAgain, *share;
    // gift
    const char *bossBeaten, *newSword, *equip, *later, *giftSword;
};

const sScreenWords kGerman = {
    "de",
    "SPIELEN",
    "EINSTELLUNGEN",
    "MEHR SPIELE",
    "EINSTELLUNGEN",
    "MUSIK",
    "TÖNE",
    "VIBRATION",
    "WENIGER BEWEGUNG",
    "SPRACHE: DEUTSCH",
    "STUFE 1",
    "PUNKTE: 0",
    "PAUSE",
    "WEITER",
    "NEUSTART",
    "MENÜ",
    "Die Schwarze Galeone",
    "KEINE LEBEN MEHR",
    "WEITER",
    "NEIN DANKE",
    "SPIEL VORBEI",
    "NOCHMAL SPIELEN",
    "TEILEN",
    "BOSS BESIEGT!",
    "NEUES SCHWERT!",
    "AUSRÜSTEN",
    "SPÄTER",
    "Sturmrufer",
};

const sScreenWords kRussian = {
    "ru",         "ИГРАТЬ",       "НАСТРОЙКИ",       "ЕЩЁ ИГРЫ",      "НАСТРОЙКИ",     "МУЗЫКА",
    "ЗВУКИ",      "ВИБРАЦИЯ",     "МЕНЬШЕ ДВИЖЕНИЯ", "ЯЗЫК: РУССКИЙ", "ЭТАП 1",        "ОЧКИ: 0",
    "ПАУЗА",      "ДАЛЕЕ",        "ЗАНОВО",          "МЕНЮ",          "Чёрный галеон", "НЕТ ЖИЗНЕЙ",
    "ПРОДОЛЖИТЬ", "НЕТ, СПАСИБО", "ИГРА ОКОНЧЕНА",   "ИГРАТЬ ЕЩЁ",    "ПОДЕЛИТЬСЯ",    "БОСС ПОВЕРЖЕН!",
    "НОВЫЙ МЕЧ!", "ВЗЯТЬ",        "ПОЗЖЕ",           "Буревестник",
};

class LanguageFixture : public GameFixture {
protected:
    void SetUp() override {}
    void TearDown() override {
        GameFixture::TearDown();
        eng::Device::setLanguageOverride("");
    }

    // A first launch on a system in that language, its daily streak collected.
    void launchIn(const std::string& code, bool keepData = false) {
        eng::Device::setLanguageOverride(code);
        startGame(keepData);
        ASSERT_TRUE(collectStreak());
        ASSERT_TRUE(framesUntil([&] { return root()->startupStage >= 2; }, 60 * 15));
    }

    int status() const { return board()->getLevelStatus(); }

    std::string savedLang() const {
        std::ifstream in(dataDir + "/datag.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        size_t at = s.find("Lang=\"");
        return at == std::string::npos ? "" : s.substr(at + 6, s.find('"', at + 6) - at - 6);
    }
};

class ScreenWords : public LanguageFixture, public testing::WithParamInterface<const sScreenWords*> {};
using LanguageChoice = LanguageFixture;

}  // namespace

TEST_P(ScreenWords, EveryScreenShowsTheTablesWords) {
    const sScreenWords& w = *GetParam();
    launchIn(w.code);
    cMainMenu* title = root()->mainMenu;
    EXPECT_EQ(shows(title->start), w.play);
    EXPECT_EQ(shows(title->setting), w.settings);
    EXPECT_EQ(shows(title->more), w.more);

    tapOn(title->setting);
    cSettingMenu* settings = root()->settingMenu;
    ASSERT_TRUE(settings->isVisible());
    EXPECT_EQ(shows(settings->caption), w.caption);
    EXPECT_EQ(shows(settings->music), w.music);
    EXPECT_EQ(shows(settings->sound), w.sounds);
    EXPECT_EQ(shows(settings->vibration), w.vibration);
    EXPECT_EQ(shows(settings->motion), w.motion);
    EXPECT_EQ(shows(settings->language), w.language);
    tapOn(settings->home);
    frames(30);

    tapOn(title->more);
    ASSERT_TRUE(root()->adsMenu->isVisible());
    EXPECT_EQ(shows(root()->adsMenu->play), w.play);
    tapOn(root()->adsMenu->home);
    frames(30);

    tapOn(title->start);
    ASSERT_EQ(status(), bsPlay);
    EXPECT_EQ(shows(hud()->stage), w.stage);
    EXPECT_EQ(shows(hud()->score), w.score);
    hud()->bossName("boss_4");
    EXPECT_EQ(shows(hud()->boss), w.boss);
    tapOn(hud()->pauseButton);
    ASSERT_EQ(status(), bsPause);
    EXPECT_EQ(shows(hud()->txtPause), w.paused);
    EXPECT_EQ(shows(hud()->continueButton), w.resume);
    EXPECT_EQ(shows(hud()->pauseRestart), w.restart);
    EXPECT_EQ(shows(hud()->pauseHome), w.home);
    EXPECT_EQ(shows(hud()->pauseMusic), w.music);
    EXPECT_EQ(shows(hud()->pauseSound), w.sounds);
    tapOn(hud()->continueButton);
    ASSERT_EQ(status(), bsPlay);

    board()->m_lives = 1;
    board()->MinusLife();
    ASSERT_TRUE(framesUntil([&] { return status() == bsContinueOffer; }, 120));
    cContinueMenu* offer = root()->continueMenu;
    EXPECT_EQ(shows(offer->txtContinue), w.outOfLives);
    EXPECT_EQ(shows(offer->continueButton), w.continueLabel);
    EXPECT_EQ(shows(offer->stage), w.stage);
    ASSERT_TRUE(framesUntil([&] { return offer->nothanks->isVisible() && offer->nothanks->showState == 2; }, 120));
    EXPECT_EQ(shows(offer->nothanks), w.noThanks);
    tapOn(offer->nothanks);
    cRestartMenu* over = root()->restartMenu;
    ASSERT_TRUE(framesUntil([&] { return over->isVisible(); }, 120));
    EXPECT_EQ(shows(over->stage), w.stage);
    ASSERT_FALSE(over->stage->pictures.empty());
    EXPECT_EQ(shows(over->stage->pictures[0]), w.gameOver);
    EXPECT_EQ(shows(over->restart), w.playAgain);
    EXPECT_EQ(shows(over->share), w.share);

    // The gift follows a first boss win; its words are the same whatever brought it up.
    ASSERT_FALSE(board()->m_swordPics.empty());
    root()->giftMenu->ShowMenu(board()->m_swordPics.back().m_name);
    ASSERT_FALSE(root()->giftMenu->panel->pictures.empty());
    EXPECT_EQ(shows(root()->giftMenu->panel->pictures[0]), w.bossBeaten);
    EXPECT_EQ(shows(root()->giftMenu->panel), w.newSword);
    EXPECT_EQ(shows(root()->giftMenu->equip), w.equip);
    EXPECT_EQ(shows(root()->giftMenu->later), w.later);
    EXPECT_EQ(shows(root()->giftMenu->name), w.giftSword);

    // A clip's caption takes the language when the clip plays.
    hud()->clipWin->startPlay();
    frames(20);
    std::vector<std::string> wrong;
    for (const auto& part : hud()->clipWin->pictures) wrongTexts(part.picture, wrong);
    EXPECT_EQ(wrong, std::vector<std::string>{});
    EXPECT_GT(localisedTexts(hud()->clipWin), 0);
}

INSTANTIATE_TEST_SUITE_P(GermanAndRussian, ScreenWords, testing::Values(&kGerman, &kRussian),
                         [](const testing::TestParamInfo<const sScreenWords*>& info) {
                             return std::string(info.param->code);
                         });

TEST_F(LanguageChoice, TheSettingsRowChangesEveryScreenAtOnceAndTheSaveKeepsIt) {
    launchIn("pt");  // a language the game lacks: English
    EXPECT_EQ(savedLang(), "0");
    cMainMenu* title = root()->mainMenu;
    EXPECT_EQ(shows(title->start), "PLAY");
    tapOn(title->setting);
    cSettingMenu* settings = root()->settingMenu;
    EXPECT_EQ(shows(settings->caption), "SETTINGS");

    tapOn(settings->language);
    EXPECT_EQ(savedLang(), "3");
    // The screen in front of the player changed without being shown again.
    EXPECT_EQ(shows(settings->caption), "EINSTELLUNGEN");
    EXPECT_EQ(shows(settings->music), "MUSIK");
    EXPECT_EQ(shows(settings->language), "SPRACHE: DEUTSCH");
    // A screen not on show has its words too, before it is shown: every localised label of
    // the scene, the clips' captions among them.
    EXPECT_EQ(shows(title->start), "SPIELEN");
    EXPECT_EQ(wrongTextsOnStage(), std::vector<std::string>{});
    EXPECT_GT(localisedTexts(eng::Director::instance().runningScene()), 40);

    // Through French, Spanish, Italian and Russian back to English.
    const char* const captions[] = {"PARAMÈTRES", "AJUSTES", "IMPOSTAZIONI", "НАСТРОЙКИ", "SETTINGS", "EINSTELLUNGEN"};
    for (const char* caption : captions) {
        tapOn(settings->language);
        EXPECT_EQ(shows(settings->caption), caption);
    }
    tapOn(settings->home);
    frames(30);
    EXPECT_EQ(shows(title->more), "MEHR SPIELE");

    // The next launch keeps the player's choice over the system's language.
    stopGame();
    launchIn("fr", true);
    EXPECT_EQ(savedLang(), "3");
    EXPECT_EQ(shows(root()->mainMenu->start), "SPIELEN");
}

TEST_F(LanguageChoice, ALanguageWithoutATableShowsEnglish) {
    launchIn("ja");
    EXPECT_EQ(savedLang(), "7");
    EXPECT_EQ(shows(root()->mainMenu->start), "PLAY");
    EXPECT_EQ(shows(root()->mainMenu->setting), "SETTINGS");
    tapOn(root()->mainMenu->start);
    EXPECT_EQ(shows(hud()->stage), "STAGE 1");
    EXPECT_EQ(shows(hud()->score), "SCORE: 0");
}
