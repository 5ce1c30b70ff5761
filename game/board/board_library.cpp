// The game library: ship shields, the sword template, sword looks, strategies and sounds.
#include <algorithm>
#include <memory>

#include "game/board/board.h"
#include "game/entities/entity.h"
#include "game/xml/xml_children.h"
#include "game/profile/profile.h"
#include "game/widgets/picture.h"
#include "game/xml/xml.h"

// Both the document and its node are owned here and freed on return, node first, so loadGameLib
// must copy out what it keeps. The result is 0 even when loadGameLib gets a null node and loads
// nothing.
int cBoard::loadGameLibFromXML(const std::string& file) {
    std::unique_ptr<cXml> xml(cXml::loadXML(file, false));
    std::unique_ptr<cXmlNode> board(xml->getNode("Board"));
    loadGameLib(board.get());
    return 0;
}

// Adds to the shield, sword look, strategy and sound lists without clearing them, unlike
// loadLevels, so a second call appends its entries after the first ones.
void cBoard::loadGameLib(cXmlNode* board) {
    if (!board) return;
    loadShildsFromXML(board, false);
    loadSwordsFromXML(board, false);
    loadStrategicFromXML(board, false);
    loadSoundLibFromXML(board);
}

// A shield without a picture could neither be seen nor broken; it is left out.
int cBoard::loadShildsFromXML(cXmlNode* board, bool flag) {
    forEachChildElement(board->getXmlNode().child("Shields"), [&](cXmlNode& child) {
        if (!child.getXmlNode().child("Entity_pic")) return;
        sShieldInLib shield;
        shield.m_entity = eng::make<cEntity>();
        child.getAtribute(shield.m_name, "Name");
        child.getAtribute(shield.m_points, "Points");
        // The entity is read from the same element that holds Name and Points.
        shield.m_entity->loadFromXML(&child, false);
        shield.m_entity->hidePicture();
        getPlayLayer()->addChild(shield.m_entity);
        m_shields.push_back(shield);
    });
    return 0;
}

int cBoard::loadSwordsFromXML(cXmlNode* board, bool flag) {
    // The template is optional: without a Sword_idol element m_swordTemplate stays as it was and
    // the looks below still load.
    if (std::unique_ptr<cXmlNode> sword{board->getElem("Sword_idol")}) {
        m_swordTemplate = eng::make<cEntity>();
        m_swordTemplate->loadFromXML(sword.get(), false);
        m_swordTemplate->setVisible(false);
        addChild(m_swordTemplate);
    }
    forEachChildElement(board->getXmlNode().child("SwordsPic"), [&](cXmlNode& child) {
        sSwordsPicLib look;
        child.getAtribute(look.m_name, "Name");
        child.getAtribute(look.m_title, "Title");
        child.getAtribute(look.m_titleId, "TitleId");
        child.getAtribute(look.m_price, "Price");
        // Keeps the price within 0 and kMaxCounter: -50 in the file becomes 0.
        look.m_price = std::clamp(look.m_price, 0, cProfile::kMaxCounter);
        std::string currency;
        child.getAtribute(currency, "Currency");
        // Only the exact lower-case word selects diamonds; a missing or misspelt currency means
        // coins.
        look.m_currency = currency == "diamonds" ? scDiamonds : scCoins;
        child.getAtribute(look.m_boss, "Boss");
        look.m_picture = cPicture::create();
        look.m_picture->loadXML(&child, false);
        look.m_picture->hideNowPicture();
        look.m_picture->setVisible(false);
        addChild(look.m_picture);
        m_swordPics.push_back(look);
    });
    return 0;
}

// A strategy without steps would leave its ships standing off screen; it is left out.
int cBoard::loadStrategicFromXML(cXmlNode* board, bool flag) {
    cProfile* profile = cSingleton<cProfile>::m_this;
    // A board built without a profile, as in content tests, falls back to the constant. The factor
    // is read once, so all strategies of this load share it.
    float speedFactor = profile ? profile->strategySpeedFactor : kStrategySpeedFactor;
    forEachChildElement(board->getXmlNode().child("Strategic"), [&](cXmlNode& child) {
        sStrategicLib strategy;
        strategy.loadFromXML(&child, speedFactor);
        if (!strategy.m_steps.empty()) m_strategics.push_back(strategy);
    });
    return 0;
}

// Sounds are also taken by position (0 hit, 4 throw), so every entry is kept in file order.
int cBoard::loadSoundLibFromXML(cXmlNode* board) {
    forEachChildElement(board->getXmlNode().child("SoundLib"), [&](cXmlNode& child) {
        sSoundLib sound;
        child.getAtribute(sound.m_name, "Name");
        sound.m_sound.loadXML(&child);
        // Nothing is filtered, unlike shields and strategies: dropping entry 2 would shift the
        // throw sound from 4 to 3. Entry 0 is also what playSound falls back to for an index out
        // of range.
        m_sounds.push_back(sound);
    });
    return 0;
}
