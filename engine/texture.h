#pragma once
// Textures: RGBA images (alpha premultiplied), decoded from their files and uploaded to the backend
// when first drawn.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class RenderBackend;

// Graphics-library constants used for texture parameters.
enum : uint32_t {
    kNearest = 0x2600,
    kLinear = 0x2601,
    kRepeat = 0x2901,
    kClampToEdge = 0x812F,
};

class Texture : public Ref {
public:
    // Both factories return autoreleased textures: retain what you keep.
    // From straight RGBA pixels; premultiplies them.
    static Texture* createFromRGBA(int width, int height, const uint8_t* rgba);
    // Decodes a PNG file's bytes; none when they are not a PNG.
    static Texture* createFromPNG(const std::vector<uint8_t>& bytes);
    // RGBA pixels made by their owner when they are first needed (a label's text image);
    // premultiplied here unless they come so. A texture made so keeps no pixels while it is not
    // drawn and lets them go once the backend holds them, as a file's texture does. An image that
    // comes out of another size than the texture's is placed at its top left, cut or with clear
    // pixels around.
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        bool premultiplied = false;
    };
    using PixelMaker = std::function<Image()>;
    static Texture* createDeferred(int width, int height, PixelMaker make);
    ~Texture() override;

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(float(width_), float(height_)); }
    // Empty only for a texture with no pixels at all; pixels not decoded yet, or let go by
    // releasePixels, are decoded from the source file here.
    const std::vector<uint8_t>& pixels() const;

    // The file a cached texture was decoded from. Such a texture lets its pixels go once the
    // backend holds them (releasePixels), so an image is not kept twice, and reads them again when
    // they are needed (a new backend, a lost context). Textures made from memory keep theirs.
    const std::string& sourceFile() const { return source_; }
    void setSourceFile(const std::string& fullPath) { source_ = fullPath; }
    void releasePixels();

    void setTexParameters(uint32_t minFilter, uint32_t magFilter, uint32_t wrapS, uint32_t wrapT);
    uint32_t minFilter() const { return minFilter_; }
    uint32_t magFilter() const { return magFilter_; }
    uint32_t wrapS() const { return wrapS_; }
    uint32_t wrapT() const { return wrapT_; }

    // Backend side: GL name (0 until uploaded) and whether parameters changed since.
    uint32_t glName = 0;
    bool paramsDirty = true;
    // Backend side: where a backend that packs small pictures into shared pages keeps this one.
    // Its texture coordinates map to (u0 + u * su, v0 + v * sv) on the page. Valid only for the
    // backend whose serial is owner (0: none), so a later backend places the picture anew, and
    // for the wrap modes its border was made for.
    struct PagePlace {
        Texture* page = nullptr;
        float u0 = 0, v0 = 0, su = 1, sv = 1;
        uint32_t owner = 0;
        uint32_t wrapS = 0, wrapT = 0;
    };
    PagePlace pagePlace;

    // The backend holding uploaded textures (the GL backend sets itself while it lives); a dying
    // texture hands its GL name back to it.
    static void setUploader(RenderBackend* backend);
    static RenderBackend* uploader();

private:
    friend class TextureCache;
    Texture() = default;
    // A texture owning these premultiplied pixels (taken from the vector), autoreleased.
    static Texture* adopt(int width, int height, std::vector<uint8_t>& premultiplied);
    // A texture of a file whose header was read; its pixels are decoded when first asked for.
    static Texture* undecoded(int width, int height, const std::string& fullPath);
    bool reloadPixels() const;
    void makePixels() const;

    int width_ = 0, height_ = 0;
    // Both change when released pixels are read again (or cannot be).
    mutable std::vector<uint8_t> pixels_;
    mutable std::string source_;
    // False until the pixels of a texture made undecoded have been asked for once.
    mutable bool decoded_ = true;
    PixelMaker make_;
    uint32_t minFilter_ = kLinear, magFilter_ = kLinear, wrapS_ = kClampToEdge, wrapT_ = kClampToEdge;
};

// Textures by full path; the cache retains each one it returns.
class TextureCache {
public:
    static TextureCache& instance();
    // Finds the file through the search paths; none when missing or undecodable.
    Texture* addImage(const std::string& file);
    void add(const std::string& key, Texture* tex);
    // Drops every texture, and forgets which files were reported.
    void clear();
    size_t count() const { return textures_.size(); }

    // Starts decoding these files (full paths) on background threads, so the work runs beside
    // something slow on the main thread, such as opening the window. The textures join the cache
    // the next time it is used (addImage, add, clear); a file that does not decode is left for
    // addImage to report as usual.
    void prefetch(const std::vector<std::string>& fullPaths);

private:
    struct Prefetch;
    // Waits for the background decoding and caches what it made.
    void collectPrefetched();
    // One line on stderr for a file that cannot be used, the first time it is asked for.
    void reportOnce(const std::string& file, const char* problem);

    std::map<std::string, Texture*> textures_;
    std::set<std::string> reported_;
    std::vector<std::unique_ptr<Prefetch>> prefetched_;
};

}  // namespace eng
