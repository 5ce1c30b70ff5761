/*
 * Turns a text script of touches into a list of events ordered by frame. loadTaps reads the file
 * and hands its text to parseTaps, which drops blank and comment lines, has parseLine split and
 * check each remaining one, and sorts the result. The first bad line ends the parse with a
 * message, and the caller's list is replaced only when the whole text was good.
 */
#include "host/core/taps.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/stat.h>

namespace {

struct PhaseName {
    const char* name;
    eng::TouchPhase phase;
};

const PhaseName kPhases[] = {
    {"down", eng::TouchPhase::Began},
    {"move", eng::TouchPhase::Moved},
    {"up", eng::TouchPhase::Ended},
};

// Wants a digit first because strtol would also take leading spaces or a sign. The whole word must
// be used up, so "12x" fails at the x, and "0" fails because frames start at 1.
bool readFrame(const std::string& word, unsigned& out) {
    if (word.empty() || word[0] < '0' || word[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < 1 || v > INT_MAX) return false;
    out = unsigned(v);
    return true;
}

bool readPhase(const std::string& word, eng::TouchPhase& out) {
    for (const PhaseName& p : kPhases)
        if (word == p.name) {
            out = p.phase;
            return true;
        }
    return false;
}

// Limits the size as well as the form: strtod accepts "inf" and "nan", which the finite check
// turns away.
bool readCoordinate(const std::string& word, float& out) {
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = float(v);
    return true;
}

bool parseLine(const std::string& line, TapEvent& event) {
    std::istringstream words(line);
    std::string frame, phase, x, y, extra;
    words >> frame >> phase >> x >> y;
    // Exactly four words pass: a missing one sets fail, and a fifth one that can still be read
    // rejects the line.
    if (words.fail() || (words >> extra)) return false;
    return readFrame(frame, event.frame) && readPhase(phase, event.phase) && readCoordinate(x, event.position.x) &&
           readCoordinate(y, event.position.y);
}

bool skipped(const std::string& line) {
    // Counting '\r' as blank lets empty lines of a file with CRLF endings pass; a '#' may be
    // indented.
    size_t first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

}  // namespace

bool parseTaps(const std::string& text, const std::string& fileName, std::vector<TapEvent>& out, std::string& message) {
    std::vector<TapEvent> events;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (skipped(line)) continue;
        TapEvent event;
        if (!parseLine(line, event)) {
            message = fileName + ":" + std::to_string(number) +
                      ": expected 'FRAME down|move|up X Y' with FRAME from 1 and X Y in design units";
            return false;
        }
        events.push_back(event);
    }
    // The sort must be stable: a "down" and an "up" both given for frame 5 have to stay in the
    // order they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const TapEvent& a, const TapEvent& b) { return a.frame < b.frame; });
    out = std::move(events);
    return true;
}

bool loadTaps(const std::string& path, std::vector<TapEvent>& out, std::string& message) {
    // Looked at before it is opened: opening a named pipe would wait for a writer.
    struct stat st;
    // Kept in a variable so that the message can tell a path that exists but is no regular file
    // from one that stat could not reach.
    bool exists = stat(path.c_str(), &st) == 0;
    if (!exists || !S_ISREG(st.st_mode)) {
        message = "cannot read taps file " + path + (exists ? ": not a regular file" : "");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        message = "cannot read taps file " + path;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseTaps(text, path, out, message);
}
