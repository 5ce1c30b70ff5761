// Any bytes as the localisation table: read by the game's loader from the data directory's copy,
// every text looked up in every language, and the file checked by the content checker. Nothing
// may crash, and no "Index" may size the table past its bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/content/content_check.h"
#include "game/profile/localize.h"

#include "fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzcontent::useBuiltContent();
    fuzzcontent::writeCopy("fuzz_localize", "localize.xml", data, size);

    cLocalize* table = eng::make<cLocalize>();
    table->loadXML("xml/localize.xml");
    if (table->tables.size() > size_t(kMaxLanguageIndex) + 1) std::abort();
    for (size_t lang = 0; lang < table->tables.size() + 1; ++lang) {
        table->curLang = int(lang);
        sGameLangLib text;
        for (int id = -1; id < 12; ++id) table->getNewString(text, id);
    }

    std::string text(reinterpret_cast<const char*>(data), size);
    checkLocalisationFile("xml/localize.xml", text, loadContentFile);
    fuzzcontent::releaseRun();
    return 0;
}
