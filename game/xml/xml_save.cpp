#include "game/xml/xml_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// A temporary older than this was left by a writer that died before its rename.
constexpr time_t kStaleSeconds = 600;

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool writeAndSync(const pugi::xml_document& doc, int fd, std::string& problem) {
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        problem = failure("cannot write the temporary file");
        close(fd);
        return false;
    }
    pugi::xml_writer_file writer(f);
    // The writer drops the result of each write: errno from the one that failed tells why.
    errno = 0;
    doc.save(writer, "\t", pugi::format_default, pugi::encoding_auto);
    bool ok = !std::ferror(f) && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) problem = errno ? failure("cannot write the temporary file") : "cannot write the temporary file";
    return ok;
}

// The rename is only durable once the directory entry itself reaches the disk.
void syncDirectory(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Each write has its own temporary file, so one left by a killed writer is never reused; the old
// ones are cleared away here, long after any writer could still be using them.
void removeStaleTemporaries(const std::string& path) {
    std::string dir = directoryOf(path);
    std::string prefix = path.substr(dir.size()) + ".tmp-";
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    time_t now = std::time(nullptr);
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        struct stat st;
        std::string full = dir + name;
        if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleSeconds)
            unlink(full.c_str());
    }
    closedir(d);
}

}  // namespace

bool saveDocumentAtomically(const pugi::xml_document& doc, const std::string& path, std::string* problem) {
    std::string ignored;
    std::string& why = problem ? *problem : ignored;
    removeStaleTemporaries(path);
    std::string tmp = path + ".tmp-XXXXXX";
    // mkstemp creates with O_EXCL: a name already taken, by a file or a link, is never opened.
    int fd = mkstemp(tmp.data());
    if (fd < 0) {
        why = failure(("cannot create a temporary file in " + directoryOf(path)).c_str());
        return false;
    }
    if (!writeAndSync(doc, fd, why)) {
        unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        why = failure("cannot replace it");
        unlink(tmp.c_str());
        return false;
    }
    syncDirectory(directoryOf(path));
    return true;
}
