#pragma once
// An IPv4 address and a port, each kept in both of the forms the packets and the texts use.
#include <string>

struct sQeLIp_adress {
    std::string ip_with_dot;  // "10.20.30.40"
    std::string ip_4byte;     // the four bytes

    void SetFrom4byteIp(const std::string& bytes);
    void SetFromIpWithDot(const std::string& text);
};

struct sQeLPort {
    std::string port_txt;
    int port = 0;

    // The number is the text's leading decimal number (0 when none; held at the int limits).
    void SetFromTxt(const std::string& text);
    void SetFromInt(int n);
    // The first two bytes, little-endian; missing bytes count as 0.
    void SetFrom2ByteString(const std::string& bytes);
};
