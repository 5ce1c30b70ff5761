#pragma once
// The first-run guide: on the first stage of a first game three steps stop play until the player
// answers them (how to throw, with a faint line where a sword thrown now would meet a ship's
// course; what the sword number means; what a power does when one first fills), and the first
// bonus skiff and pickups get a caption of one line. What has been shown is kept in the save, so
// each comes once; "How to play" in the settings clears it. Loaded once from "xml/guide.xml".
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/layer.h"

class cPicture;
class cText;
class cEnShip;

// One bit per step and first sight in the profile's guideSeen.
enum eGuideSeen {
    gsThrow = 1,
    gsSupply = 2,
    gsPowers = 4,
    gsBonusShip = 8,
    gsCoin = 16,
    gsDiamond = 32,
    gsHeart = 64,
};

// The steps that wait for the player.
enum eGuideStep { gdNone = -1, gdThrow = 0, gdSupply = 1, gdSlow = 2, gdBomb = 3, gdStepCount = 4 };

struct sGuideText {
    std::string text;
    int id = 0;
    std::string line;
    int lineId = 0;
    float y = 760;
};

class cGuide : public eng::Layer {
public:
    cGuide();

    virtual bool loadFromXML(const std::string& path);
    // Watches the board in play and brings each step and caption up when it matters.
    void update(float dt) override;
    // The step waiting for the player; gdNone while play goes on.
    int waiting() const { return step; }
    // The throw step is still to come on this first stage: a new player has not thrown yet.
    bool throwDue() const;
    // A step is up and no tap has answered it yet.
    bool waitsForTap() const { return step != gdNone && !resumed; }
    // The answer to a waiting step (the shade's tap): the throw step hands the tap to the board,
    // which throws it; the others take the tap and play goes on.
    void answer(eng::Touch* touch, eng::Event* event);
    // Everything shown before is shown again, from the next stage in play.
    void replay();
    // Where the throw step's line stands across the field (the x a tap throws from).
    float aimX() const { return aim; }

    cPicture* shade = nullptr;
    cPicture* caption = nullptr;
    cPicture* aimLine = nullptr;
    cText* line = nullptr;
    cText* note = nullptr;

private:
    void show(int s);
    void close();
    void checkSteps(float dt);
    void checkNotes();
    bool placeAim(float dt);
    void showNote(int index);
    void mark(int bits);

    sGuideText steps[gdStepCount];
    std::vector<sGuideText> notes;  // bonus skiff, coin, diamond, heart
    float noteSeconds = 3;
    int captionSize = 40;  // the file's; a language may ask for a smaller one per caption
    float noteTimer = 0;
    int step = gdNone;
    bool resumed = false;  // the throw step let a tap through; it ends once a sword flies
    float aim = 375;
};
