// The run report written in place: the head and each stage once, the tail rewritten after it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/tools/report.h"

ReportFile::~ReportFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool ReportFile::open(const std::string& path, long seed, std::string& message) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        message = "cannot write report " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    std::string head = reportHead(seed);
    stagesEnd_ = long(head.size());
    return writeAt(0, head + reportTail(totals_), message);
}

// The stage and the new tail go out in one write from where the old tail began; the file is then
// cut at the new end, should the new tail be the shorter.
bool ReportFile::append(const sStageRecord& s, std::string& message) {
    std::string text = reportStageSeparator(totals_.stages) + stageJson(s);
    long stageBytes = long(text.size());
    totals_.add(s);
    text += reportTail(totals_);
    if (!writeAt(stagesEnd_, text, message)) return false;
    stagesEnd_ += stageBytes;
    if (::ftruncate(fd_, off_t(stagesEnd_ - stageBytes + long(text.size()))) != 0) {
        message = "cannot write report " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool ReportFile::writeAt(long offset, const std::string& text, std::string& message) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::pwrite(fd_, text.data() + done, text.size() - done, off_t(offset + long(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            message = "cannot write report " + path_ + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += size_t(n);
    }
    return true;
}
