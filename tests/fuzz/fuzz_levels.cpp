// Any bytes as a game library and as a level file: read into the board's records, looked up
// by name, checked by the content checker (which loads the files they name). Nothing may crash,
// leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "game/board/board.h"
#include "game/content/content_check.h"
#include "game/entities/entity.h"
#include "game/xml/xml_node.h"

#include "fuzz_content.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzcontent::useBuiltContent();

    std::string text(reinterpret_cast<const char*>(data), size);
    // Files the input names are loaded from the built content, as the checker loads them.
    checkBoardContent({text, text, text}, loadContentFile);

    pugi::xml_document doc;
    pugi::xml_node element = fuzzcontent::rootElement(doc, data, size);
    if (!element) return 0;
    cXmlNode node(element);

    cBoard* board = new cBoard();
    board->initScene();
    board->m_waves.resize(size % 30);
    board->loadBoardFile(&node);
    board->loadGameLib(&node);
    board->loadLevels(&node);
    for (const sLevelAll& level : board->m_levels)
        for (const sLevelVariant& v : level.m_variants)
            for (const sLevelShip& ship : v.m_ships)
                for (const sLevelShipSkins& skin : ship.m_skins) {
                    board->findShield(skin.m_shield);
                    if (sStrategicLib* s = board->findStrategic(skin.m_strategic)) {
                        sStrategicLib copy = *s;
                        copy.initRand();
                        sStrategicPlay play;
                        for (int i = 0; i < 20; ++i) stepStrategy(copy, ship.m_dir, play, 1.0f / 60);
                    }
                    board->waveLine(skin.m_line);
                }
    board->findSoundIndex("coins");
    board->removeAllChildren();
    board->release();
    fuzzcontent::releaseRun();
    return 0;
}
