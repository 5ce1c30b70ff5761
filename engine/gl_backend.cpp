// The OpenGL backend: the GLES 2.0 subset (one shader program, the frame's vertices and indices
// streamed into one VBO and one IBO once a frame, the quad pattern in an IBO of its own), so the
// same code runs on desktop Mesa and on a phone.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#ifdef __ANDROID__
#include <GLES2/gl2.h>
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include "engine/pot_resize.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace eng {

namespace {

// No #version line: desktop GL reads it as GLSL 1.10 and GLES as GLSL ES 1.00, and the precision
// statement is only seen by GLES.
const char* kVertexShader = R"(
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

const char* kFragmentShader = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "gl: shader does not compile: %s\n", log);
    }
    return shader;
}

bool isMipmapFilter(uint32_t f) { return f >= GL_NEAREST_MIPMAP_NEAREST && f <= GL_LINEAR_MIPMAP_LINEAR; }

bool repeatsOrMipmaps(const Texture& t) {
    return t.wrapS() != GL_CLAMP_TO_EDGE || t.wrapT() != GL_CLAMP_TO_EDGE || isMipmapFilter(t.minFilter());
}

// Small pictures read from files share pages of this side, each with a border around it of the
// pixels that linear filtering at its edge would read: its own edge where it clamps, its opposite
// edge where it repeats. Drawing from one page instead of switching textures between sprites is
// what saves the driver's time.
constexpr int kPageSide = 1024, kMaxPictureSide = 512, kMaxPages = 8;

bool wrapFitsPage(uint32_t wrap) { return wrap == GL_CLAMP_TO_EDGE || wrap == GL_REPEAT; }

bool fitsPage(const Texture& t) {
    return !t.sourceFile().empty() && t.width() > 0 && t.height() > 0 && t.width() <= kMaxPictureSide &&
           t.height() <= kMaxPictureSide && wrapFitsPage(t.wrapS()) && wrapFitsPage(t.wrapT()) &&
           t.minFilter() == GL_LINEAR && t.magFilter() == GL_LINEAR;
}

// The texel a border pixel (at -1 or n) repeats.
int borderSource(int at, int n, bool repeats) {
    if (repeats) return (at + n) % n;
    return std::clamp(at, 0, n - 1);
}

std::vector<uint8_t> withBorder(const Texture& t) {
    const int w = t.width(), h = t.height(), bw = w + 2, bh = h + 2;
    const uint8_t* rgba = t.pixels().data();
    std::vector<uint8_t> out(size_t(bw) * size_t(bh) * 4);
    for (int y = 0; y < bh; ++y) {
        const int sy = borderSource(y - 1, h, t.wrapT() == GL_REPEAT);
        for (int x = 0; x < bw; ++x) {
            const int sx = borderSource(x - 1, w, t.wrapS() == GL_REPEAT);
            std::memcpy(&out[(size_t(y) * bw + x) * 4], &rgba[(size_t(sy) * w + sx) * 4], 4);
        }
    }
    return out;
}

// Pictures in rows (shelves) filled left to right; a picture goes on the first shelf with room
// and of its height or a little more, else on a new shelf.
struct Page {
    Texture* texture = nullptr;  // retained; its GL name is the page's
    struct Shelf {
        int y, height, x;
    };
    std::vector<Shelf> shelves;
    int top = 0;

    bool findRoom(int w, int h, int& x, int& y) {
        for (Shelf& s : shelves)
            if (h <= s.height && h * 4 >= s.height * 3 && s.x + w <= kPageSide) {
                x = s.x;
                y = s.y;
                s.x += w;
                return true;
            }
        if (top + h > kPageSide || w > kPageSide) return false;
        shelves.push_back({top, h, w});
        x = 0;
        y = top;
        top += h;
        return true;
    }
};

class GLBackend : public RenderBackend {
public:
    GLBackend();
    ~GLBackend() override;
    void beginFrame(int pixelWidth, int pixelHeight, const Affine& designToClip, Color4F clear) override;
    void uploadFrame(const Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                     uint32_t indexCount) override;
    void drawBatch(const Batch& batch) override;
    void endFrame() override {}
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    void releaseTexture(uint32_t glName) override;
    const Texture::PagePlace* pagePlace(Texture& t) override;

private:
    bool placeOnPage(Texture& t);
    Page* newPage();
    void bind(Texture* texture);
    void applyParams(Texture& t);
    void upload(const Texture& t);
    bool needsStretch(const Texture& t) const;
    // The frame's vertices or indices into the bound buffer of that target.
    void stream(GLenum target, GLsizeiptr bytes, const void* data, GLsizeiptr& capacity);
    void pointAttributesAt(uint32_t firstVertex);
    void bindIndices(GLuint ibo);

    GLuint program_ = 0, vbo_ = 0, ibo_ = 0, quadIbo_ = 0, white_ = 0;
    GLsizeiptr vboCapacity_ = 0, iboCapacity_ = 0;  // bytes of the buffers' stores (browser only)
    GLint projection_ = -1;
    int width_ = 0, height_ = 0;
    GLuint boundTexture_ = 0, boundIndices_ = 0;
    uint32_t attributesAt_ = 0;  // the vertex the attribute pointers start at
    BlendFunc blend_{0, 0};
    // Uploaded textures by name, so they can be told to upload again if this context goes away.
    std::unordered_map<uint32_t, Texture*> uploaded_;
    // WebGL 1 and OpenGL ES 2: a texture repeats or mipmaps only at power-of-two sides.
    bool powerOfTwoOnly_ = false;
    std::unordered_set<uint32_t> stretched_;  // names of the textures uploaded stretched
    std::vector<Page> pages_;
    bool pagesAllowed_ = false;
    uint32_t serial_ = 0;  // what the pictures placed by this backend note as their owner
};

GLBackend::GLBackend() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glBindAttribLocation(program_, kPosition, "a_position");
    glBindAttribLocation(program_, kColor, "a_color");
    glBindAttribLocation(program_, kTexCoord, "a_texCoord");
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) std::fprintf(stderr, "gl: shader program does not link\n");
    glDeleteShader(vs);
    glDeleteShader(fs);
    projection_ = glGetUniformLocation(program_, "u_projection");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glGenBuffers(1, &quadIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(Renderer::kMaxBatchVertices / 4 * 6 * sizeof(uint16_t)),
                 quadIndexPattern(), GL_STATIC_DRAW);

    // Untextured batches sample this, so one shader serves both.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    powerOfTwoOnly_ = version && std::strncmp(version, "OpenGL ES 2", 11) == 0 &&
                      !(extensions && std::strstr(extensions, "GL_OES_texture_npot"));
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    pagesAllowed_ = maxSide >= kPageSide;
    static uint32_t backends = 0;
    serial_ = ++backends;
    Texture::setUploader(this);
}

GLBackend::~GLBackend() {
    // A page's texture may outlive this backend (the autorelease pool holds it until drained):
    // its name is given back here, so that it cannot be deleted later in another context.
    for (Page& page : pages_) {
        glDeleteTextures(1, &page.texture->glName);
        page.texture->glName = 0;
        page.texture->release();
    }
    if (Texture::uploader() == this) Texture::setUploader(nullptr);
    for (auto& entry : uploaded_) {
        glDeleteTextures(1, &entry.first);
        entry.second->glName = 0;
        entry.second->paramsDirty = true;
    }
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteProgram(program_);
}

void GLBackend::beginFrame(int pixelWidth, int pixelHeight, const Affine& m, Color4F clear) {
    width_ = pixelWidth;
    height_ = pixelHeight;
    glViewport(0, 0, pixelWidth, pixelHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);

    glUseProgram(program_);
    // The design-to-clip affine as a column-major 4x4 matrix.
    const GLfloat projection[16] = {m.a, m.b, 0, 0, m.c, m.d, 0, 0, 0, 0, 1, 0, m.tx, m.ty, 0, 1};
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);

    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    pointAttributesAt(0);

    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Another user of the context may have changed these since the last frame.
    boundTexture_ = 0;
    boundIndices_ = 0;
    blend_ = BlendFunc{0, 0};
}

// Indices are 16-bit and count from a batch's first vertex, and GLES 2 has no base vertex for a
// draw call: the attributes are pointed at that vertex instead.
void GLBackend::pointAttributesAt(uint32_t firstVertex) {
    const GLsizei stride = sizeof(Vertex);
    const size_t at = size_t(firstVertex) * sizeof(Vertex);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, (const void*)(at + offsetof(Vertex, pos)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (const void*)(at + offsetof(Vertex, color)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, (const void*)(at + offsetof(Vertex, u)));
    attributesAt_ = firstVertex;
}

void GLBackend::bindIndices(GLuint ibo) {
    if (ibo == boundIndices_) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    boundIndices_ = ibo;
}

void GLBackend::applyParams(Texture& t) {
    // A texture first drawn plain and then told to repeat needs its stretched copy now.
    if (needsStretch(t) != (stretched_.count(t.glName) != 0)) {
        upload(t);
        t.releasePixels();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(t.minFilter()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(t.magFilter()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(t.wrapS()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(t.wrapT()));
    if (isMipmapFilter(t.minFilter())) glGenerateMipmap(GL_TEXTURE_2D);
    t.paramsDirty = false;
}

// Textures reach the graphics card the first time they are drawn.
void GLBackend::bind(Texture* t) {
    GLuint name = white_;
    if (t && (t->glName || !t->pixels().empty())) {
        if (!t->glName) {
            glGenTextures(1, &t->glName);
            glBindTexture(GL_TEXTURE_2D, t->glName);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            upload(*t);
            // The driver has its own copy now; a texture read from a file can read it again.
            t->releasePixels();
            uploaded_[t->glName] = t;
            t->paramsDirty = true;
            boundTexture_ = t->glName;
        }
        name = t->glName;
    }
    if (name != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
    }
    if (t && name == t->glName && t->paramsDirty) applyParams(*t);
}

bool GLBackend::needsStretch(const Texture& t) const {
    return powerOfTwoOnly_ && repeatsOrMipmaps(t) &&
           (powerOfTwoAtLeast(t.width()) != t.width() || powerOfTwoAtLeast(t.height()) != t.height());
}

// Texture coordinates run from 0 to 1 whatever the size, so a stretched copy draws the same.
void GLBackend::upload(const Texture& t) {
    const int w = t.width(), h = t.height();
    if (!needsStretch(t)) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
        stretched_.erase(t.glName);
        return;
    }
    const int potW = powerOfTwoAtLeast(w), potH = powerOfTwoAtLeast(h);
    std::vector<uint8_t> stretched = resizeRGBA(t.pixels().data(), w, h, potW, potH);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, potW, potH, 0, GL_RGBA, GL_UNSIGNED_BYTE, stretched.data());
    stretched_.insert(t.glName);
}

void GLBackend::uploadFrame(const Vertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                            uint32_t indexCount) {
    if (vertexCount) stream(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount * sizeof(Vertex)), vertices, vboCapacity_);
    if (!indexCount) return;
    bindIndices(ibo_);
    stream(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount * sizeof(uint16_t)), indices, iboCapacity_);
}

void GLBackend::drawBatch(const Batch& b) {
    if (!b.vertexCount || !b.indexCount) return;
    bind(b.texture);
    if (b.blend != blend_) {
        glBlendFunc(b.blend.src, b.blend.dst);
        blend_ = b.blend;
    }
    if (b.firstVertex != attributesAt_) pointAttributesAt(b.firstVertex);
    bindIndices(b.quads ? quadIbo_ : ibo_);
    glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_SHORT,
                   (const void*)(size_t(b.firstIndex) * sizeof(uint16_t)));
}

#ifdef __EMSCRIPTEN__
// WebGL allocates a new store in the browser's GPU process on every glBufferData, and a new one
// each frame stalls the page now and then. There the buffer keeps one store, grown when a frame
// needs more, and each frame is written into it.
void GLBackend::stream(GLenum target, GLsizeiptr bytes, const void* data, GLsizeiptr& capacity) {
    if (bytes > capacity) {
        capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
        glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, bytes, data);
}
#else
// Re-specifying the whole store each frame lets the driver hand out fresh memory instead of
// waiting for the last frame's draws to finish with it.
void GLBackend::stream(GLenum target, GLsizeiptr bytes, const void* data, GLsizeiptr&) {
    glBufferData(target, bytes, data, GL_STREAM_DRAW);
}
#endif

const Texture::PagePlace* GLBackend::pagePlace(Texture& t) {
    // A picture's parameters may change after it was placed (a texture told to repeat).
    if (!fitsPage(t)) return nullptr;
    const Texture::PagePlace& place = t.pagePlace;
    if (place.owner == serial_) return place.wrapS == t.wrapS() && place.wrapT == t.wrapT() ? &t.pagePlace : nullptr;
    return placeOnPage(t) ? &t.pagePlace : nullptr;
}

Page* GLBackend::newPage() {
    if (!pagesAllowed_ || pages_.size() >= size_t(kMaxPages)) return nullptr;
    const uint8_t clear[4] = {0, 0, 0, 0};
    Texture* texture = Texture::createFromRGBA(1, 1, clear);
    texture->retain();
    glGenTextures(1, &texture->glName);
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    boundTexture_ = texture->glName;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPageSide, kPageSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    texture->paramsDirty = true;  // clamped and linear, as the first bind sets
    pages_.push_back(Page{texture, {}, 0});
    return &pages_.back();
}

bool GLBackend::placeOnPage(Texture& t) {
    const int w = t.width() + 2, h = t.height() + 2;
    int x = 0, y = 0;
    Page* page = nullptr;
    for (Page& p : pages_)
        if (p.findRoom(w, h, x, y)) {
            page = &p;
            break;
        }
    if (!page && (page = newPage()) && !page->findRoom(w, h, x, y)) page = nullptr;
    const std::vector<uint8_t>& pixels = t.pixels();
    if (!page || pixels.size() != size_t(t.width()) * size_t(t.height()) * 4) return false;
    const std::vector<uint8_t> bordered = withBorder(t);
    glBindTexture(GL_TEXTURE_2D, page->texture->glName);
    boundTexture_ = page->texture->glName;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bordered.data());
    // The page holds the picture now; one read from a file can read it again.
    t.releasePixels();
    const float side = float(kPageSide);
    Texture::PagePlace& place = t.pagePlace;
    place.page = page->texture;
    place.u0 = float(x + 1) / side;
    place.v0 = float(y + 1) / side;
    place.su = float(t.width()) / side;
    place.sv = float(t.height()) / side;
    place.owner = serial_;
    place.wrapS = t.wrapS();
    place.wrapT = t.wrapT();
    return true;
}

bool GLBackend::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (width_ <= 0 || height_ <= 0) return false;
    size_t row = size_t(width_) * 4;
    std::vector<uint8_t> bottomUp(row * size_t(height_));
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(rgba.data() + size_t(y) * row, bottomUp.data() + size_t(height_ - 1 - y) * row, row);
    // The screen is opaque whatever alpha the blending left in the frame buffer.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    width = width_;
    height = height_;
    return true;
}

void GLBackend::releaseTexture(uint32_t glName) {
    if (!glName) return;
    GLuint name = glName;
    glDeleteTextures(1, &name);
    stretched_.erase(glName);
    auto found = uploaded_.find(glName);
    if (found != uploaded_.end()) {
        found->second->glName = 0;
        found->second->paramsDirty = true;
        uploaded_.erase(found);
    }
    if (boundTexture_ == name) boundTexture_ = 0;
}

}  // namespace

std::unique_ptr<RenderBackend> makeGLBackend() { return std::make_unique<GLBackend>(); }

}  // namespace eng
