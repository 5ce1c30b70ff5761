#pragma once
// The game root's parts that the menus place their pictures in and call on. The menus sit below
// the root, so the root fills this as it builds them and empties it as it goes; without a root
// (tests and previews build menus alone) every slot is empty and the menus fall back on themselves.
namespace eng {
class Layer;
class Node;
}  // namespace eng
class cContinueMenu;
class cGameMenu;

struct sMenuStage {
    eng::Node* root = nullptr;
    eng::Layer* gameLayer = nullptr;
    eng::Layer* menuLayer = nullptr;
    cGameMenu* hud = nullptr;
    cContinueMenu* continueMenu = nullptr;
};

inline sMenuStage& menuStage() {
    static sMenuStage stage;
    return stage;
}
