// PNG decoding of every colour type, encoding round trips and refusal of damaged files.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "engine/png.h"

using namespace eng;

namespace {

// Builds small PNG files in memory with libpng, or on disk through writePNG, and checks what
// decodePNG makes of them. The libpng encoder hands its output over piece by piece, and each piece
// is added to a vector passed along as libpng's io pointer. Files from writePNG are read back
// whole from the scratch directory. One good file then serves as the source of truncated and
// altered copies, which must be refused with the caller's outputs left as they were.
void appendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Encodes raw rows of the given libpng colour type and depth (2 x 1 pixels), with an optional
// palette and transparency chunk, so the decoder meets files as other tools write them.
std::vector<uint8_t> encodeRaw(int type, int depth, const std::vector<uint8_t>& row,
                               const std::vector<png_color>& palette = {}, const std::vector<uint8_t>& trns = {}) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an encoding error by jumping back here, so the struct is freed and an empty
    // vector stands for failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, 2, 1, depth, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and transparency must be set before png_write_info, which writes the chunks that
    // precede the pixels. For a palette image each trns byte is the alpha of the entry at the same
    // index, and entries past its end stay opaque.
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
    png_write_info(png, info);
    std::vector<uint8_t> copy = row;
    png_write_row(png, copy.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string scratch(const std::string& name) {
    // Only BT_SCRATCH itself is created, so a name such as "no-such-dir/x.png" still points into a
    // missing directory.
    std::filesystem::create_directories(BT_SCRATCH);
    return std::string(BT_SCRATCH) + "/" + name;
}

std::vector<uint8_t> readAll(const std::string& path) {
    // A file that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(Png, EveryColourTypeBecomesStraightRGBA) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint8_t> rgba;  // two pixels
    };
    // The 1-bit row 0x40 starts with bits 0 and 1, so black then white. The 16-bit row holds two
    // bytes per channel, high byte first, and 0xAB00 becomes 0xAB. The palette row {1, 0} picks
    // opaque blue, then red with alpha 128.
    const std::vector<Case> cases = {
        {"rgba", encodeRaw(PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 40, 50, 60, 70, 80}), {10, 20, 30, 40, 50, 60, 70, 80}},
        {"rgb", encodeRaw(PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}), {1, 2, 3, 255, 4, 5, 6, 255}},
        {"grey", encodeRaw(PNG_COLOR_TYPE_GRAY, 8, {9, 200}), {9, 9, 9, 255, 200, 200, 200, 255}},
        {"grey 1-bit", encodeRaw(PNG_COLOR_TYPE_GRAY, 1, {0x40}), {0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey alpha", encodeRaw(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {7, 100, 8, 0}), {7, 7, 7, 100, 8, 8, 8, 0}},
        {"rgb 16-bit",
         encodeRaw(PNG_COLOR_TYPE_RGB, 16, {0xAB, 0, 0x12, 0, 0xFF, 0xFF, 0, 0, 1, 0, 2, 0}),
         {0xAB, 0x12, 0xFF, 255, 0, 1, 2, 255}},
        {"palette with transparency",
         encodeRaw(PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {{255, 0, 0}, {0, 0, 255}}, {128}),
         {0, 0, 255, 255, 255, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.file.empty()) << c.name;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(decodePNG(c.file, w, h, rgba)) << c.name;
        EXPECT_EQ(w, 2) << c.name;
        EXPECT_EQ(h, 1) << c.name;
        EXPECT_EQ(rgba, c.rgba) << c.name;
    }
}

TEST(Png, WriteThenDecodeGivesThePixelsBack) {
    const int w = 3, h = 2;
    std::vector<uint8_t> rgba(w * h * 4);
    // The alpha bytes vary too (39 for the first pixel), so colours scaled by alpha on the way
    // would show. From i = 20 the value wraps: 260 becomes 4.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 13);
    const std::string path = scratch("roundtrip.png");
    ASSERT_TRUE(writePNG(path, w, h, rgba));
    int dw = 0, dh = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(decodePNG(readAll(path), dw, dh, back));
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
    EXPECT_EQ(back, rgba);
}

TEST(Png, WriteRefusesWhatItCannotDo) {
    std::vector<uint8_t> four(4, 255);
    EXPECT_FALSE(writePNG(scratch("no-such-dir/x.png"), 1, 1, four));
    EXPECT_FALSE(writePNG(scratch("short.png"), 2, 2, four));  // fewer bytes than 2 x 2 pixels
    EXPECT_FALSE(writePNG(scratch("empty.png"), 0, 0, {}));
    EXPECT_FALSE(std::filesystem::exists(scratch("short.png")));
}

TEST(Png, DamagedBytesAreRefusedWithoutTouchingTheOutputs) {
    std::vector<uint8_t> rgba(64 * 64 * 4, 77);
    const std::string path = scratch("damage.png");
    ASSERT_TRUE(writePNG(path, 64, 64, rgba));
    const std::vector<uint8_t> good = readAll(path);

    std::vector<std::vector<uint8_t>> bad = {{}, {0x89, 'P', 'N', 'G'}, {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}};
    // 8 bytes leave the signature alone, and 20 end the header after the width. The closing IEND
    // chunk takes 12 bytes, so cutting 13 also damages the chunk before it.
    for (size_t cut : {size_t(8), size_t(20), good.size() / 2, good.size() - 13})
        bad.emplace_back(good.begin(), good.begin() + long(cut));
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0xFF;  // inside the compressed data: the CRC no longer matches
    bad.push_back(flipped);
    // A well-formed header (valid CRC) claiming 1,000,000 x 1,000,000 pixels: refused before any
    // pixel memory is asked for.
    std::vector<uint8_t> huge = good;
    // Width and height are big-endian at offsets 16 and 20, after the 8-byte signature and the
    // chunk's length and type. 0x000F4240 is 1,000,000.
    for (int at : {16, 20}) {
        huge[at] = 0x00, huge[at + 1] = 0x0F, huge[at + 2] = 0x42, huge[at + 3] = 0x40;
    }
    uLong crc = crc32(0, huge.data() + 12, 17);  // chunk type and data
    // The CRC follows the 4 type and 13 data bytes that begin at offset 12, hence offset 29, with
    // its highest byte first.
    for (int i = 0; i < 4; ++i) huge[29 + i] = uint8_t(crc >> (24 - 8 * i));
    bad.push_back(huge);

    for (size_t i = 0; i < bad.size(); ++i) {
        // These starting values are ones no successful decode of these files would leave, so a
        // write to the outputs before the refusal shows.
        int w = -1, h = -1;
        std::vector<uint8_t> out = {1, 2, 3};
        std::string reason;
        EXPECT_FALSE(decodePNG(bad[i], w, h, out, &reason)) << "case " << i;
        EXPECT_EQ(w, -1) << "case " << i;
        EXPECT_EQ(out.size(), 3u) << "case " << i;
        EXPECT_FALSE(reason.empty()) << "case " << i;
    }
    // The content checker names a file that is too large as such, not as damaged.
    std::string reason;
    int w = 0, h = 0;
    std::vector<uint8_t> out;
    decodePNG(huge, w, h, out, &reason);
    EXPECT_NE(reason.find("larger than"), std::string::npos) << reason;
}

}  // namespace
