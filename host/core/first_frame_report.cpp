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
}
