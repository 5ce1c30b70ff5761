#pragma once
// The play field: an engine layer holding every picture in play, the Box2D world and its
// contact listener, and the content of the board file, the game library and the level file.
// The status machine, throwing, scoring, waves and breaking live in their own files.
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/layer.h"
#include "engine/particles.h"
#include "game/app/singleton.h"
#include "game/board/broken_records.h"
#include "game/board/level_records.h"
#include "game/board/library_records.h"
#include "game/board/strategic.h"

class cEntity;
class cIdol;
class cPicture;
class cXmlNode;

class cBoard : public eng::Layer, public b2ContactListener, public cSingleton<cBoard> {
public:
    cBoard();
    ~cBoard() override;

    // The physics world: gravity (0, -20), sleeping allowed, this board as its contact listener.
    void initScene();
    b2World* getWorld() const { return m_world; }

    // Content files (board_content.cpp, board_library.cpp, board_levels.cpp).
    bool loadXML();
    int loadGameLibFromXML(const std::string& file);
    int loadLevelsFromXML(const std::string& file);
    // The same from an already parsed root element "Board".
    void loadBoardFile(cXmlNode* board);
    void loadGameLib(cXmlNode* board);
    void loadLevels(cXmlNode* board);
    int loadShildsFromXML(cXmlNode* board, bool flag);
    int loadSwordsFromXML(cXmlNode* board, bool flag);
    int loadStrategicFromXML(cXmlNode* board, bool flag);
    int loadSoundLibFromXML(cXmlNode* board);

    // The class for an entity kind, its object type code set; none for kinds without a class.
    cEntity* createEntinityByType(int kind);

    // Look-ups by name: the first exact match, else entry 0, else none (empty library).
    sShieldInLib* findShield(const std::string& name);
    sStrategicLib* findStrategic(const std::string& name);
    sSoundLib* findSound(const std::string& name);
    sSwordsPicLib* findSwordPic(const std::string& name);
    // The position of the first sound of that name; 0 when absent.
    int findSoundIndex(const std::string& name) const;
    // The wave line of that index; none when the HUD has no such line.
    const sWaves* waveLine(int index) const;

    // The layer every entity and shield template lives in (made by loadXML, or on first need).
    eng::Layer* getPlayLayer();

    // Physics and scene.
    b2World* m_world = nullptr;
    float m_fixedStep = 1.0f / 60;
    float m_accumulator = 0;
    eng::Layer* m_playLayer = nullptr;
    eng::Rect m_visible;
    std::vector<sWaves> m_waves;

    // Content.
    std::vector<sShieldInLib> m_shields;
    cEntity* m_swordTemplate = nullptr;
    std::vector<sSwordsPicLib> m_swordPics;
    std::vector<sStrategicLib> m_strategics;
    std::vector<sSoundLib> m_sounds;
    std::vector<sBrokenShild> m_broken;
    cPicture* m_pointsTemplate = nullptr;
    cEntity* m_horizont = nullptr;
    eng::ParticleSystem* m_superweapon = nullptr;
    std::vector<sLevelAll> m_levels;
    std::vector<sLevelAll> m_mainMenuLevels;

    // Status.
    int m_status = 0;
    int m_lives = 3;
};
