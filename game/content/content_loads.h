#pragma once
// The files content names, each loaded by the loader the game itself uses for it: whatever the
// game would fail to show or play, the content checker fails on too.
#include <string>

enum class eContentKind { Picture, Sound, TtfFont, BitmapFont, Particles };

// What the checker is told when the name finds no file.
extern const char* const kContentMissing;

// "" when the file the search paths find for that name loads as its kind; kContentMissing when
// they find none; else what is wrong with it, one line.
std::string loadContentFile(eContentKind kind, const std::string& name);
