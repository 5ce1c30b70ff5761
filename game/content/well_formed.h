#pragma once
// What the game's XML reader forgives but XML does not: an author's editor or validator refuses
// such a file, so the checker names it though the game plays it.
#include <string>

#include <pugixml.hpp>

struct sXmlFault {
    size_t offset = 0;  // where in the text
    std::string what;   // empty: well-formed
};

// The first fault of a text that parsed: "--" inside a comment, an attribute given twice on one
// element, or an "&" that begins no character or entity reference.
sXmlFault firstXmlFault(const std::string& text, const pugi::xml_document& parsed);
