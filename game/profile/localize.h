#pragma once
// The localisation table: for a text's localisation id, the string, font, size and position to
// use in the current language. Texts consult it when they are shown after a language change.
#include <string>
#include <vector>

#include "engine/layer.h"
#include "game/base/singleton.h"

// A language's "Index" sizes the table, so it is kept well above the game's languages yet far
// from memory's end; a language past it is skipped.
constexpr int kMaxLanguageIndex = 63;
constexpr int kEnglish = 0;

// One localised text.
struct sGameLangLib {
    float posX = 0;
    float posY = 0;
    std::string font;  // TTF font file
    int size = 0;
    std::string text;
    int id = 0;  // the look-up key
    bool isSize = false;
    bool isPos = false;
};

// The texts the code puts together itself (a caption with a number, a name), by their ids in
// the table; the English in the code stands in for a table without them.
enum eWordId {
    wStage = 11,
    wScore = 12,
    wBest = 13,
    wNewSword = 26,
    wDiamondGift = 27,
    wEquip = 28,
    wCollect = 29,
    wLanguage = 31,
    // What ended the stage, over the continue offer.
    wOutOfLives = 17,
    wOutOfSwords = 49,
    wBossFled = 50,
    // The shop and the game-over figures.
    wBuy = 301,
    wNeedCoins = 304,
    wNeedDiamonds = 305,
    wFromBoss = 306,
    wOwned = 307,
    wEquipped = 308,
    wBestOfStage = 309,
    wThisRun = 310,
    // A boss's name: this id plus the boss's place in the save's list of bosses.
    wBossNames = 150,
};
constexpr int kCodeWords[] = {wStage,    wScore,    wBest,        wNewSword,     wDiamondGift,
                              wEquip,    wCollect,  wLanguage,    wOutOfLives,   wOutOfSwords,
                              wBossFled, wBuy,      wNeedCoins,   wNeedDiamonds, wFromBoss,
                              wOwned,    wEquipped, wBestOfStage, wThisRun};

// The text of that id in the player's language through the table, or the English given when
// there is no table.
std::string localWord(int id, const std::string& english);

// What the table tells when the player picks another language: a text of the scene that shows
// a localised string implements it and takes the new language's string at once.
class cLocalized {
public:
    virtual ~cLocalized() = default;
    virtual void relocalise() = 0;
};

class cLocalize : public eng::Layer, public cSingleton<cLocalize> {
public:
    // Becomes the singleton; the current language is the player's.
    cLocalize();
    ~cLocalize() override = default;

    // Reads the table file ("xml/localize.xml" unless another is named); false when it holds no
    // text at all, which leaves the table empty and every text as its own content says.
    bool loadXML(const std::string& file = "xml/localize.xml");
    int getCurLang() const { return curLang; }
    // Copies the first record of the current language with that id; false (record untouched)
    // when there is none.
    bool getNewString(sGameLangLib& out, int id) const;
    // The same, from the English list when the current language has no such record.
    bool getStringOrEnglish(sGameLangLib& out, int id) const;

    // The game's language index for a two-letter system language code; 0 (English) for any
    // language the game has no index for.
    static int gameLanguage(const std::string& isoCode);

    // The text of that id in the current language, else in English (a language with no table,
    // or one that lacks the id), else the fallback. For words the code puts together ("STAGE 3").
    std::string word(int id, const std::string& fallback) const;
    // Makes that the player's language: kept in the profile's save, and every localised text in
    // the scene shows it at once (one outside the scene, a template, when next shown).
    void setLanguage(int index);
    // The system's language as a two-letter code ("de", or "de-AT"), for a host whose process has
    // no locale of its own (a phone's, a browser's): called before the game starts, a first
    // launch takes it as the player's language.
    static void setSystemLanguage(const std::string& code);
    // The languages a player can choose, in the order the settings step through them.
    static const std::vector<int>& choices();
    // The language after `index` among the choices (the first after the last, or after one
    // that is not a choice).
    static int nextChoice(int index);

    // The name a language gives itself ("DEUTSCH"), from its "Name" in the file; its code when
    // the file names none.
    std::string languageName(int index) const;

    std::vector<std::vector<sGameLangLib>> tables;  // indexed by language
    std::vector<std::string> names;                 // indexed by language
    int curLang = 0;
};
