/*
 * Parses one content text into a document and turns byte offsets in that text into line numbers,
 * adding at most one problem line per file.
 */
#include "game/content/content_source.h"

#include <algorithm>

#include "game/content/well_formed.h"

cContentSource::cContentSource(const std::string& name, const std::string& text, std::vector<std::string>& problems)
    : m_name(name), m_text(text) {
    if (text.empty()) {
        problems.push_back(name + ":0: file: missing or empty");
        return;
    }
    // load_buffer parses a copy, so m_text keeps the newlines lineAt counts.
    pugi::xml_parse_result r = m_doc.load_buffer(m_text.data(), m_text.size());
    m_parsed = bool(r);
    if (!m_parsed) {
        problems.push_back(name + ":" + std::to_string(lineAt(r.offset)) + ": file: does not parse (" +
                           r.description() + ")");
        return;
    }
    sXmlFault fault = firstXmlFault(m_text, m_doc);
    if (!fault.what.empty())
        problems.push_back(name + ":" + std::to_string(lineAt(ptrdiff_t(fault.offset))) + ": file: " + fault.what);
}

int cContentSource::lineAt(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    size_t end = std::min(size_t(offset), m_text.size());
    return 1 + int(std::count(m_text.begin(), m_text.begin() + end, '\n'));
}
