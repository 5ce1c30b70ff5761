/*
 * Fills the level records from XML by walking down the tree: a list yields levels, a level its
 * variants, a variant its ship lines. Child elements are taken in order, whatever their names.
 * Records are appended and nothing is cleared, so loading twice into the same object doubles its
 * contents.
 */
#include "game/net/qel_convert.h"
#include "game/board/level_records.h"

#include "game/xml/xml_children.h"
#include "game/xml/xml_node.h"

void sLevelShip::loadFromXML(cXmlNode* node) {
    node->getAtribute(m_dir, "Dir");
    node->getAtribute(m_randDir, "RandDir");
    node->getAtribute(m_boss, "Boss");
    node->getAtribute(m_countShip, "CountShip");
    node->getAtribute(m_wMinTime, "WMinTime");
    node->getAtribute(m_wMaxTime, "WMaxTime");
    node->getAtribute(m_wStartTime, "WStartTime");
    node->getAtribute(m_enemy, "Enemy");
    node->getAtribute(m_randPosX, "RandPosX");
    // Skins are numbered from 0; the first missing "Skin_n" ends the list.
    for (int n = 0;; ++n) {
        std::string suffix = cQelConvert::convert_int_to_txt_string(n);
        sLevelShipSkins skin;
        // Skin_0 and Skin_2 without Skin_1 give one skin. The other three results are ignored, so
        // they cannot end the list.
        if (!node->getAtribute(skin.m_shield, "Skin_" + suffix)) break;
        node->getAtribute(skin.m_strategic, "Strategic_" + suffix);
        node->getAtribute(skin.m_life, "Life_" + suffix);
        node->getAtribute(skin.m_line, "Line_" + suffix);
        m_skins.push_back(skin);
    }
}

void sLevelVariant::loadFromXML(cXmlNode* node) {
    node->getAtribute(m_countTorpedo, "CountTorpedo");
    node->getAtribute(m_countEnemy, "CountEnemy");
    forEachChildElement(node->getXmlNode(), [&](cXmlNode& c) {
        m_ships.emplace_back();
        sLevelShip& ship = m_ships.back();
        ship.loadFromXML(&c);
        ship.m_data.m_spawned = 0;
        ship.m_data.m_timer = 0;
        // Must follow loadFromXML, which reads WStartTime; copied earlier, the first wait would be
        // 0.
        ship.m_data.m_next = ship.m_wStartTime;
    });
}

void sLevelAll::loadFromXML(cXmlNode* node) {
    forEachChildElement(node->getXmlNode(), [&](cXmlNode& c) {
        m_variants.emplace_back();
        m_variants.back().loadFromXML(&c);
    });
}

void loadLevelList(cXmlNode* list, std::vector<sLevelAll>& levels) {
    // A null list leaves the levels as they were.
    if (!list) return;
    forEachChildElement(list->getXmlNode(), [&](cXmlNode& c) {
        levels.emplace_back();
        levels.back().loadFromXML(&c);
    });
}
