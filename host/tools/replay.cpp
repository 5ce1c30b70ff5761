/*
 * Reads a recorded run's text back into a record and plays it through the game. Lines are checked
 * one at a time; the first bad one ends the reading with its number in the message, and the
 * caller's record is filled only when the whole text has passed. The data then takes two ways:
 * applyRunRecord copies the header into the options, with the frame count to play, and
 * placeRecordedSave writes the starting save. Both belong before runReplay, which launches the
 * game, hands it the items in file order and stops at that frame count.
 */
#include "host/tools/replay.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <SDL.h>

#include "engine/base64.h"
#include "engine/director.h"
#include "game/profile/profile.h"
#include "host/core/gl_window.h"
#include "host/tools/run.h"
#include "host/core/setup.h"

namespace {

constexpr long kMaxRecordBytes = 512L * 1024 * 1024;
// sRecordItem counts a line's touches in a uint8_t, so this must stay below 256.
constexpr size_t kMaxTouches = 10;

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole token must be a number: "12x" fails because end stops at 'x'. errno is cleared first
// because strtol sets it on overflow but does not reset it on success. A refused token leaves out
// as it was.
bool whole(const std::string& t, long lo, long hi, long& out) {
    if (t.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Decimal or the exact hexadecimal form the recorder writes.
bool real(const std::string& t, double lo, double hi, float& out) {
    if (t.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // strtod also takes "inf" and "nan", and gives an infinity on overflow; isfinite refuses them
    // all.
    if (*end || !std::isfinite(v) || v < lo || v > hi) return false;
    out = float(v);
    return true;
}

struct sPhaseName {
    const char* name;
    eng::TouchPhase phase;
};
const sPhaseName kPhases[] = {{"down", eng::TouchPhase::Began},
                              {"move", eng::TouchPhase::Moved},
                              {"up", eng::TouchPhase::Ended},
                              {"cancel", eng::TouchPhase::Cancelled}};

// One line of the file into the record; the problem when it is not a line a recorder writes.
class LineReader {
public:
    explicit LineReader(sRunRecord& r) : r_(r) {}

    // Returns an empty string for a good line. The item lines are tried first and may come as
    // often as they like; whatever is left is header, refused once an item has been stored.
    std::string read(const std::vector<std::string>& w) {
        const std::string& key = w[0];
        if (key == "f") return frame(w);
        if (key == "t") return touch(w);
        if (key == "k") return plain(w, sRecordItem::Back);
        if (key == "b") return background(w);
        if (key == "s") return size(w, true);
        if (!r_.items.empty()) return quoted(key) + " after the first frame";
        if (key == "window") return size(w, false);
        return header(w);
    }

    // seen_ holds each accepted key with a blank on both sides, as in " seed  clock ", so a key
    // cannot match inside a longer word. The window line is not in this list; the parser tells it
    // by the width.
    std::string missing() const {
        for (const char* key : {"seed", "clock", "consent", "ads", "lang", "stage", "autoplay", "save"})
            if (seen_.find(std::string(" ") + key + " ") == std::string::npos)
                return std::string("no '") + key + "' line";
        return "";
    }

private:
    std::string header(const std::vector<std::string>& w) {
        const std::string& key = w[0];
        static const std::string kKeys = " seed clock consent ads lang stage autoplay save ";
        if (kKeys.find(" " + key + " ") == std::string::npos) return "unknown line " + quoted(key);
        // An empty save has no value: its text is nothing.
        bool emptySave = key == "save" && w.size() == 1;
        if (w.size() != 2 && !emptySave) return "'" + key + "' needs one value";
        if (seen_.find(" " + key + " ") != std::string::npos) return "a second '" + key + "' line";
        const std::string& v = emptySave ? std::string() : w[1];
        // The yes/no branches test the word, then assign, and the comma makes the result true: for
        // "consent no" the assignment yields false, yet ok must be true.
        bool ok = true;
        if (key == "seed")
            ok = whole(v, 0, LONG_MAX, r_.seed);
        else if (key == "clock")
            ok = whole(v, 0, LONG_MAX / 2, r_.clock);
        else if (key == "stage")
            ok = whole(v, 0, 100000, r_.stage);
        else if (key == "consent")
            ok = (v == "yes" || v == "no") && ((r_.consent = v == "yes"), true);
        else if (key == "autoplay")
            ok = (v == "yes" || v == "no") && ((r_.autoplay = v == "yes"), true);
        else if (key == "ads")
            ok = (v == "ready" || v == "never") && ((r_.adsReady = v == "ready"), true);
        else if (key == "lang")
            ok = v == "-" || (v.size() == 2 && std::isalpha((unsigned char)v[0]) && std::isalpha((unsigned char)v[1]));
        else
            ok = v == "-" || eng::base64Decode(v, r_.save);
        if (!ok) return "bad value for '" + key + "'";
        if (key == "save" && long(r_.save.size()) > cProfile::kMaxSaveBytes) return "a save larger than 1 MB";
        if (key == "lang" && v != "-") r_.lang = v;
        // Tells an empty save from none: "save" alone leaves v empty, so hasSave is true, while
        // "save -" makes it false.
        if (key == "save") r_.hasSave = v != "-";
        seen_ += " " + key + " ";
        return "";
    }

    std::string frame(const std::vector<std::string>& w) {
        sRecordItem item;
        // Checked as the float it steps by: --dt 0.000001 is recorded as that float, a hair below.
        if (w.size() != 2 || !real(w[1], 0, kMaxFixedFrameTime, item.dt) || item.dt < float(kMinFrameTime))
            return std::string("a frame needs its time, ") + kFrameTimeRange;
        // Width 0 can stand for no window yet because size() takes nothing below 16.
        if (r_.width == 0) return "a frame before the 'window' line";
        r_.items.push_back(item);
        return "";
    }

    std::string touch(const std::vector<std::string>& w) {
        sRecordItem item;
        item.kind = sRecordItem::Touch;
        // Two words and three per touch: 5 words for one, 32 for ten. With 6 words, (6 - 2) % 3 is
        // 1 and the line is refused.
        if (w.size() < 5 || (w.size() - 2) % 3 != 0 || (w.size() - 2) / 3 > kMaxTouches)
            return "a touch line needs a phase and one to ten 'ID X Y'";
        const sPhaseName* phase = nullptr;
        for (const sPhaseName& p : kPhases)
            if (w[1] == p.name) phase = &p;
        if (!phase) return "unknown touch phase " + quoted(w[1]);
        item.phase = phase->phase;
        // Taken before the touches are added. With 3 stored and a line of two, firstTouch is 3,
        // touchCount ends at 2 and the list grows to 5.
        item.firstTouch = uint32_t(r_.touches.size());
        for (size_t i = 2; i < w.size(); i += 3) {
            long id = 0;
            eng::Vec2 at;
            // A bad touch may leave earlier ones of its line in the list; that does no harm, as
            // the parser then drops the whole record.
            if (!whole(w[i], 0, 63, id) || !real(w[i + 1], -1e5, 1e5, at.x) || !real(w[i + 2], -1e5, 1e5, at.y))
                return "a touch needs an id from 0 to 63 and a position in design units";
            r_.touches.push_back({int(id), at});
            ++item.touchCount;
        }
        r_.items.push_back(item);
        return "";
    }

    std::string plain(const std::vector<std::string>& w, sRecordItem::Kind kind) {
        if (w.size() != 1) return quoted(w[0]) + " takes no value";
        sRecordItem item;
        item.kind = kind;
        r_.items.push_back(item);
        return "";
    }

    std::string background(const std::vector<std::string>& w) {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return "'b' needs on or off";
        sRecordItem item;
        item.kind = sRecordItem::Background;
        item.on = w[1] == "on";
        r_.items.push_back(item);
        return "";
    }

    std::string size(const std::vector<std::string>& w, bool change) {
        long width = 0, height = 0;
        if (w.size() != 3 || !whole(w[1], 16, 16384, width) || !whole(w[2], 16, 16384, height))
            return quoted(w[0]) + " needs a width and a height in pixels, 16 to 16384";
        if (!change) {
            if (r_.width) return "a second 'window' line";
            r_.width = int(width);
            r_.height = int(height);
            return "";
        }
        sRecordItem item;
        item.kind = sRecordItem::FrameSize;
        // The limit of 16384 fits an int16_t, whose largest value is 32767; raising it past that
        // needs wider fields.
        item.width = int16_t(width);
        item.height = int16_t(height);
        r_.items.push_back(item);
        return "";
    }

    sRunRecord& r_;
    std::string seen_;
};

// Without an app, back and background items do nothing; frames, touches and sizes go to the engine
// either way.
void playItem(const sRunRecord& record, const sRecordItem& item, eng::Application* app) {
    eng::Director& director = eng::Director::instance();
    switch (item.kind) {
    case sRecordItem::Frame: director.drawFrame(item.dt); break;
    case sRecordItem::Touch:
        eng::EventDispatcher::instance().dispatchTouches(item.phase, record.touchesOf(item));
        break;
    case sRecordItem::Back:
        if (app) app->applicationBackPressed();
        break;
    case sRecordItem::Background:
        if (!app) break;
        if (item.on)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
        break;
    case sRecordItem::FrameSize: director.setFrameSize(eng::Size(float(item.width), float(item.height))); break;
    }
}

}  // namespace

namespace {

// The longest line a recorder writes: the save line with the largest save, in base64.
constexpr size_t kMaxLineBytes = (cProfile::kMaxSaveBytes + 2) / 3 * 4 + 16;

// One line without its end, LF or CRLF; false at the end of the text or past kMaxLineBytes.
bool nextLine(std::istream& in, std::string& line, bool& tooLong) {
    // Tells the two false results apart for the caller: the end of the text or a line over the
    // limit.
    tooLong = false;
    if (!std::getline(in, line)) return false;
    if (line.size() > kMaxLineBytes) {
        tooLong = true;
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool parseRunRecordFrom(std::istream& in, const std::string& fileName, sRunRecord& out, std::string& message) {
    // Filled on the side and moved out at the end, so a failure leaves out untouched.
    sRunRecord r;
    LineReader reader(r);
    std::string line;
    bool tooLong = false;
    if (!nextLine(in, line, tooLong) || line != kRecordMagic) {
        message = fileName + ": not a Blade Tide record (the first line is not '" + kRecordMagic + "')";
        return false;
    }
    long number = 2;
    for (; nextLine(in, line, tooLong); ++number) {
        std::vector<std::string> w = words(line);
        std::string problem = w.empty() ? "an empty line" : reader.read(w);
        if (problem.empty()) continue;
        message = fileName + ":" + std::to_string(number) + ": " + problem;
        return false;
    }
    // Must be asked after the loop: an overlong line ends it just as the end of the text does.
    if (tooLong) {
        message = fileName + ":" + std::to_string(number) +
                  ": a line longer than a recorder writes (a save is at most 1 MB)";
        return false;
    }
    std::string problem = reader.missing();
    if (problem.empty() && r.width == 0) problem = "no 'window' line";
    if (!problem.empty()) {
        message = fileName + ": " + problem;
        return false;
    }
    out = std::move(r);
    return true;
}

}  // namespace

bool parseRunRecord(const std::string& text, const std::string& fileName, sRunRecord& out, std::string& message) {
    std::istringstream in(text);
    return parseRunRecordFrom(in, fileName, out, message);
}

// Read line by line, never whole: what stays is the record's items and its save.
bool loadRunRecord(const std::string& path, sRunRecord& out, std::string& message) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        message = "cannot read record " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxRecordBytes) {
        message = "record " + path + " is not a regular file of at most 512 MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        message = "cannot read record " + path;
        return false;
    }
    if (!parseRunRecordFrom(in, path, out, message)) return false;
    // A read error ends getline like the end of the file does, so a cut record could have parsed;
    // bad() tells.
    if (in.bad()) {
        message = "cannot read record " + path;
        return false;
    }
    return true;
}

void applyRunRecord(const sRunRecord& record, HostOptions& o) {
    o.headless = true;
    o.seed = record.seed;
    o.seedGiven = true;
    o.consent = record.consent;
    o.adsReady = record.adsReady;
    o.lang = record.lang;
    o.stage = record.stage;
    o.autoplay = record.autoplay;
    o.windowWidth = record.width;
    o.windowHeight = record.height;
    // A negative o.frames asks for the whole record. For 600 recorded frames, -1 gives 600, 100
    // gives 100 and 900 gives 600.
    long frames = record.frames();
    o.frames = o.frames >= 0 && o.frames < frames ? o.frames : frames;
    setRunClock(record.clock);
}

bool placeRecordedSave(const sRunRecord& record, std::string& message) {
    std::string path = saveFilePath();
    struct stat st;
    // Refused even when the record has no save, as the run would then start from the one found
    // here.
    if (stat(path.c_str(), &st) == 0) {
        message = "--replay would overwrite the save " + path + "; give it an empty --data-dir";
        return false;
    }
    if (!record.hasSave) return true;
    FILE* f = std::fopen(path.c_str(), "wb");
    // An empty save is an empty file: nothing to write, and no buffer to write it from.
    bool ok = f &&
              (record.save.empty() || std::fwrite(record.save.data(), 1, record.save.size(), f) == record.save.size());
    // Buffered bytes may be written as late as fclose, so its failure counts as a failed write.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) message = "cannot write the recorded save to " + path;
    return ok;
}

int runReplay(const HostOptions& o, eng::Application* app, FrameScript& script, const sRunRecord& record) {
    GLWindow gl;
    // Only screenshots need real drawing; otherwise the game is launched without GL and no window
    // is opened.
    bool wantGL = !o.screenshots.empty();
    std::string message;
    if (wantGL && !openGLWindow(record.width, record.height, true, gl, message)) {
        reportError("--screenshot needs a display (run under Xvfb or set DISPLAY): " + message);
        return 1;
    }
    setUpAudio(true);
    int status = launchGame(app, wantGL, record.width, record.height) ? 0 : 1;
    long frame = 0;
    for (const sRecordItem& item : record.items) {
        // Asked before the item is played: once the last wanted frame is done, touches and keys
        // after it are left out.
        if (status != 0 || frame >= o.frames) break;
        playItem(record, item, app);
        if (item.kind != sRecordItem::Frame) continue;
        ++frame;
        // Taken between drawing and the swap, after which the back buffer's content is undefined.
        if (!script.takeScreenshots(unsigned(frame), message)) {
            reportError(message);
            status = 1;
        }
        if (gl.window) SDL_GL_SwapWindow(gl.window);
    }
    // The engine goes first, while the GL context its resources may belong to still exists.
    tearDownEngine();
    if (gl.window) closeGLWindow(gl);
    return status;
}
