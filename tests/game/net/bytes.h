#pragma once
// Byte strings written as lists of numbers, so tables of packets stay readable.
#include <initializer_list>
#include <string>

inline std::string bytes(std::initializer_list<int> list) {
    std::string out;
    for (int b : list) out += char(b);
    return out;
}
