/*
 * Fetches a menu text from the localisation table and, in the longer form of menuWord, fills its
 * numbered marks with values.
 */
#include "game/menus/menu_words.h"

#include "game/net/qel_convert.h"
#include "game/profile/localize.h"

std::string menuWord(int id, const char* english) {
    sGameLangLib record;
    record.text = english;
    if (cLocalize* table = cSingleton<cLocalize>::m_this) table->getNewString(record, id);
    return record.text;
}

std::string menuWord(int id, const char* english, std::initializer_list<std::string> values) {
    std::string text = menuWord(id, english);
    int n = 0;
    // Each value fills the first occurrence of its own mark, and a value whose mark is absent is
    // dropped: "NEED %1 MORE COINS" with {"40"} becomes "NEED 40 MORE COINS".
    for (const std::string& value : values) {
        const std::string mark = "%" + std::to_string(++n);
        size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

std::string menuNumber(int value) { return cQelConvert::convert_int_to_txt_string(value); }
