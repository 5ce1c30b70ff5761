#pragma once
// The preload screen: the first thing on screen, itself a picture (the background of "main" in
// "xml/preload.xml") with the logo as a child, and later the parent of everything the game shows.
// It is drawn at least once before the heavy start-up work, which it hands over once, on the
// first frame whose accumulated time passes 0.01 s.
#include <string>

#include "engine/layer.h"
#include "game/base/singleton.h"
#include "game/widgets/picture.h"

class cPreLoad : public cPicture, public cSingleton<cPreLoad> {
public:
    cPreLoad();

    // Background from "main", the logo from its child "Logo", centred on the visible area.
    virtual bool loadFromXML(const std::string& file);
    // Brings the screen and its logo (local z 6000) into view.
    void ShowMenu();
    void update(float dt) override;

    // Where the game root is built: filled by the root, called once, on the hand-over frame,
    // with this screen as the parent to build under. While it is empty the screen stays as it is.
    static inline void (*onHandOver)(cPreLoad* screen) = nullptr;

    cPicture* logo = nullptr;
    float elapsed = 0;
    bool started = false;
};

// An empty scene holding the loaded and shown preload screen.
eng::Scene* createStartScene();

// Starts decoding the pictures of the preload screen and of everything the hand-over builds in the
// background. Called before the window opens, which takes a while; the screens then find them
// decoded when they are built.
void prefetchStartScreen();
