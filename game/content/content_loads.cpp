#include "game/content/content_loads.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/bmfont.h"
#include "engine/files.h"
#include "engine/ogg.h"
#include "engine/particle_config.h"
#include "engine/plist.h"
#include "engine/png.h"
#include "engine/text_image.h"
#include "engine/wav.h"

const char* const kContentMissing = "missing";

namespace {

// A size every text in the content uses somewhere: a font that opens there opens at all of them.
constexpr int kSampleFontSize = 32;
// Letters with ascenders and descenders, digits and a sign: the glyphs a score or caption needs.
const char* const kSampleText = "Ag 0123456789 +%";

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool endsWith(const std::string& s, const char* tail) {
    std::string t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::string pictureProblem(const std::vector<uint8_t>& bytes) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string reason;
    return eng::decodePNG(bytes, w, h, rgba, &reason) ? "" : "does not decode as a PNG: " + reason;
}

// The headless player measures WAV and Ogg files and the window's mixer plays them; other formats
// are left to the mixer, so only a file that claims to be one of the two is held to it.
std::string soundProblem(const std::string& name, const std::vector<uint8_t>& bytes) {
    bool riff = bytes.size() >= 4 && bytes[0] == 'R' && bytes[1] == 'I' && bytes[2] == 'F' && bytes[3] == 'F';
    bool ogg = bytes.size() >= 4 && bytes[0] == 'O' && bytes[1] == 'g' && bytes[2] == 'g' && bytes[3] == 'S';
    if (riff) {
        eng::WavInfo info;
        std::string reason;
        if (!eng::parseWav(bytes.data(), bytes.size(), info, &reason)) return "not a usable WAV file: " + reason;
        if (info.frames() == 0) return "a WAV file without samples";
        // The players cut a data chunk that claims more than the file holds: the sound plays, but
        // short, so the file has lost its end.
        const uint8_t* length = bytes.data() + info.dataOffset - 4;
        size_t claimed = size_t(length[0]) | size_t(length[1]) << 8 | size_t(length[2]) << 16 | size_t(length[3]) << 24;
        if (claimed > bytes.size() - info.dataOffset)
            return "truncated: the data chunk claims " + std::to_string(claimed) + " bytes, the file holds " +
                   std::to_string(bytes.size() - info.dataOffset);
        return "";
    }
    if (ogg) return eng::oggSeconds(bytes.data(), bytes.size()) < 0 ? "not a usable Ogg Vorbis or Opus stream" : "";
    if (endsWith(name, ".wav")) return "not a WAV file (no RIFF header)";
    if (endsWith(name, ".ogg")) return "not an Ogg file (no OggS page)";
    return "";
}

// A label takes every page of its font or none: one missing page and the whole text is blank.
// Pages are found beside the font; they are named as content names are, from the content root.
std::string bitmapFontProblem(const std::string& name, const std::string& path, const std::vector<uint8_t>& bytes) {
    eng::BMFont font;
    std::string reason;
    const std::string text(bytes.begin(), bytes.end());
    if (!eng::parseBMFont(text, font, &reason)) return "not a bitmap font: " + reason;
    // A font cut short still parses, with the glyphs after the cut gone.
    size_t declared = text.find("chars count=");
    long count = declared == std::string::npos ? 0 : std::strtol(text.c_str() + declared + 12, nullptr, 10);
    if (count > 0 && font.glyphs.size() < size_t(count))
        return std::to_string(count) + " glyphs declared (\"chars count\"), " + std::to_string(font.glyphs.size()) +
               " usable: texts lack the rest";
    eng::FileUtils& files = eng::FileUtils::instance();
    for (const std::string& page : font.pages) {
        if (page.empty()) continue;
        std::vector<uint8_t> image;
        std::string full = directoryOf(path) + page;
        std::string named = "page \"" + directoryOf(name) + page + "\" ";
        if (!files.readFile(full, image)) return named + "is missing";
        if (image.empty()) return named + "is empty";
        std::string problem = pictureProblem(image);
        if (!problem.empty()) return named + problem;
    }
    return "";
}

std::string particlesProblem(const std::string& path, const std::vector<uint8_t>& bytes) {
    eng::PlistDict dict;
    if (!dict.parse(std::string(bytes.begin(), bytes.end()))) return "not a property list";
    eng::ParticleConfig config;
    std::string reason;
    if (!eng::readParticleConfig(dict, config, &reason)) return reason;
    if (!eng::loadParticleTexture(dict, directoryOf(path), &reason)) return "no usable texture: " + reason;
    return "";
}

}  // namespace

std::string loadContentFile(eContentKind kind, const std::string& name) {
    eng::FileUtils& files = eng::FileUtils::instance();
    std::string path = name.empty() ? std::string() : files.fullPathForFilename(name);
    if (path.empty()) return kContentMissing;
    std::vector<uint8_t> bytes;
    if (!files.readFile(path, bytes)) return "cannot be read";
    if (bytes.empty()) return "empty";
    switch (kind) {
    case eContentKind::Picture: return pictureProblem(bytes);
    case eContentKind::Sound: return soundProblem(name, bytes);
    case eContentKind::TtfFont: return eng::ttfFileProblem(path, kSampleFontSize, kSampleText);
    case eContentKind::BitmapFont: return bitmapFontProblem(name, path, bytes);
    case eContentKind::Particles: return particlesProblem(path, bytes);
    }
    return "";
}
