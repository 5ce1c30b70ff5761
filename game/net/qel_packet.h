#pragma once
// A length-prefixed packet of commands:
//   [total length: 2 bytes big-endian, these two included][type][header 1..4][commands...]
// and each command: [code][value length n][n value bytes].
#include <cstdint>
#include <string>
#include <vector>

#include "game/net/command_data.h"

class cQELpacket {
public:
    std::vector<s_command_data> commands;
    int type = 0;  // 0 to 8
    uint16_t total_length = 0;
    unsigned char header[4] = {0, 0, 0, 0};
    std::string packet;  // the bytes: built by createSendPacket or parsed by convertToPacket

    // Builds `packet` from the type, the header and the commands in order. False, leaving `packet`
    // empty, when the packet cannot be written so that it reads back: a type outside 0..8, a
    // command without a name, a value over 255 bytes or a packet over 65535 bytes.
    bool createSendPacket();
    // Parses a whole packet into this object; on failure the object is left as it was.
    bool convertToPacket(const std::string& bytes);
    // At least 5 bytes whose first two, big-endian, give the string's length.
    static bool verifyPacket(const std::string& bytes);
    // Appends the commands from the offset to the end; all or nothing.
    bool parse_create_command_parameters(const std::string& bytes, size_t offset);
    // The first command with that name, copied out.
    bool find_command(const std::string& name, s_command_data& out) const;

    static std::string convertShortTo2Char(uint16_t n);
    // Big-endian; missing bytes count as 0.
    static uint16_t convert2CharToShort(const std::string& bytes);
};
