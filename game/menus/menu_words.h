#pragma once
// Texts the menus put together at run time ("NEED 40 MORE COINS"): the pattern comes from the
// localisation table in the player's language, with "%1", "%2" ... standing for the values, so
// each language puts them where its grammar wants them.
#include <initializer_list>
#include <string>

// The table's text of that id in the current language; `english` when it has none.
std::string menuWord(int id, const char* english);
// The word of that id with each "%n" replaced by the n-th value.
std::string menuWord(int id, const char* english, std::initializer_list<std::string> values);
// A whole number as the menus write it.
std::string menuNumber(int value);
