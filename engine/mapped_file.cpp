/*
 * Maps a regular file read-only into memory and unmaps it when the object is destroyed.
 */
#include "engine/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

bool MappedFile::open(const std::string& fullPath) {
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    void* mapped = MAP_FAILED;
    // mmap refuses a length of zero, so empty files are left out here and, like directories, end
    // as MAP_FAILED.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        mapped = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping keeps the file's pages reachable on its own.
    close(fd);
    if (mapped == MAP_FAILED) return false;
    data_ = static_cast<uint8_t*>(mapped);
    size_ = size_t(st.st_size);
    return true;
}

MappedFile::~MappedFile() {
    if (data_) munmap(data_, size_);
}

}  // namespace eng
