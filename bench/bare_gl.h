#pragma once
// What the drawing benchmarks share: one hidden window with its GL context for the whole run,
// and the pieces of a bare OpenGL loop (the engine's own shader, a plain vertex layout, a program
// built from them) that the engine's drawing is measured against.
#include <SDL.h>

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <utility>

namespace bench {

inline bool haveGL(int width, int height) {
    struct Window {
        SDL_Window* window = nullptr;
        SDL_GLContext context = nullptr;
        Window(int w, int h) {
            if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
            window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (window) context = SDL_GL_CreateContext(window);
            if (context) SDL_GL_SetSwapInterval(0);
        }
    };
    static Window w(width, height);
    return w.context != nullptr;
}

inline const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";
inline const char* kFragmentShader = R"(
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }
)";

struct BareVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

inline GLuint bareProgram() {
    GLuint p = glCreateProgram();
    for (auto [kind, src] :
         {std::pair{GL_VERTEX_SHADER, kVertexShader}, std::pair{GL_FRAGMENT_SHADER, kFragmentShader}}) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        glAttachShader(p, s);
        glDeleteShader(s);
    }
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_color");
    glBindAttribLocation(p, 2, "a_texCoord");
    glLinkProgram(p);
    return p;
}

// The vertex layout above as attributes 0 to 2 of the bound array buffer.
inline void bareAttributes() {
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(BareVertex), (const void*)0);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BareVertex), (const void*)8);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BareVertex), (const void*)12);
}

}  // namespace bench
