/*
 * Keeps a list of the fingers now down, each paired with its id; press adds a pair, find reads it,
 * and lift removes it, which frees the id.
 */
#include "host/core/touch_ids.h"

int TouchIds::press(int64_t finger) {
    int known = find(finger);
    if (known >= 0) return known;
    auto taken = [this](int id) {
        for (const auto& f : fingers_)
            if (f.second == id) return true;
        return false;
    };
    // With ids 1 and 3 taken, the next finger gets 2.
    int id = kMouse + 1;
    while (taken(id)) ++id;
    fingers_.push_back({finger, id});
    return id;
}

int TouchIds::find(int64_t finger) const {
    for (const auto& f : fingers_)
        if (f.first == finger) return f.second;
    return -1;
}

int TouchIds::lift(int64_t finger) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].first == finger) {
            int id = fingers_[i].second;
            fingers_.erase(fingers_.begin() + long(i));
            return id;
        }
    return -1;
}
