#include "game/widgets/hold.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<const eng::Node*>& heldParts() {
    static std::vector<const eng::Node*> parts;
    return parts;
}

}  // namespace

namespace hold {

void set(const eng::Node* part, bool held) {
    std::vector<const eng::Node*>& parts = heldParts();
    auto at = std::find(parts.begin(), parts.end(), part);
    if (held && part && at == parts.end()) parts.push_back(part);
    if (!held && at != parts.end()) parts.erase(at);
}

bool covers(const eng::Node* node) {
    const std::vector<const eng::Node*>& parts = heldParts();
    // Nothing held, which is nearly always: no walk up the tree.
    if (parts.empty()) return false;
    for (; node; node = node->parent())
        if (std::find(parts.begin(), parts.end(), node) != parts.end()) return true;
    return false;
}

void releaseAll() { heldParts().clear(); }

}  // namespace hold
