#pragma once
// What every rule of the content checker shares: problem lines for one parsed file, the files
// its elements name (each loaded as the game loads it), and entity outlines Box2D must accept.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/content/content_check.h"
#include "game/content/content_source.h"

class cContentChecker {
public:
    cContentChecker(const cContentSource& file, const ContentFileProblem& files, std::vector<std::string>& out)
        : m_file(file), m_files(files), m_out(out) {}

    // FILE:LINE: ELEMENT: what
    void report(pugi::xml_node at, const std::string& what);
    // The document root when it is the element the game reads, else none (and a problem line
    // when the file parsed at all).
    pugi::xml_node root(const char* name);
    // Every texture, sound, font, bitmap font and particle file an element of the tree names.
    void checkFilesNamed(pugi::xml_node root);
    // One file named at an element: a missing one is named there, a broken one as FILE: problem.
    void checkFileNamed(pugi::xml_node at, eContentKind kind, const std::string& name);
    // An entity element and its joint children: outlines Box2D can use, body ids that resolve.
    void checkEntity(pugi::xml_node e);

    // The problem lines so far, for a line placed at another file's element.
    std::vector<std::string>& out() { return m_out; }

    static std::vector<pugi::xml_node> elements(pugi::xml_node parent);
    static size_t elementCount(pugi::xml_node parent) { return elements(parent).size(); }

private:
    void checkOutlines(pugi::xml_node e, pugi::xml_node setting);

    const cContentSource& m_file;
    const ContentFileProblem& m_files;
    std::vector<std::string>& m_out;
};
