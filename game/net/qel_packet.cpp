#include "game/net/qel_packet.h"

namespace {

constexpr size_t kHeaderSize = 7;  // length (2), type, header bytes 1 to 4
constexpr int kTypeCount = 9;      // types 0 to 8

unsigned char byteAt(const std::string& bytes, size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
}

}  // namespace

std::string cQELpacket::convertShortTo2Char(uint16_t n) { return {char(n >> 8), char(n & 0xFF)}; }

uint16_t cQELpacket::convert2CharToShort(const std::string& bytes) {
    return uint16_t(byteAt(bytes, 0) << 8 | byteAt(bytes, 1));
}

bool cQELpacket::createSendPacket() {
    packet.clear();
    if (type < 0 || type >= kTypeCount) return false;
    std::string body(1, char(type));
    body.append(reinterpret_cast<const char*>(header), 4);
    for (const s_command_data& c : commands) {
        // The length byte is the value's own size, so a stale `length` cannot corrupt the packet.
        if (c.name.empty() || c.value.size() > 255) return false;
        body += c.name[0];
        body += char(c.value.size());
        body += c.value;
    }
    if (body.size() + 2 > 0xFFFF) return false;
    total_length = uint16_t(body.size() + 2);
    packet = convertShortTo2Char(total_length) + body;
    return true;
}

bool cQELpacket::verifyPacket(const std::string& bytes) {
    return bytes.size() >= 5 && convert2CharToShort(bytes) == bytes.size();
}

bool cQELpacket::parse_create_command_parameters(const std::string& bytes, size_t offset) {
    if (offset > bytes.size()) return false;
    std::vector<s_command_data> found;
    while (offset < bytes.size()) {
        size_t left = bytes.size() - offset;
        // A code byte alone has no length byte to read.
        if (left < 2) return false;
        size_t n = byteAt(bytes, offset + 1);
        if (left < n + 2) return false;
        s_command_data c;
        c.name = bytes.substr(offset, 1);
        c.length = (unsigned char)n;
        c.value = bytes.substr(offset + 2, n);
        found.push_back(std::move(c));
        offset += n + 2;
    }
    commands.insert(commands.end(), found.begin(), found.end());
    return true;
}

bool cQELpacket::convertToPacket(const std::string& bytes) {
    if (bytes.size() < kHeaderSize || convert2CharToShort(bytes) != bytes.size()) return false;
    if (byteAt(bytes, 2) >= kTypeCount) return false;
    // Parsed into a fresh packet, so a rejected string leaves this one whole and a reused
    // object does not keep the commands of the packet before.
    cQELpacket parsed;
    parsed.total_length = uint16_t(bytes.size());
    parsed.type = byteAt(bytes, 2);
    for (int i = 0; i < 4; ++i) parsed.header[i] = byteAt(bytes, 3 + size_t(i));
    if (!parsed.parse_create_command_parameters(bytes, kHeaderSize)) return false;
    parsed.packet = bytes;
    *this = std::move(parsed);
    return true;
}

bool cQELpacket::find_command(const std::string& name, s_command_data& out) const {
    for (const s_command_data& c : commands) {
        if (c.name != name) continue;
        out = c;
        return true;
    }
    return false;
}
