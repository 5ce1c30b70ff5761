#pragma once
// The application the host drives: display set-up and the start scene at launch, freezing and
// thawing when the app leaves and comes back to the foreground.
#include <functional>

#include "engine/application.h"

namespace eng {
class Scene;
}

class AppDelegate : public eng::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationBackPressed() override;

    // Builds the first scene in place of the preload screen (the content preview); empty: the game.
    std::function<eng::Scene*()> startScene;
};
