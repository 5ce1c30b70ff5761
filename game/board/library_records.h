#pragma once
// Entries of the game library: ship shields, sword looks and named sounds.
#include <string>

#include "game/audio/music.h"

class cEntity;
class cPicture;

struct sShieldInLib {
    cEntity* m_entity = nullptr;  // template: never given a body, a hidden child of the play layer
    int m_points = 10;            // points per life of a target built from it
    std::string m_name;
};

// What a sword look costs in the shop, and in which money.
enum eSwordCurrency { scCoins = 0, scDiamonds = 1 };

struct sSwordsPicLib {
    cPicture* m_picture = nullptr;  // a hidden child of the board layer
    std::string m_name;
    std::string m_title;  // the name the player reads
    int m_titleId = 0;    // that name in the localisation table; 0: the title as written
    int m_price = 0;      // 0: free, owned from the start
    eSwordCurrency m_currency = scCoins;
    bool m_boss = false;  // also won from a boss's first defeat
};

struct sSoundLib {
    cMusic m_sound;
    std::string m_name;
};

// A wave line: the height a target sails at and the drawing order it takes.
struct sWaves {
    int m_y = 0;
    int m_zOrder = 0;
};
