/*
 * Flattens the scalar entries of a property list into a map of text, which the lookups read by
 * key. Until parse succeeds the map is empty, so the lookups give their fallbacks. Numbers stay
 * text and are converted on each call to number.
 */
#include "engine/plist.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

namespace eng {

namespace {

// A plist's root is <plist><dict>; a bare <dict> is accepted too.
pugi::xml_node topDict(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "dict") == 0) return root;
    if (std::strcmp(root.name(), "plist") == 0) return root.child("dict");
    return pugi::xml_node();
}

// Returns false and leaves out alone for other elements, such as array or dict, so parse stores
// nothing for them.
bool scalarText(const pugi::xml_node& value, std::string& out) {
    const char* kind = value.name();
    if (!std::strcmp(kind, "true"))
        out = "1";
    else if (!std::strcmp(kind, "false"))
        out = "0";
    else if (!std::strcmp(kind, "real") || !std::strcmp(kind, "integer") || !std::strcmp(kind, "string"))
        out = value.text().get();
    else
        return false;
    return true;
}

}  // namespace

bool PlistDict::parse(const std::string& xml) {
    values_.clear();
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    pugi::xml_node dict = topDict(doc);
    if (!dict) return false;
    // Keys and values alternate; a key is paired with the element that follows it.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // A key with no value is followed by the next key, which scalarText rejects. When a key
        // repeats, the last scalar wins.
        pugi::xml_node value = key.next_sibling();
        std::string text;
        if (value && scalarText(value, text)) values_[key.text().get()] = text;
    }
    return true;
}

std::string PlistDict::string(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

float PlistDict::number(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const char* s = it->second.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    // end == s means no number was read; text after one is ignored, so 12px gives 12. The 1e30
    // bound keeps the cast within float's range.
    if (end == s || !std::isfinite(v) || std::fabs(v) > 1e30) return fallback;
    return float(v);
}

}  // namespace eng
