#include "game/xml/xml_save.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

enum class Written { NotOpened, Failed, Done };

Written writeAndSync(const pugi::xml_document& doc, const std::string& tmp) {
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return Written::NotOpened;
    pugi::xml_writer_file writer(f);
    doc.save(writer, "\t", pugi::format_default, pugi::encoding_auto);
    bool ok = !std::ferror(f) && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    if (std::fclose(f) != 0) ok = false;
    return ok ? Written::Done : Written::Failed;
}

// The rename is only durable once the directory entry itself reaches the disk.
void syncDirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool saveDocumentAtomically(const pugi::xml_document& doc, const std::string& path) {
    std::string tmp = path + ".tmp";
    Written w = writeAndSync(doc, tmp);
    if (w == Written::NotOpened) return false;  // nothing of ours to clean up
    if (w == Written::Failed || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}
