/*
 * Turns bridge calls into JSON lines, building each line whole before it goes to the file. Until
 * open() has succeeded, write() does nothing, so callers need not check whether a log was asked
 * for.
 */
#include "host/services/host_log.h"

#include <cerrno>
#include <cstring>

#include "engine/utf8.h"

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (uint32_t cp : eng::utf8Decode(text)) {
        switch (cp) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // JSON forbids raw control characters, and some readers take U+2028 and U+2029 as line
            // ends. All of these fit one four-digit escape, which needs seven bytes with its
            // terminator.
            if (cp < 0x20 || cp == 0x7F || cp == 0x2028 || cp == 0x2029) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04X", unsigned(cp));
                out += esc;
            } else {
                eng::utf8Append(out, cp);
            }
        }
    }
    return out + "\"";
}

HostLog::~HostLog() {
    if (file_) std::fclose(file_);
}

bool HostLog::open(const std::string& path, std::string& message) {
    // Opening again closes the earlier log first; if the new file then fails, file_ is null and
    // logging stops.
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (file_) return true;
    message = "cannot write host log " + path + ": " + std::strerror(errno);
    return false;
}

void HostLog::write(unsigned frame, const char* hostClass, const char* method, const std::vector<std::string>& args,
                    const char* result) {
    if (!file_) return;
    std::string line = "{\"frame\":" + std::to_string(frame) + ",\"class\":" + jsonString(hostClass) +
                       ",\"method\":" + jsonString(method) + ",\"args\":[";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + jsonString(args[i]);
    line += std::string("],\"result\":") + result + "}\n";
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
}
