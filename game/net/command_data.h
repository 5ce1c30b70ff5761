#pragma once
// One command of a packet: a one-character name (the command code), the number of value bytes and
// the value. Numbers travel big-endian; floats as their IEEE-754 bytes.
#include <cstdint>
#include <string>

#include <box2d/b2_math.h>

#include "engine/math.h"

struct s_command_data {
    std::string name;
    unsigned char length = 0;
    std::string value;

    // Each replaces the value with its encoding and sets the length (1, 2, 4, 4, 8, 8).
    void setValue(unsigned char v);
    void setValue(unsigned short v);
    void setValue(int v);
    void setValue(float v);
    void setValue(const eng::Vec2& v);
    void setValue(const b2Vec2& v);

    // False, leaving the output untouched, when the value is not exactly the encoding's length.
    bool getValue(unsigned char& v) const;
    bool getValue(unsigned short& v) const;
    bool getValue(int& v) const;
    bool getValue(float& v) const;
    bool getValue(eng::Vec2& v) const;
    bool getValue(b2Vec2& v) const;

    // Big-endian bytes to a number in host order, and back.
    static uint16_t getFromNetwork2byte(const unsigned char* bytes);
    static uint32_t getFromNetwork4byte(const unsigned char* bytes);
    static void setToNetwork2byte(uint16_t v, unsigned char* bytes);
    static void setToNetwork4byte(uint32_t v, unsigned char* bytes);

private:
    void setBytes(const unsigned char* bytes, size_t n);
    // The value's bytes when it is exactly n long, else none.
    const unsigned char* bytesOf(size_t n) const;
};
