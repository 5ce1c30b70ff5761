#pragma once
// A file's bytes read in place: the system maps the file and brings in only the pages read, and
// reading them is a memory access, not a seek and a read. Fonts are read a glyph at a time, all
// over the file.
#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // False, holding nothing, when the file cannot be opened or is empty.
    bool open(const std::string& fullPath);
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace eng
