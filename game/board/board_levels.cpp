// The level file: the stages of a run and the main-menu demo.
#include <algorithm>
#include <memory>

#include "game/board/board.h"
#include "game/xml/xml.h"

namespace {

// What the emitters cannot use is dropped: skins on a wave line the HUD does not have (when the
// lines are known), ship lines left without skins, levels without variants.
void dropUnusable(std::vector<sLevelAll>& levels, size_t waveCount) {
    for (sLevelAll& level : levels)
        for (sLevelVariant& variant : level.m_variants) {
            for (sLevelShip& ship : variant.m_ships) {
                auto badLine = [&](const sLevelShipSkins& s) {
                    return waveCount > 0 && (s.m_line < 0 || size_t(s.m_line) >= waveCount);
                };
                ship.m_skins.erase(std::remove_if(ship.m_skins.begin(), ship.m_skins.end(), badLine),
                                   ship.m_skins.end());
            }
            auto noSkins = [](const sLevelShip& s) { return s.m_skins.empty(); };
            variant.m_ships.erase(std::remove_if(variant.m_ships.begin(), variant.m_ships.end(), noSkins),
                                  variant.m_ships.end());
        }
    auto noVariants = [](const sLevelAll& l) { return l.m_variants.empty(); };
    levels.erase(std::remove_if(levels.begin(), levels.end(), noVariants), levels.end());
}

}  // namespace

int cBoard::loadLevelsFromXML(const std::string& file) {
    std::unique_ptr<cXml> xml(cXml::loadXML(file, false));
    std::unique_ptr<cXmlNode> board(xml->getNode("Board"));
    loadLevels(board.get());
    return 0;
}

void cBoard::loadLevels(cXmlNode* board) {
    m_levels.clear();
    m_mainMenuLevels.clear();
    if (!board) return;
    std::unique_ptr<cXmlNode> levels(board->getElem("Levels"));
    loadLevelList(levels.get(), m_levels);
    std::unique_ptr<cXmlNode> menu(board->getElem("MainMenuLevels"));
    loadLevelList(menu.get(), m_mainMenuLevels);
    dropUnusable(m_levels, m_waves.size());
    dropUnusable(m_mainMenuLevels, m_waves.size());
}
