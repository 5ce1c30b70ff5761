#pragma once
// The content checker: reads every content file of the game and names each problem that would
// make the game skip or fall back on something, one line per problem:
//   FILE:LINE: ELEMENT: what is wrong
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Prints the problems of the content found through the engine's search paths; 0 when clean,
// 1 otherwise.
int checkContent(std::ostream& out);

// The three board files as text.
struct sBoardContent {
    std::string board;    // xml/board.xml
    std::string library;  // levels/g_lib.xml
    std::string levels;   // levels/levels.xml
};

// Whether a content file (texture, sound) exists.
using ContentFileExists = std::function<bool(const std::string&)>;

// The problems of the three board files, each a line as printed by checkContent.
std::vector<std::string> checkBoardContent(const sBoardContent& content, const ContentFileExists& exists);

// The problems every content XML file can have: it does not parse, or a picture names a texture
// that does not exist.
std::vector<std::string> checkPictureFile(const std::string& name, const std::string& text,
                                          const ContentFileExists& exists);
