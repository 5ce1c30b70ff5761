/* The start-up baseline: the least a program must do to put one textured frame on screen with
 * SDL2 and OpenGL. It opens a window of the game's size with the game's context attributes
 * (8-bit RGBA, 24 depth, 8 stencil, no multisampling), clears, draws one textured quad through a
 * shader (as the game's renderer does), swaps once and exits.
 *
 *   bench_startup_baseline --window WxH
 *
 * With BT_REPORT_FIRST_FRAME=1 it prints "bt-first-frame <CLOCK_MONOTONIC ns>" and
 * "bt-first-frame-peak-kb <VmHWM>" on stderr right after the swap, the same lines the game prints,
 * so the driver times and weighs both alike. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glext.h>

static const char* kVertexShader =
    "attribute vec2 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "varying vec2 v_texCoord;\n"
    "void main() { gl_Position = vec4(a_position, 0.0, 1.0); v_texCoord = a_texCoord; }\n";

static const char* kFragmentShader =
    "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n";

static GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    return shader;
}

static GLuint makeProgram(void) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

/* A small checkerboard made in memory: the baseline reads no files. */
static GLuint makeTexture(void) {
    enum { kSide = 64 };
    static uint8_t pixels[kSide * kSide * 4];
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = pixels + (y * kSide + x) * 4;
            uint8_t v = ((x / 8 + y / 8) & 1) ? 230 : 40;
            p[0] = v;
            p[1] = v / 2;
            p[2] = 255 - v;
            p[3] = 255;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

static void drawQuad(GLuint program, GLuint texture) {
    static const GLfloat vertices[] = {
        /* x, y, u, v */
        -0.8f, -0.8f, 0, 1, 0.8f, -0.8f, 1, 1, -0.8f, 0.8f, 0, 0, 0.8f, 0.8f, 1, 0,
    };
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), vertices);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), vertices + 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

static void reportFirstFrame(void) {
    const char* flag = getenv("BT_REPORT_FIRST_FRAME");
    if (!flag || strcmp(flag, "1") != 0) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(stderr, "bt-first-frame %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return;
    char line[256];
    while (fgets(line, sizeof line, status))
        if (strncmp(line, "VmHWM:", 6) == 0) fprintf(stderr, "bt-first-frame-peak-kb %ld\n", atol(line + 6));
    fclose(status);
}

int main(int argc, char** argv) {
    int width = 450, height = 800;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--window") == 0 && i + 1 < argc && sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 &&
            width > 0 && height > 0) {
            ++i;
            continue;
        }
        fprintf(stderr, "bench_startup_baseline: usage: bench_startup_baseline [--window WxH]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bench_startup_baseline: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    /* The same window flags as the game's, so the window manager and driver treat both alike. */
    SDL_Window* window = SDL_CreateWindow("Start-up baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    if (!context) {
        fprintf(stderr, "bench_startup_baseline: cannot open an OpenGL window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    int pixelWidth = 0, pixelHeight = 0;
    SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);

    GLuint program = makeProgram();
    GLuint texture = makeTexture();
    glViewport(0, 0, pixelWidth, pixelHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad(program, texture);
    SDL_GL_SwapWindow(window);
    reportFirstFrame();

    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
