#pragma once
// The content the game cannot start without, looked at before any window opens: each file must
// be there, parse, and have the element the game reads at its top. A broken one would give a
// black screen; the program says which instead. Copies in the data directory that stand in for
// packaged files are named too, since a stale one silently changes the game.
#include <string>
#include <vector>

// False with one line, "FILE: problem", for the first required file that is missing or broken.
// FILE is the file the game would read: the data directory's copy when there is one.
bool checkRequiredContent(std::string& message);

// The copies in the data directory that replace packaged content files (the save file, which
// belongs there, aside), as "copy (in place of the packaged NAME)".
std::vector<std::string> replacedContent();
