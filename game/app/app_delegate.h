#pragma once
// The application the host drives: display set-up and the start scene at launch, freezing and
// thawing when the app leaves and comes back to the foreground.
#include "engine/application.h"

class AppDelegate : public eng::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
