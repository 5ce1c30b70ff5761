#pragma once
// Property lists in XML form, reduced to what flat content descriptions use: the top <dict> as
// key -> text, with <real>, <integer>, <string>, <true/> and <false/> values.
#include <map>
#include <string>

namespace eng {

class PlistDict {
public:
    // False when the text is not XML or has no top-level <dict>; nested dicts and arrays are skipped.
    bool parse(const std::string& xml);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // The value as text ("1"/"0" for booleans); fallback when absent.
    std::string string(const std::string& key, const std::string& fallback = "") const;
    // Numbers that do not parse, or are not finite, give the fallback.
    float number(const std::string& key, float fallback = 0) const;
    size_t size() const { return values_.size(); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace eng
