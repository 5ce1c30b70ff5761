#pragma once
// The stages of a run as the level file gives them: levels, their variants, and the ship lines
// that emit targets.
#include <string>
#include <vector>

#include "engine/math.h"

class cXmlNode;

// Run-time spawn state of a ship line.
struct sLevelShipData {
    int m_spawned = 0;  // targets emitted so far in this stage
    float m_timer = 0;  // seconds since the last emission
    float m_next = 0;   // wait before the next emission
    void reset() {
        m_spawned = 0;
        m_timer = 0;
    }
};

// One look a ship line may give its target.
struct sLevelShipSkins {
    std::string m_strategic;
    std::string m_shield;
    int m_life = 0;
    int m_line = 0;  // wave line index
};

struct sLevelShip {
    sLevelShipData m_data;
    std::vector<sLevelShipSkins> m_skins;
    int m_enemy = 0;      // target kind: an eShipKind, or any other value
    int m_dir = 0;        // negative: enters on the right moving left; its size multiplies the speed
    bool m_boss = false;  // the line's ships are the boss of a boss stage
    bool m_randDir = false;
    int m_countShip = 0;
    int m_wMinTime = 0;  // seconds
    int m_wMaxTime = 0;  // wait range, seconds
    float m_wStartTime = 0;
    eng::Vec2 m_randPosX;  // x: left end, y: width of a kind-4 start range

    void loadFromXML(cXmlNode* node);
};

struct sLevelVariant {
    int m_countTorpedo = 0;  // swords of the stage
    int m_countEnemy = 0;    // targets to dispose of
    std::vector<sLevelShip> m_ships;

    void loadFromXML(cXmlNode* node);
};

struct sLevelAll {
    std::vector<sLevelVariant> m_variants;

    void loadFromXML(cXmlNode* node);
};

// Every child element of `list` read as one level, in order.
void loadLevelList(cXmlNode* list, std::vector<sLevelAll>& levels);
