#pragma once
// File access: search paths (the content root, then "hd" below it), full paths, a writable
// per-user directory, existence and reading whole files.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& instance();

    void setContentRoot(const std::string& dir);
    const std::string& contentRoot() const { return root_; }
    // Paths relative to the content root (or absolute); searched in order.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The first existing file among the search paths; "" when none. Absolute names stand as they are.
    // A name found is remembered until the root or the search paths change: the content does not
    // move while the game runs, and every label and picture asks for its font or image by name.
    // The main thread's only: the names found are not locked.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool readFile(const std::string& fullPath, std::vector<uint8_t>& out) const;
    // At most the first `limit` bytes, for a file whose header is all that is needed; the whole
    // file's length goes to fileSize when asked for.
    bool readFileStart(const std::string& fullPath, size_t limit, std::vector<uint8_t>& out,
                       size_t* fileSize = nullptr) const;
    std::vector<uint8_t> getData(const std::string& name) const;  // empty when missing
    std::string getString(const std::string& name) const;

    // Ends with '/'. Created on first use.
    std::string writablePath() const;
    void setWritablePath(const std::string& dir);

private:
    std::string root_ = ".";
    std::vector<std::string> searchPaths_;
    std::string writable_;
    mutable std::map<std::string, std::string> found_;
};

}  // namespace eng
