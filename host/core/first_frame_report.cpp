#include "host/core/first_frame_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

void reportFirstFrame() {
    const char* flag = std::getenv("BT_REPORT_FIRST_FRAME");
    if (!flag || std::strcmp(flag, "1") != 0) return;
    // The monotonic clock is shared by all processes, so the benchmark can subtract its own
    // reading taken before it started this one.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "bt-first-frame %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    // The most memory held so far, for the peak at this frame rather than over the whole run.
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                std::fprintf(stderr, "bt-first-frame-peak-kb %ld\n", std::atol(line + 6));
        std::fclose(status);
    }
}
