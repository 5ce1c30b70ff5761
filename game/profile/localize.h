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

    // The game's language index for a two-letter system language code; 0 (English) for any
    // language the game has no index for.
    static int gameLanguage(const std::string& isoCode);

    std::vector<std::vector<sGameLangLib>> tables;  // indexed by language
    int curLang = 0;
};
