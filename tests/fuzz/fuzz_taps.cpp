// Any bytes as a taps file: every line read or refused with one message naming the line. Nothing
// may crash; what is read comes out in frame order with finite positions.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/core/taps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<TapEvent> events;
    std::string message;
    if (!parseTaps(text, "taps.txt", events, message)) {
        if (message.empty() || message.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].frame < 1 || !std::isfinite(events[i].position.x) || !std::isfinite(events[i].position.y))
            std::abort();
        if (i > 0 && events[i].frame < events[i - 1].frame) std::abort();
    }
    return 0;
}
