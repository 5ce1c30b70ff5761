#pragma once
// The host log: every call across the host bridge as one JSON line,
//   {"frame":N,"class":"QelAds","method":"showRewardedAd","args":[],"result":true}
// written as the call happens and flushed at once, so a crash loses no line.
#include <cstdio>
#include <string>
#include <vector>

class HostLog {
public:
    HostLog() = default;
    HostLog(const HostLog&) = delete;
    HostLog& operator=(const HostLog&) = delete;
    ~HostLog();

    // Creates (truncates) the file; false with one message line when it cannot be written.
    bool open(const std::string& path, std::string& message);
    // result is JSON already: true, false or null.
    void write(unsigned frame, const char* hostClass, const char* method, const std::vector<std::string>& args,
               const char* result);

private:
    std::FILE* file_ = nullptr;
};

// A JSON string literal of UTF-8 text; malformed bytes become U+FFFD so the line stays valid JSON.
std::string jsonString(const std::string& text);
