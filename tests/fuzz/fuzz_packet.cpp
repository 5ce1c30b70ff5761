// Any bytes as a packet: parsing, the checks, every value decoding and the address helpers.
// Nothing may crash or read out of bounds, and a packet that parses must build back to the very
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/net/net_address.h"
#include "game/net/qel_convert.h"
#include "game/net/qel_packet.h"

namespace {

void decodeEverything(const s_command_data& c) {
    unsigned char b;
    unsigned short s;
    int i;
    float f;
    eng::Vec2 v;
    b2Vec2 w;
    c.getValue(b);
    c.getValue(s);
    c.getValue(i);
    c.getValue(f);
    c.getValue(v);
    c.getValue(w);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    cQELpacket::verifyPacket(bytes);

    cQELpacket p;
    if (p.convertToPacket(bytes)) {
        for (const s_command_data& c : p.commands) decodeEverything(c);
        s_command_data found;
        if (!p.commands.empty() && !p.find_command(p.commands.back().name, found)) std::abort();
        if (!p.createSendPacket() || p.packet != bytes) std::abort();
    }

    // The first byte as an offset into the rest.
    cQELpacket loose;
    if (size > 0) loose.parse_create_command_parameters(bytes.substr(1), data[0]);

    sQeLIp_adress ip;
    ip.SetFromIpWithDot(bytes);
    ip.SetFrom4byteIp(bytes);
    sQeLPort port;
    port.SetFromTxt(bytes);
    port.SetFrom2ByteString(bytes);
    cQelConvert::convert_2char_to_ushort(bytes);
    return 0;
}
