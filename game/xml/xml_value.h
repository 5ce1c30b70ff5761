#pragma once
// The text form of multi-part attribute values: numbers separated by single spaces.
#include <cstdint>
#include <string>
#include <vector>

namespace xmlvalue {

// Cut at every space: two in a row give an empty part, a leading one an empty first part,
// a trailing one no part.
std::vector<std::string> split(const std::string& text);

// strtod on the leading characters, with at most seven digits after the decimal point taken into
// account; 0 when the part does not begin with a number.
double number(const std::string& part);

// The part at index i as a number; 0 when the text has fewer parts.
double part(const std::vector<std::string>& parts, size_t i);

// A colour channel: truncated toward zero, negatives 0, above 255 its low eight bits;
// values that are not finite read 0.
uint8_t channel(double v);

}  // namespace xmlvalue
