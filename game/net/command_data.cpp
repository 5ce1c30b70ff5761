/*
 * Encodes numbers and vectors as big-endian bytes and decodes them again. Each setValue fills a
 * local buffer, and setBytes stores it together with its length; each getValue asks bytesOf for
 * its exact size and writes the output only when that succeeds. Floats travel as bit patterns
 * through the four-byte integer path, and vectors as two floats. The type itself is not recorded,
 * so the reader must ask for the type that was written: an int's four bytes would also pass as a
 * float.
 */
#include "game/net/command_data.h"

#include <cstring>

namespace {

uint32_t floatBits(float f) {
    // Copies the bits, not the numeric value: 1.0f becomes 0x3F800000. memcpy avoids the undefined
    // behaviour of reading a float through an integer pointer.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float bitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

uint16_t s_command_data::getFromNetwork2byte(const unsigned char* b) { return uint16_t(b[0] << 8 | b[1]); }

uint32_t s_command_data::getFromNetwork4byte(const unsigned char* b) {
    // Each byte is widened before shifting; as a plain int, a first byte of 0x80 or more would
    // shift into the sign bit.
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

void s_command_data::setToNetwork2byte(uint16_t v, unsigned char* b) {
    b[0] = (unsigned char)(v >> 8);
    b[1] = (unsigned char)v;
}

void s_command_data::setToNetwork4byte(uint32_t v, unsigned char* b) {
    b[0] = (unsigned char)(v >> 24);
    b[1] = (unsigned char)(v >> 16);
    b[2] = (unsigned char)(v >> 8);
    b[3] = (unsigned char)v;
}

void s_command_data::setBytes(const unsigned char* bytes, size_t n) {
    // The explicit count keeps zero bytes, which a C string would end at.
    value.assign(reinterpret_cast<const char*>(bytes), n);
    length = (unsigned char)n;
}

const unsigned char* s_command_data::bytesOf(size_t n) const {
    // The pointer looks into value, so it holds only until value changes. The test uses the real
    // size, not the length field.
    return value.size() == n ? reinterpret_cast<const unsigned char*>(value.data()) : nullptr;
}

void s_command_data::setValue(unsigned char v) { setBytes(&v, 1); }

void s_command_data::setValue(unsigned short v) {
    unsigned char b[2];
    setToNetwork2byte(v, b);
    setBytes(b, 2);
}

void s_command_data::setValue(int v) {
    unsigned char b[4];
    // Negative numbers go out in two's complement: -2 becomes FF FF FF FE.
    setToNetwork4byte(uint32_t(v), b);
    setBytes(b, 4);
}

void s_command_data::setValue(float v) {
    unsigned char b[4];
    setToNetwork4byte(floatBits(v), b);
    setBytes(b, 4);
}

void s_command_data::setValue(const eng::Vec2& v) {
    unsigned char b[8];
    setToNetwork4byte(floatBits(v.x), b);
    setToNetwork4byte(floatBits(v.y), b + 4);
    setBytes(b, 8);
}

void s_command_data::setValue(const b2Vec2& v) { setValue(eng::Vec2(v.x, v.y)); }

bool s_command_data::getValue(unsigned char& v) const {
    const unsigned char* b = bytesOf(1);
    if (b) v = b[0];
    return b != nullptr;
}

bool s_command_data::getValue(unsigned short& v) const {
    const unsigned char* b = bytesOf(2);
    if (b) v = getFromNetwork2byte(b);
    return b != nullptr;
}

bool s_command_data::getValue(int& v) const {
    const unsigned char* b = bytesOf(4);
    if (b) v = int(getFromNetwork4byte(b));
    return b != nullptr;
}

bool s_command_data::getValue(float& v) const {
    const unsigned char* b = bytesOf(4);
    if (b) v = bitsFloat(getFromNetwork4byte(b));
    return b != nullptr;
}

bool s_command_data::getValue(eng::Vec2& v) const {
    const unsigned char* b = bytesOf(8);
    if (b) v = eng::Vec2(bitsFloat(getFromNetwork4byte(b)), bitsFloat(getFromNetwork4byte(b + 4)));
    return b != nullptr;
}

bool s_command_data::getValue(b2Vec2& v) const {
    eng::Vec2 e;
    // Decodes into a temporary, so a failure leaves v untouched.
    if (!getValue(e)) return false;
    v.Set(e.x, e.y);
    return true;
}
