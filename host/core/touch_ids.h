#pragma once
// Touch ids for the engine: the mouse is touch 0; each finger on a touch screen gets the lowest
// free id from 1 while it is down (the system's own finger ids are large and never reused).
#include <cstddef>
#include <cstdint>
#include <vector>

class TouchIds {
public:
    static constexpr int kMouse = 0;

    // The id of a finger that just went down.
    int press(int64_t finger);
    // The id of a finger that is down; -1 when it is not.
    int find(int64_t finger) const;
    // The id of a finger that went up, freed for the next one; -1 when it was not down.
    int lift(int64_t finger);
    size_t down() const { return fingers_.size(); }

private:
    std::vector<std::pair<int64_t, int>> fingers_;
};
