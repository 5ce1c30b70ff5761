#include "engine/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

// Follows symbolic links, so a link to a file passes, while directories and devices do not.
bool isRegularFile(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty part adds no slash, so joining the root with the search path "" gives the root itself.
std::string joined(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (name.empty()) return dir;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// mkdir -p: every missing level is created; one that exists already is fine.
void makeDirectories(const std::string& dir) {
    // The search starts at 1 to skip the leading slash of an absolute path: "/a/b/c" makes "/a"
    // and "/a/b" here, and the full path after the loop.
    for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1))
        mkdir(dir.substr(0, slash).c_str(), 0755);
    mkdir(dir.c_str(), 0755);
}

// Where per-user data lives when nobody chose: the XDG data home (absolute only, as the XDG
// rules say), else the conventional place under the home directory.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && isAbsolute(xdg)) return joined(xdg, "bladetide/");
    const char* home = std::getenv("HOME");
    if (home && *home) return joined(home, ".local/share/bladetide/");
    // With neither variable usable, the data goes below the current working directory.
    return "bladetide-data/";
}

}  // namespace

FileUtils& FileUtils::instance() {
    // The content root itself is the first search path until someone says otherwise.
    static FileUtils* files = [] {
        auto* f = new FileUtils();
        f->searchPaths_ = {""};
        return f;
    }();
    return *files;
}

void FileUtils::setContentRoot(const std::string& dir) {
    root_ = dir.empty() ? "." : dir;
    found_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_ = paths;
    found_.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(path);
    found_.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolute(name)) return isRegularFile(name) ? name : "";
    auto known = found_.find(name);
    if (known != found_.end()) return known->second;
    // With no search paths at all the content root still answers.
    static const std::vector<std::string> rootOnly = {""};
    const std::vector<std::string>& paths = searchPaths_.empty() ? rootOnly : searchPaths_;
    for (const std::string& p : paths) {
        std::string dir = isAbsolute(p) ? p : joined(root_, p);
        std::string full = joined(dir, name);
        if (isRegularFile(full)) return found_[name] = full;
    }
    // A file missing now may be there later: not remembered.
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::readFile(const std::string& fullPath, std::vector<uint8_t>& out) const {
    return readFileStart(fullPath, SIZE_MAX, out);
}

// The buffer is sized from the file's length once: growing it as the bytes come would hold the
// old and the new buffer at once, twice a large file's size at the peak.
// Read straight from the descriptor: a picture's header is a few bytes, and a stream would read
// (and allocate) a whole buffer for them.
bool FileUtils::readFileStart(const std::string& fullPath, size_t limit, std::vector<uint8_t>& out,
                              size_t* fileSize) const {
    out.clear();
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    size_t want = std::min(size_t(st.st_size), limit), got = 0;
    out.resize(want);
    bool ok = true;
    while (got < want) {
        ssize_t n = ::read(fd, out.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        got += size_t(n);
    }
    ::close(fd);
    out.resize(ok ? got : 0);  // a file cut short since it was measured gives what it has
    if (fileSize) *fileSize = ok ? size_t(st.st_size) : 0;
    return ok;
}

std::vector<uint8_t> FileUtils::getData(const std::string& name) const {
    std::vector<uint8_t> bytes;
    std::string full = fullPathForFilename(name);
    // The result of the read is not needed, as a failure leaves bytes empty; callers cannot tell a
    // missing file from an empty one.
    if (!full.empty()) readFile(full, bytes);
    return bytes;
}

std::string FileUtils::getString(const std::string& name) const {
    std::vector<uint8_t> bytes = getData(name);
    return std::string(bytes.begin(), bytes.end());
}

std::string FileUtils::writablePath() const {
    std::string dir = writable_.empty() ? defaultWritablePath() : withSlash(writable_);
    // Runs on each call, so a directory removed in the meantime is made again. The path always
    // ends in a slash here, which is cut off for mkdir.
    makeDirectories(dir.substr(0, dir.size() - 1));
    return dir;
}

// Nothing is created until writablePath() is called; an empty string brings back the default
// location.
void FileUtils::setWritablePath(const std::string& dir) { writable_ = dir; }

}  // namespace eng
