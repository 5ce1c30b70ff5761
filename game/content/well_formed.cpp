/*
 * Finds the first place where a text that pugixml accepted still breaks XML's rules. The search
 * runs twice over different material: textFault scans the raw characters for comments and
 * references, and attributeFault then walks the parsed tree for repeated attributes. A text fault
 * is therefore reported even when a repeated attribute stands earlier in the file. An empty "what"
 * means no fault at each stage.
 */
#include "game/content/well_formed.h"

#include <cctype>
#include <cstring>
#include <set>

namespace {

// Each name carries its semicolon, so "&amp" without one does not match.
const char* const kEntities[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};

// "&" must open "&name;" of the five predefined entities or "&#123;" / "&#x1F;".
bool isReference(const std::string& text, size_t at) {
    for (const char* e : kEntities)
        if (text.compare(at + 1, std::strlen(e), e) == 0) return true;
    size_t i = at + 1;
    if (i >= text.size() || text[i] != '#') return false;
    // For "&#x1F;" this steps past "#" and "x", counts two hex digits and ends on the semicolon.
    // "&#;" fails because it has no digit.
    bool hex = ++i < text.size() && text[i] == 'x';
    if (hex) ++i;
    size_t digits = 0;
    while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                                   : std::isdigit(static_cast<unsigned char>(text[i])))) {
        ++i;
        ++digits;
    }
    return digits > 0 && i < text.size() && text[i] == ';';
}

// Walks the text outside comments, CDATA and processing instructions, where markup rules apply.
sXmlFault textFault(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 4, "<!--") == 0) {
            size_t end = text.find("-->", i + 4);
            size_t dashes = text.find("--", i + 4);
            // The first "--" must be the one that starts "-->". In "<!-- a -- b -->" it comes
            // earlier, so its offset is reported.
            if (dashes != std::string::npos && dashes != end)
                return {dashes, "not well-formed XML: \"--\" inside a comment"};
            if (end == std::string::npos) return {};
            i = end + 3;
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            size_t end = text.find("]]>", i);
            if (end == std::string::npos) return {};
            i = end + 3;
        } else if (text.compare(i, 2, "<?") == 0) {
            size_t end = text.find("?>", i);
            if (end == std::string::npos) return {};
            i = end + 2;
        } else if (text[i] == '&' && !isReference(text, i)) {
            return {i, "not well-formed XML: a bare \"&\" (write &amp;)"};
        } else {
            ++i;
        }
    }
    return {};
}

sXmlFault attributeFault(pugi::xml_node node) {
    // Siblings are looped over and only children recurse, so the depth of the calls follows the
    // nesting, not the number of elements. The offset reported is the element's, not that of the
    // repeated attribute.
    for (; node; node = node.next_sibling()) {
        std::set<std::string> names;
        for (pugi::xml_attribute a : node.attributes())
            if (!names.insert(a.name()).second)
                return {size_t(node.offset_debug()),
                        std::string("not well-formed XML: attribute \"") + a.name() + "\" given twice"};
        sXmlFault inner = attributeFault(node.first_child());
        if (!inner.what.empty()) return inner;
    }
    return {};
}

}  // namespace

sXmlFault firstXmlFault(const std::string& text, const pugi::xml_document& parsed) {
    sXmlFault fault = textFault(text);
    if (!fault.what.empty()) return fault;
    return attributeFault(parsed.first_child());
}
