// Look-ups in the game library: the first entry of that name, entry 0 when none matches.
#include "game/board/board.h"

namespace {

// The pointer aims into the vector itself, so it holds only until that list grows; null comes back
// only when the list is empty.
template <class T>
T* firstNamed(std::vector<T>& list, const std::string& name) {
    for (T& entry : list)
        if (entry.m_name == name) return &entry;
    return list.empty() ? nullptr : &list.front();
}

}  // namespace

sShieldInLib* cBoard::findShield(const std::string& name) { return firstNamed(m_shields, name); }

sStrategicLib* cBoard::findStrategic(const std::string& name) { return firstNamed(m_strategics, name); }

sSoundLib* cBoard::findSound(const std::string& name) { return firstNamed(m_sounds, name); }

sSwordsPicLib* cBoard::findSwordPic(const std::string& name) { return firstNamed(m_swordPics, name); }

int cBoard::findSoundIndex(const std::string& name) const {
    for (size_t i = 0; i < m_sounds.size(); ++i)
        if (m_sounds[i].m_name == name) return int(i);
    // A miss, even in an empty list, looks like a match at 0, so convertToBrokenAnyIdol checks
    // size and name before playing "break".
    return 0;
}
