#pragma once
// The application delegate the host drives: launch, background, foreground.
namespace eng {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The phone's Back key, or Esc on a keyboard.
    virtual void applicationBackPressed() {}

    static void setGLContextAttrs(const GLContextAttrs& a);
    static GLContextAttrs glContextAttrs();
};

}  // namespace eng
