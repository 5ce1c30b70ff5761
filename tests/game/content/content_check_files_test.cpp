// The content checker loads every file the content names, as the game does: a picture, sound,
// font, bitmap font or particle file that is there but broken is named as FILE: problem.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/files.h"
#include "game/content/content_check.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, which the cuts at half length and the later
// restore rely on. A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// checker runs. An existing file is replaced, not appended to.
void writeAll(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A real picture whose header, with a valid checksum, claims 30000 x 30000 pixels.
std::string hugeHeader(std::string png) {
    // In a PNG the width stands at byte 16 and the height at byte 20, both with the high byte
    // first: 30000 is written as 00 00 75 30.
    for (size_t at : {size_t(16), size_t(20)}) {
        const unsigned side = 30000;
        for (int i = 0; i < 4; ++i) png[at + size_t(i)] = char(side >> (24 - 8 * i));
    }
    // The checksum covers the chunk's 4 type bytes and 13 data bytes, 17 from byte 12 on, and is
    // stored right after them at byte 29. Without the new value the header would be refused for
    // its checksum and the size limit would go untested.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i) png[29 + size_t(i)] = char(crc >> (24 - 8 * i));
    return png;
}

// Each test works on its own copy of the packaged content, so it can break or delete files without
// touching the assets other tests read.
class ContentFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(BT_SCRATCH) / "content_files";
        // A run that was cut short may have left its folder behind; old files there would mix with
        // the fresh copy.
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "content");
        fs::copy(fs::path(BT_ASSETS) / "hd", root / "content" / "hd", fs::copy_options::recursive);
        eng::FileUtils& files = eng::FileUtils::instance();
        files.setContentRoot((root / "content").string());
        files.setSearchPaths({});
        files.setWritablePath((root / "data").string());
    }
    void TearDown() override {
        // The file access object is shared by the whole process, so it must point back at the real
        // assets before the scratch folder goes.
        eng::FileUtils::instance().setContentRoot(BT_ASSETS);
        fs::remove_all(root);
    }

    fs::path file(const std::string& name) const { return root / "content" / "hd" / name; }

    // Returns the printed report and hands the result code out through the argument: 0 with no
    // output for good content, 1 when something is wrong.
    std::string check(int& status) {
        std::ostringstream out;
        // Emptied before every run, so repeated checks within one test start from the same search
        // paths.
        eng::FileUtils::instance().setSearchPaths({});
        status = checkContent(out);
        return out.str();
    }

    fs::path root;
};

TEST_F(ContentFiles, EveryBrokenFileIsNamedWithItsProblem) {
    const std::string png = readAll(file("hud/sky.png"));
    const std::string wav = readAll(file("sounds/hit.wav"));
    const std::string fnt = readAll(file("fonts/digits.fnt"));
    struct Case {
        const char* name;
        std::string bytes;  // what the file becomes; "-" removes it
        const char* line;   // the start of the line naming it
    } cases[] = {
        {"hud/sky.png", "", "hud/sky.png: empty"},
        {"hud/sky.png", "GIF89a not a picture", "hud/sky.png: does not decode as a PNG: not a PNG file"},
        {"hud/sky.png", png.substr(0, png.size() / 2), "hud/sky.png: does not decode as a PNG: "},
        {"hud/sky.png", hugeHeader(png), "hud/sky.png: does not decode as a PNG: larger than the 4096 x 4096"},
        {"sounds/hit.wav", "", "sounds/hit.wav: empty"},
        {"sounds/hit.wav", std::string(64, 'x'), "sounds/hit.wav: not a WAV file (no RIFF header)"},
        {"sounds/hit.wav", wav.substr(0, 30), "sounds/hit.wav: not a usable WAV file: "},
        {"sounds/hit.wav", wav.substr(0, wav.size() / 2), "sounds/hit.wav: truncated: the data chunk claims "},
        {"fonts/main.ttf", std::string(4096, '\x01'), "fonts/main.ttf: not a font the text renderer can open"},
        {"fonts/digits.fnt", "garbage\n", "fonts/digits.fnt: not a bitmap font: "},
        {"fonts/digits.fnt", fnt.substr(0, fnt.size() / 2), "fonts/digits.fnt: 14 glyphs declared (\"chars count\"), "},
        {"xml/gallery.xml", "<gallery/>",
         "xml/gallery.xml:1: gallery: the root element is neither \"main\" nor \"Board\""},
        {"fonts/digits.png", "-", "fonts/digits.fnt: page \"fonts/digits.png\" is missing"},
        {"fonts/digits.png", "", "fonts/digits.fnt: page \"fonts/digits.png\" is empty"},
        {"fonts/digits.png", "not a picture", "fonts/digits.fnt: page \"fonts/digits.png\" does not decode as a PNG"},
        {"part/f3.plist", "-", "part/f3.plist: missing"},
        {"part/f3.plist", "<plist><dict><key>x</key>", "part/f3.plist: not a property list"},
        {"part/f3.plist", "<plist><dict><key>duration</key><real>1</real></dict></plist>",
         "part/f3.plist: no maxParticles: not a particle description"},
        {"part/f3.plist", "<plist><dict><key>maxParticles</key><integer>5</integer></dict></plist>",
         "part/f3.plist: no usable texture: no texture"},
    };
    int status = -1;
    // The untouched copy must pass first; otherwise a line found later might not come from the
    // planted fault.
    ASSERT_EQ(check(status), "");
    ASSERT_EQ(status, 0);
    for (const Case& c : cases) {
        // The bytes are kept before the file is changed or removed, since the copy on disk is
        // their only source here.
        const std::string kept = readAll(file(c.name));
        if (std::string(c.bytes) == "-")
            fs::remove(file(c.name));
        else
            writeAll(file(c.name), c.bytes);
        std::string out = check(status);
        EXPECT_EQ(status, 1) << c.name;
        // The line break put before both the report and the expected text ties the match to the
        // start of a line, including the first one. Only the beginning is compared, so a row may
        // stop before details such as byte counts.
        EXPECT_NE(("\n" + out).find(std::string("\n") + c.line), std::string::npos) << c.line << "\n got:\n" << out;
        // Writing the bytes back also recreates a removed file, so the next row again has a single
        // fault.
        writeAll(file(c.name), kept);
    }
}

// A file named in many places is reported once, and a missing one where it is named.
TEST_F(ContentFiles, AMissingFileIsNamedWhereTheContentNamesIt) {
    fs::remove(file("sounds/click.wav"));
    int status = -1;
    std::string out = check(status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("xml/mainmenu.xml:"), std::string::npos) << out;
    EXPECT_NE(out.find(": Sound: sound file \"sounds/click.wav\" is missing"), std::string::npos) << out;
    // The expected message has a quote after the file name, so this search for the name followed
    // by a colon matches only a separate line about the sound itself, which must not appear.
    EXPECT_EQ(out.find("sounds/click.wav: "), std::string::npos) << out;
}

// The game reads its XML through the path it chose, so a content root given relative to the
// working folder works; the checker reads the same paths.
TEST_F(ContentFiles, ARelativeContentRootIsCheckedAsTheGameReadsIt) {
    // Replaces the root chosen in the set-up with the same folder seen from the working directory;
    // the content is intact, so a report here can only come from how paths are resolved.
    eng::FileUtils::instance().setContentRoot(fs::relative(root / "content", fs::current_path()).string());
    int status = -1;
    EXPECT_EQ(check(status), "");
    EXPECT_EQ(status, 0);
}

}  // namespace
