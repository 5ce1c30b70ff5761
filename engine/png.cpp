#include "engine/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

// Larger images than this are refused before any pixel memory is taken: a corrupt header must
// not be able to ask for gigabytes. 4096 is also the largest texture side phone GPUs commonly take.
constexpr png_uint_32 kMaxSide = 4096;
// The header itself may say more, so a file that is too large is named as such, not as damaged.
constexpr png_uint_32 kMaxHeaderSide = 1u << 20;

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, count);
    r->pos += count;
}

// libpng reports faults through longjmp; these stay silent so bad files only return false. A
// reader that wants to know why passes a string as the error pointer.
void quietError(png_structp png, png_const_charp message) {
    if (auto* reason = static_cast<std::string*>(png_get_error_ptr(png))) *reason = message;
    png_longjmp(png, 1);
}
void quietWarning(png_structp, png_const_charp) {}

// Everything between setjmp and a possible longjmp is plain C data: no destructor can be skipped.
// The outputs are owned by the caller; rows points into rgba once the size is known. Without rgba
// only the header is read: the size, and whether it is one a texture may have.
bool decodeInto(png_structp png, png_infop info, MemoryReader* reader, int& w, int& h, std::vector<uint8_t>* rgba,
                std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, reader, readFromMemory);
    png_set_user_limits(png, kMaxHeaderSide, kMaxHeaderSide);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    if (width > kMaxSide || height > kMaxSide) png_error(png, "larger than the 4096 x 4096 a texture may be");
    if (!rgba) {
        w = int(width);
        h = int(height);
        return true;
    }

    // Normalise every colour type and depth to 8-bit RGBA.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row size");

    rgba->resize(size_t(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba->data() + size_t(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    w = int(width);
    h = int(height);
    return true;
}

bool encodeInto(png_structp png, png_infop info, FILE* file, int w, int h, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

bool readPNG(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>* rgba, std::string* reason) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        if (reason) *reason = "not a PNG file (no PNG signature)";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reason, quietError, quietWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    int width = 0, height = 0;
    bool ok = decodeInto(png, info, &reader, width, height, rgba ? &pixels : nullptr, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;
    w = width;
    h = height;
    if (rgba) rgba->swap(pixels);
    return true;
}

}  // namespace

bool decodePNG(const std::vector<uint8_t>& bytes, int& w, int& h, std::vector<uint8_t>& rgba, std::string* reason) {
    return readPNG(bytes, w, h, &rgba, reason);
}

bool readPNGSize(const std::vector<uint8_t>& bytes, int& w, int& h, std::string* reason) {
    return readPNG(bytes, w, h, nullptr, reason);
}

bool writePNG(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[size_t(y)] = const_cast<uint8_t*>(rgba.data()) + size_t(y) * size_t(w) * 4;
    bool ok = info && encodeInto(png, info, file, w, h, rows);
    png_destroy_write_struct(&png, &info);
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace eng
