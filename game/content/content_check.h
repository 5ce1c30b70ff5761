#pragma once
// The content checker: reads every content file of the game and loads every file they name, as
// the game would, and names each problem that would make the game skip, stall or fall back on
// something, one line per problem:
//   FILE:LINE: ELEMENT: what is wrong      (a rule of an XML file)
//   FILE: what is wrong                    (a file that does not load)
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/content/content_loads.h"

// Prints the problems of the content found through the engine's search paths; 0 when clean,
// 1 otherwise.
int checkContent(std::ostream& out);

// The three board files as text.
struct sBoardContent {
    std::string board;    // xml/board.xml
    std::string library;  // levels/g_lib.xml
    std::string levels;   // levels/levels.xml
};

// What is wrong with a file the content names, as loadContentFile says it.
using ContentFileProblem = std::function<std::string(eContentKind, const std::string&)>;

// The problems of the three board files, each a line as printed by checkContent.
std::vector<std::string> checkBoardContent(const sBoardContent& content, const ContentFileProblem& files);

// The problems every content XML file can have: it does not parse, its root is not `root` (or,
// without one, neither of the roots the preview shows, "main" and "Board"), or a file it names is
// missing or does not load.
std::vector<std::string> checkPictureFile(const std::string& name, const std::string& text,
                                          const ContentFileProblem& files, const char* root = nullptr);

// Where content and code ask the table for a text: each id with the first place that shows it
// ("FILE:LINE: ELEMENT"; empty for a text the game's code puts on screen).
using LocalisedUses = std::map<int, std::string>;

// Adds the Id_localize of every element of a content file to the uses.
void collectLocalisedUses(const std::string& name, const std::string& text, LocalisedUses& uses);
// The ids the game's code shows: its own words and one boss name per boss of the save's defaults.
void addCodeWords(const std::string& saveDefaults, LocalisedUses& uses);

// The problems of the localisation table: language indices the game skips, and the files named;
// given the uses, an id some language lacks (named where it is used) and an entry nothing uses.
std::vector<std::string> checkLocalisationFile(const std::string& name, const std::string& text,
                                               const ContentFileProblem& files, const LocalisedUses* uses = nullptr);
