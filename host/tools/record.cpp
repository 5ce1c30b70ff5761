/*
 * Writes a run to a text file while it is played, in the form the replay reads back. Opening a
 * recorder writes the header, starts the run clock and makes that recorder the target of the free
 * hook functions, which do nothing while there is none. From then on the hooks append lines in the
 * order they are called, and the game's wall time follows the frame clock instead of the system's.
 */
#include "host/tools/record.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <sys/stat.h>

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/files.h"
#include "game/profile/profile.h"

namespace {

// Not owned: set at the end of a successful open and cleared when that recorder is destroyed, so
// the hooks do not reach a dead one.
RunRecorder* gRecorder = nullptr;
long gRunClockStart = 0;

// These words must stay the same as those in the replay's kPhases table, or its reader refuses the
// touch lines.
const char* phaseName(eng::TouchPhase p) {
    switch (p) {
    case eng::TouchPhase::Began: return "down";
    case eng::TouchPhase::Moved: return "move";
    case eng::TouchPhase::Ended: return "up";
    case eng::TouchPhase::Cancelled: return "cancel";
    }
    return "up";
}

// Three bytes make 24 bits, cut into four 6-bit indexes; missing bytes count as zero and their
// places become '='. The single byte 77 gives 77 >> 2 = 19, 'T', then (77 & 3) << 4 = 16, 'Q', so
// the text is "TQ==".
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

}  // namespace

// A recorded or replayed run reads the clock it started with plus its frame clock, so the daily
// bonus and the saves' stamps come out the same in the replay.
static std::time_t runClock() { return std::time_t(gRunClockStart + long(eng::Director::instance().totalTime())); }

void setRunClock(long startSeconds) {
    gRunClockStart = startSeconds;
    eng::setWallClock(runClock);
}

long sRunRecord::frames() const {
    long n = 0;
    for (const sRecordItem& item : items) n += item.kind == sRecordItem::Frame ? 1 : 0;
    return n;
}

// With firstTouch 3 and touchCount 2 this copies touches 3 and 4.
std::vector<std::pair<int, eng::Vec2>> sRunRecord::touchesOf(const sRecordItem& item) const {
    auto first = touches.begin() + item.firstTouch;
    return {first, first + item.touchCount};
}

std::string saveFilePath() { return eng::FileUtils::instance().writablePath() + "datag.xml"; }

RunRecorder::~RunRecorder() {
    if (gRecorder == this) gRecorder = nullptr;
    if (file_) std::fclose(file_);
}

namespace {

// The record file and the save are one file (the same path, a link, or where the save will be):
// opening the record would cut the save short before the game reads it.
bool isTheSave(const std::string& recordPath) {
    namespace fs = std::filesystem;
    // With an error code these calls report failure instead of throwing. When either file does not
    // exist yet, equivalent gives false and the resolved paths are compared; weakly_canonical also
    // takes a path whose last parts are missing.
    std::error_code ec;
    fs::path save = saveFilePath();
    if (fs::equivalent(recordPath, save, ec)) return true;
    fs::path a = fs::weakly_canonical(fs::absolute(recordPath, ec), ec);
    fs::path b = fs::weakly_canonical(fs::absolute(save, ec), ec);
    return !a.empty() && a == b;
}

}  // namespace

bool RunRecorder::open(const HostOptions& o, std::string& message) {
    if (isTheSave(o.recordFile)) {
        message = "--record " + o.recordFile + " is the save file; record to another file";
        return false;
    }
    std::vector<uint8_t> save;
    struct stat st;
    // Something there that is not a regular file counts as no save and is written as '-'.
    bool hasSave = stat(saveFilePath().c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (hasSave && st.st_size > cProfile::kMaxSaveBytes) {
        message = "cannot record: the save " + saveFilePath() + " is larger than a save can be (1 MB)";
        return false;
    }
    if (hasSave && !eng::FileUtils::instance().readFile(saveFilePath(), save)) {
        message = "cannot record: the save " + saveFilePath() + " cannot be read";
        return false;
    }
    file_ = std::fopen(o.recordFile.c_str(), "w");
    if (!file_) {
        message = "cannot write record " + o.recordFile + ": " + std::strerror(errno);
        return false;
    }
    // Read before setRunClock replaces the wall clock, so the header's start and the run clock's
    // start are one number.
    long clock = long(eng::wallClock());
    // An empty save is "save" alone: its base64 is nothing.
    std::string saveText = !hasSave ? " -" : save.empty() ? "" : " " + base64(save);
    std::fprintf(file_, "%s\nseed %ld\nclock %ld\nconsent %s\nads %s\nlang %s\nstage %ld\nautoplay %s\nsave%s\n",
                 kRecordMagic, o.seed, clock, o.consent ? "yes" : "no", o.adsReady ? "ready" : "never",
                 o.lang.empty() ? "-" : o.lang.c_str(), o.stage, o.autoplay ? "yes" : "no", saveText.c_str());
    std::fflush(file_);
    setRunClock(clock);
    gRecorder = this;
    return true;
}

void RunRecorder::frame(float dt) {
    // The size is taken at the first frame, so changes before it need no 's' line; frameSize drops
    // them.
    if (!sizeWritten_) {
        eng::Size size = eng::Director::instance().frameSize();
        std::fprintf(file_, "window %d %d\n", int(size.width), int(size.height));
        sizeWritten_ = true;
    }
    // %a writes the float's exact bits: the replay steps by the very same times.
    std::fprintf(file_, "f %a\n", double(dt));
    // Touch and key lines written before this frame leave the buffer with this flush.
    std::fflush(file_);
}

void RunRecorder::touches(eng::TouchPhase phase, const std::vector<std::pair<int, eng::Vec2>>& touches) {
    std::fprintf(file_, "t %s", phaseName(phase));
    for (const auto& [id, at] : touches) std::fprintf(file_, " %d %a %a", id, double(at.x), double(at.y));
    std::fputc('\n', file_);
}

void RunRecorder::back() { std::fputs("k\n", file_); }

void RunRecorder::background(bool on) { std::fprintf(file_, "b %s\n", on ? "on" : "off"); }

void RunRecorder::frameSize(int width, int height) {
    if (sizeWritten_) std::fprintf(file_, "s %d %d\n", width, height);
}

void recordFrame(float dt) {
    if (gRecorder) gRecorder->frame(dt);
}

void recordTouches(eng::TouchPhase phase, const std::vector<std::pair<int, eng::Vec2>>& touches) {
    if (gRecorder) gRecorder->touches(phase, touches);
}

void recordBack() {
    if (gRecorder) gRecorder->back();
}

void recordBackground(bool on) {
    if (gRecorder) gRecorder->background(on);
}

void recordFrameSize(int width, int height) {
    if (gRecorder) gRecorder->frameSize(width, height);
}
