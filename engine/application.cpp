/*
 * Keeps the latest constructed application and one shared set of GL attributes reachable through
 * static calls.
 */
#include "engine/application.h"

namespace eng {

namespace {

Application* g_app = nullptr;
GLContextAttrs g_attrs;

}  // namespace

Application::Application() { g_app = this; }

Application::~Application() {
    // Destroying an older instance must leave a newer one registered.
    if (g_app == this) g_app = nullptr;
}

Application* Application::instance() { return g_app; }

void Application::setGLContextAttrs(const GLContextAttrs& a) { g_attrs = a; }

GLContextAttrs Application::glContextAttrs() { return g_attrs; }

}  // namespace eng
