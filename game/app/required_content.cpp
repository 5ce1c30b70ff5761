#include "game/app/required_content.h"

#include <algorithm>
#include <filesystem>

#include <pugixml.hpp>

#include "engine/files.h"
#include "game/profile/profile.h"
#include "game/xml/xml.h"

namespace {

struct RequiredFile {
    const char* name;
    const char* root;       // the top-level element the game reads
    bool packaged = false;  // the packaged file itself, whatever copy the data directory has
};

// The live save is meant to be in the data directory; it is no replacement.

const RequiredFile kRequired[] = {
    {"xml/preload.xml", "main"},
    {"xml/board.xml", "Board"},
    {"levels/g_lib.xml", "Board"},
    {"levels/levels.xml", "Board"},
    {"xml/mainmenu.xml", "main"},
    {"xml/settingmenu.xml", "main"},
    {"xml/restartmenu.xml", "main"},
    {"xml/gamemenu.xml", "main"},
    {"xml/adsmenu.xml", "main"},
    {"xml/continuemenu.xml", "main"},
    {"xml/giftmenu.xml", "main"},
    {"xml/shopmenu.xml", "main"},
    {"xml/streakmenu.xml", "main"},
    {"xml/guide.xml", "main"},
    // The save's defaults and its version: without them the player's save could not be checked.
    {cProfile::kSaveFile, "main", true},
};

// The game finds its content under "hd" too, which it adds to the search paths only once it runs.
class WithContentPaths {
public:
    WithContentPaths() : saved_(eng::FileUtils::instance().searchPaths()) {
        if (std::find(saved_.begin(), saved_.end(), "hd") == saved_.end())
            eng::FileUtils::instance().addSearchPath("hd");
    }
    ~WithContentPaths() { eng::FileUtils::instance().setSearchPaths(saved_); }

private:
    std::vector<std::string> saved_;
};

// What is wrong with the file the game would read for that name, or "" when nothing is.
std::string problemOf(const RequiredFile& f, std::string& path) {
    path = f.packaged ? eng::FileUtils::instance().fullPathForFilename(f.name) : cXml::chosenPath(f.name);
    if (path.empty()) return "missing";
    std::vector<uint8_t> bytes;
    if (!eng::FileUtils::instance().readFile(path, bytes)) return "cannot be read";
    if (bytes.empty()) return "empty";
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        return std::string("not well-formed XML (") + parsed.description() + " at byte " +
               std::to_string(parsed.offset) + ")";
    for (pugi::xml_node top : doc.children())
        if (top.type() == pugi::node_element && std::string(top.name()) == f.root) return "";
    pugi::xml_node first = doc.document_element();
    return std::string("no <") + f.root + "> element at the top" +
           (first ? std::string(" (found <") + first.name() + ">)" : "");
}

}  // namespace

bool checkRequiredContent(std::string& message) {
    WithContentPaths paths;
    for (const RequiredFile& f : kRequired) {
        std::string path;
        std::string problem = problemOf(f, path);
        if (problem.empty()) continue;
        message = (path.empty() ? std::string(f.name) : path) + ": " + problem;
        return false;
    }
    return true;
}

std::vector<std::string> replacedContent() {
    WithContentPaths paths;
    std::vector<std::string> out;
    std::string hd = eng::FileUtils::instance().contentRoot() + "/hd";
    std::error_code ec;
    // The walk's paths all start with the folder's own: cutting it off gives the name, where
    // asking the file system for the relative path resolved every folder of every file.
    const size_t prefix = hd.size() + 1;
    for (auto it = std::filesystem::recursive_directory_iterator(hd, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".xml") continue;
        std::string name = it->path().generic_string().substr(prefix);
        if (name == cProfile::kSaveFile) continue;
        std::string copy = cXml::writableCopy(name);
        if (!copy.empty()) out.push_back(copy + " (in place of the packaged " + name + ")");
    }
    std::sort(out.begin(), out.end());
    return out;
}
