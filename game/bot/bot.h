#pragma once
// The built-in player. Every frame it looks at what is on screen and answers as a player would:
// PLAY on the title screen (the shop first, for any sword it can pay for), a throw at the ship worth most when a sword
// is ready, the powers once charged, the continue when it is offered, the restart after a game over (home, when a sword
// can be bought), EQUIP for a gifted sword. It only reads the game; everything it does is a tap through the input
// dispatcher, the path a finger takes, at the place the button is drawn. What it does depends only on what the game
// shows, so a seeded headless run plays the same every time.
#include "engine/layer.h"
#include "engine/math.h"

class cGameRoot;
class cPicture;

class cBot : public eng::Node {
public:
    // A new bot, taking its turn every frame from now on (before steps switched on later).
    static cBot* create();

    void update(float dt) override;

    long taps = 0;  // taps made so far

private:
    // Lifts the finger of the last frame's tap; true while a tap or its pause is under way.
    bool finishTap(float dt);
    void tap(eng::Vec2 at, float pause);
    bool pressButton(cPicture* button);
    bool answerScreens(cGameRoot& root, float dt);
    void answerStreak(cGameRoot& root, float dt);
    void answerGuide(cGameRoot& root);
    void answerContinue(cGameRoot& root, float dt);
    bool usePowers(cGameRoot& root);
    void play(cGameRoot& root, float dt);

    bool fingerDown_ = false;
    eng::Vec2 finger_;
    float pause_ = 0;      // seconds before the next tap
    float offerWait_ = 0;  // seconds the continue offer has waited for its video
};
