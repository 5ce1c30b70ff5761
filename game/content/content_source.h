#pragma once
// One content file parsed for checking: its document, and the line of any node in its text.
#include <string>
#include <vector>

#include <pugixml.hpp>

class cContentSource {
public:
    // Parses the text; a file that is missing (empty) or does not parse adds one problem line.
    cContentSource(const std::string& name, const std::string& text, std::vector<std::string>& problems);

    const std::string& name() const { return m_name; }
    const pugi::xml_document& document() const { return m_doc; }
    bool parsed() const { return m_parsed; }
    int lineOf(pugi::xml_node node) const { return lineAt(node.offset_debug()); }

private:
    int lineAt(ptrdiff_t offset) const;

    std::string m_name;
    std::string m_text;
    pugi::xml_document m_doc;
    bool m_parsed = false;
};
