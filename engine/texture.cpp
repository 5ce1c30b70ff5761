#include "engine/texture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "engine/files.h"
#include "engine/png.h"
#include "engine/renderer.h"

namespace eng {

namespace {
RenderBackend* gUploader = nullptr;
// Decoding spreads over the cores the main thread leaves (at least one), up to a point where the
// threads' start costs more than they save. The main thread keeps its core: on two cores, two
// decoders slowed the window's opening beside them by a fifth.
size_t prefetchWorkers() {
    size_t cores = std::thread::hardware_concurrency();
#ifdef __linux__
    // The cores this process may run on, which a container or taskset can make fewer than the
    // machine's.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = size_t(CPU_COUNT(&allowed));
#endif
    return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 1, 8);
}

// Premultiplied alpha lets one blend function {ONE, ONE_MINUS_SRC_ALPHA} fade sprites by
// scaling the vertex colour, and filtering never bleeds the colour of transparent texels.
// In and out may be the same buffer. Opaque texels stay as they are, so a large opaque
// background costs one pass over memory and no arithmetic.
void premultiply(const uint8_t* in, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = in[i + 3];
        if (a == 255) {
            if (in != out) std::memcpy(out + i, in + i, 4);
            continue;
        }
        out[i + 0] = uint8_t((in[i + 0] * a + 127) / 255);
        out[i + 1] = uint8_t((in[i + 1] * a + 127) / 255);
        out[i + 2] = uint8_t((in[i + 2] * a + 127) / 255);
        out[i + 3] = uint8_t(a);
    }
}

}  // namespace

void Texture::setUploader(RenderBackend* backend) { gUploader = backend; }
RenderBackend* Texture::uploader() { return gUploader; }

Texture* Texture::createFromRGBA(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    auto* tex = new Texture();
    tex->width_ = width;
    tex->height_ = height;
    size_t n = size_t(width) * size_t(height) * 4;
    tex->pixels_.resize(n);
    premultiply(rgba, tex->pixels_.data(), n);
    tex->autorelease();
    return tex;
}

Texture* Texture::createFromPNG(const std::vector<uint8_t>& bytes) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!decodePNG(bytes, w, h, rgba)) return nullptr;
    // The decoded pixels become the texture's own, premultiplied where they lie: no second
    // image-sized buffer at start-up.
    premultiply(rgba.data(), rgba.data(), rgba.size());
    return adopt(w, h, rgba);
}

Texture* Texture::createDeferred(int width, int height, PixelMaker make) {
    if (width <= 0 || height <= 0 || !make) return nullptr;
    auto* tex = new Texture();
    tex->width_ = width;
    tex->height_ = height;
    tex->make_ = std::move(make);
    tex->autorelease();
    return tex;
}

Texture* Texture::adopt(int width, int height, std::vector<uint8_t>& premultiplied) {
    auto* tex = new Texture();
    tex->width_ = width;
    tex->height_ = height;
    tex->pixels_.swap(premultiplied);
    tex->autorelease();
    return tex;
}

Texture* Texture::undecoded(int width, int height, const std::string& fullPath) {
    auto* tex = new Texture();
    tex->width_ = width;
    tex->height_ = height;
    tex->source_ = fullPath;
    tex->decoded_ = false;
    tex->autorelease();
    return tex;
}

const std::vector<uint8_t>& Texture::pixels() const {
    if (pixels_.empty() && make_) {
        makePixels();
        return pixels_;
    }
    if (pixels_.empty() && !source_.empty() && !reloadPixels()) {
        // Said once: from here on the texture has no pixels and draws as untextured.
        std::fprintf(stderr,
                     decoded_ ? "texture: %s can no longer be read as the same image\n"
                              : "texture: %s is not a readable PNG image\n",
                     source_.c_str());
        source_.clear();
    }
    decoded_ = true;
    return pixels_;
}

void Texture::releasePixels() {
    if (!source_.empty() || make_) std::vector<uint8_t>().swap(pixels_);
}

void Texture::makePixels() const {
    Image made = make_();
    const size_t rowBytes = size_t(width_) * 4;
    if (made.width == width_ && made.height == height_ && made.rgba.size() == rowBytes * size_t(height_)) {
        pixels_.swap(made.rgba);
    } else {
        pixels_.assign(rowBytes * size_t(height_), 0);
        const size_t madeRow = size_t(std::max(0, made.width)) * 4;
        const size_t copy = std::min(rowBytes, madeRow);
        const int rows = made.rgba.size() >= madeRow * size_t(std::max(0, made.height)) ? std::min(height_, made.height)
                                                                                        : 0;
        for (int y = 0; y < rows; ++y)
            std::memcpy(pixels_.data() + size_t(y) * rowBytes, made.rgba.data() + size_t(y) * madeRow, copy);
    }
    if (!made.premultiplied) premultiply(pixels_.data(), pixels_.data(), pixels_.size());
}

// The file must still hold an image of the same size: sprites measured their rectangles on it.
bool Texture::reloadPixels() const {
    std::vector<uint8_t> bytes, rgba;
    int w = 0, h = 0;
    if (!FileUtils::instance().readFile(source_, bytes) || !decodePNG(bytes, w, h, rgba) || w != width_ || h != height_)
        return false;
    premultiply(rgba.data(), rgba.data(), rgba.size());
    pixels_.swap(rgba);
    return true;
}

Texture::~Texture() {
    if (glName && gUploader) gUploader->releaseTexture(glName);
}

void Texture::setTexParameters(uint32_t minFilter, uint32_t magFilter, uint32_t wrapS, uint32_t wrapT) {
    minFilter_ = minFilter;
    magFilter_ = magFilter;
    wrapS_ = wrapS;
    wrapT_ = wrapT;
    paramsDirty = true;
}

// Never destroyed: the textures it holds stay reachable until the process ends, and nodes freed
// during static destruction can still release theirs.
TextureCache& TextureCache::instance() {
    static TextureCache* cache = new TextureCache;
    return *cache;
}

Texture* TextureCache::addImage(const std::string& file) {
    collectPrefetched();
    if (file.empty()) return nullptr;
    FileUtils& files = FileUtils::instance();
    std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        reportOnce(file, "not found");
        return nullptr;
    }
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;

    // Only the header is read here: the pixels are decoded when the texture is first drawn, so
    // the pictures of screens not yet shown take no memory.
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    if (!files.readFile(path, bytes) || !readPNGSize(bytes, width, height)) {
        reportOnce(path, "is not a readable PNG image");
        return nullptr;
    }
    Texture* tex = Texture::undecoded(width, height, path);
    add(path, tex);
    return tex;
}

// Content asks for a picture again at every show: one line a file is enough to find it.
void TextureCache::reportOnce(const std::string& file, const char* problem) {
    if (reported_.insert(file).second) std::fprintf(stderr, "texture: %s %s\n", file.c_str(), problem);
}

void TextureCache::add(const std::string& key, Texture* tex) {
    collectPrefetched();
    if (!tex) return;
    tex->retain();
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        found->second->release();
        found->second = tex;
    } else {
        textures_.emplace(key, tex);
    }
}

void TextureCache::clear() {
    collectPrefetched();
    std::map<std::string, Texture*> old;
    old.swap(textures_);
    for (auto& entry : old) entry.second->release();
    reported_.clear();  // a file asked for again after a clear is news again
}

// The workers share out the files, each taking the next one left. Each image is written by one
// worker only, and read by the main thread after the joins.
struct TextureCache::Prefetch {
    struct Image {
        std::string path;
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;  // premultiplied; empty when the file did not decode
    };
    std::vector<Image> images;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;

    void work() {
        for (size_t i; (i = next++) < images.size();) {
            Image& image = images[i];
            std::vector<uint8_t> bytes;
            if (FileUtils::instance().readFile(image.path, bytes) &&
                decodePNG(bytes, image.width, image.height, image.pixels))
                premultiply(image.pixels.data(), image.pixels.data(), image.pixels.size());
            else
                image.pixels.clear();
        }
    }
};

void TextureCache::prefetch(const std::vector<std::string>& fullPaths) {
    auto batch = std::make_unique<Prefetch>();
    auto known = [&](const std::string& path) {
        if (path.empty() || textures_.count(path)) return true;
        for (const Prefetch::Image& image : batch->images)
            if (image.path == path) return true;
        for (const auto& other : prefetched_)
            for (const Prefetch::Image& image : other->images)
                if (image.path == path) return true;
        return false;
    };
    for (const std::string& path : fullPaths)
        if (!known(path)) batch->images.push_back(Prefetch::Image{path, 0, 0, {}});
    size_t workers = std::min<size_t>(batch->images.size(), prefetchWorkers());
    Prefetch* job = batch.get();
    try {
        while (job->workers.size() < workers) job->workers.emplace_back([job] { job->work(); });
    } catch (const std::system_error&) {
        // Fewer threads than hoped: those started share out every file. With none, addImage
        // decodes each file when it is asked for.
    }
    if (!job->workers.empty()) prefetched_.push_back(std::move(batch));
}

void TextureCache::collectPrefetched() {
    if (prefetched_.empty()) return;
    std::vector<std::unique_ptr<Prefetch>> batches;
    batches.swap(prefetched_);
    for (auto& batch : batches) {
        for (std::thread& worker : batch->workers) worker.join();
        for (Prefetch::Image& image : batch->images) {
            if (image.pixels.empty() || textures_.count(image.path)) continue;
            Texture* tex = Texture::adopt(image.width, image.height, image.pixels);
            tex->setSourceFile(image.path);
            tex->retain();
            textures_.emplace(image.path, tex);
        }
    }
}

}  // namespace eng
