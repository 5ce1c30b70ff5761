// The whole content: every XML file the game reads, and every file those (and the game's code)
// name, each loaded once.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/files.h"
#include "engine/ref.h"
#include "game/content/content_check.h"
#include "game/content/content_checker.h"
#include "game/profile/localize.h"
#include "game/xml/xml.h"

namespace {

struct sGameFile {
    const char* name;
    const char* root;  // the element the game reads at the top
};

// Every XML file the game reads besides the board's three, which have rules of their own.
const sGameFile kGameFiles[] = {
    {"xml/preload.xml", "main"},       {"xml/mainmenu.xml", "main"},      {"xml/settingmenu.xml", "main"},
    {"xml/restartmenu.xml", "main"},   {"xml/gamemenu.xml", "main"},      {"xml/adsmenu.xml", "main"},
    {"xml/continuemenu.xml", "main"},  {"xml/giftmenu.xml", "main"},      {"xml/datag.xml", "main"},
    {"clips/bonus_menu.xml", "main"},  {"clips/boss.xml", "main"},        {"clips/clock.xml", "main"},
    {"clips/life.xml", "main"},        {"clips/torpedo.xml", "main"},     {"clips/win.xml", "main"},
    {"clips/win_coints.xml", "main"},  {"clips/win_diamond.xml", "main"}, {"clips/win_life.xml", "main"},
    {"clips/win_torpedo.xml", "main"},
};
const char* const kLocalisationFile = "xml/localize.xml";
const char* const kBoardFiles[] = {"xml/board.xml", "levels/g_lib.xml", "levels/levels.xml"};

// Files the game's code names rather than its content: the board's sword trail and super weapon.
struct sCodeNamedFile {
    eContentKind kind;
    const char* name;
};
const sCodeNamedFile kCodeNamedFiles[] = {{eContentKind::Particles, "part/f3.plist"}};

// Every .xml below root/rel, as names relative to root.
void listXml(const std::string& root, const std::string& rel, std::vector<std::string>& out) {
    DIR* d = opendir((root + "/" + rel).c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        if (stat((root + "/" + path).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            listXml(root, path, out);
        else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
            out.push_back(path);
    }
    closedir(d);
}

// XML files under hd that the game does not read by name (a gallery for previews, an author's
// own screen): they are checked as picture files.
std::vector<std::string> otherXml(const std::string& hd) {
    std::set<std::string> known(std::begin(kBoardFiles), std::end(kBoardFiles));
    known.insert(kLocalisationFile);
    for (const sGameFile& f : kGameFiles) known.insert(f.name);
    std::vector<std::string> all, out;
    listXml(hd, "", all);
    std::sort(all.begin(), all.end());
    for (const std::string& name : all)
        if (!known.count(name)) out.push_back(name);
    return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// A file named in many places is broken once: its line is printed once, where first found.
std::vector<std::string> uniqueLines(const std::vector<std::string>& lines) {
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (seen.insert(l).second) out.push_back(l);
    return out;
}

}  // namespace

std::vector<std::string> checkPictureFile(const std::string& name, const std::string& text,
                                          const ContentFileProblem& files, const char* root) {
    std::vector<std::string> out;
    cContentSource file(name, text, out);
    cContentChecker c(file, files, out);
    pugi::xml_node top = file.document();
    if (root)
        top = c.root(root);
    else if (file.parsed() && !top.child("main") && !top.child("Board"))
        c.report(file.document().document_element(),
                 "the root element is neither \"main\" nor \"Board\": the preview shows nothing");
    if (top) c.checkFilesNamed(top);
    return out;
}

// The attributes that name an entry of the localisation table: Id_localize on any text, and the
// ids the guide's steps and notes, the streak's day caption and the swords' names give the code
// to look up.
struct sIdAttribute {
    const char* file;  // none: every file
    const char* name;
};
const sIdAttribute kIdAttributes[] = {
    {nullptr, "Id_localize"},        {"xml/guide.xml", "Id"},         {"xml/guide.xml", "LineId"},
    {"xml/streakmenu.xml", "DayId"}, {"levels/g_lib.xml", "TitleId"},
};

void collectLocalisedUses(const std::string& name, const std::string& text, LocalisedUses& uses) {
    std::vector<std::string> ignored;
    cContentSource file(name, text, ignored);
    struct Walker : pugi::xml_tree_walker {
        const cContentSource* file = nullptr;
        LocalisedUses* uses = nullptr;
        bool for_each(pugi::xml_node& node) override {
            for (const sIdAttribute& a : kIdAttributes) {
                if (a.file && file->name() != a.file) continue;
                pugi::xml_attribute id = node.attribute(a.name);
                if (id)
                    uses->emplace(id.as_int(),
                                  file->name() + ":" + std::to_string(file->lineOf(node)) + ": " + node.name());
            }
            return true;
        }
    } walker;
    walker.file = &file;
    walker.uses = &uses;
    pugi::xml_node top = file.document();
    top.traverse(walker);
}

void addCodeWords(const std::string& saveDefaults, LocalisedUses& uses) {
    for (int id : kCodeWords) uses.emplace(id, "");
    pugi::xml_document save;
    save.load_string(saveDefaults.c_str());
    int boss = 0;
    for (pugi::xml_node b = save.child("main").child("Bosses").first_child(); b; b = b.next_sibling())
        if (b.type() == pugi::node_element) uses.emplace(wBossNames + boss++, "");
}

namespace {

// Every id shown somewhere has a text in every language of the table, and every entry is shown
// somewhere. The languages are those with texts; English is where an entry is looked for first.
void checkLocalisedIds(cContentChecker& c, pugi::xml_node root, const LocalisedUses& uses) {
    std::set<int> reported;
    for (pugi::xml_node lang : root.children("Lang")) {
        if (cContentChecker::elementCount(lang) == 0) continue;
        std::set<int> has;
        for (pugi::xml_node t : cContentChecker::elements(lang)) {
            int id = t.attribute("Id").as_int();
            has.insert(id);
            if (!uses.count(id) && reported.insert(id).second)
                c.report(t, "Id " + std::to_string(id) + " is used by no file and not by the game: no screen shows it");
        }
        std::string language = std::string(lang.attribute("Code").as_string()) + " (Index " +
                               lang.attribute("Index").as_string() + ")";
        for (const auto& [id, where] : uses) {
            if (has.count(id)) continue;
            std::string what = "Id_localize " + std::to_string(id) + " has no text in " + language;
            if (where.empty())
                c.report(lang, "the game shows Id " + std::to_string(id) + ", which has no text in " + language);
            else
                c.out().push_back(where + ": " + what);
        }
    }
}

}  // namespace

std::vector<std::string> checkLocalisationFile(const std::string& name, const std::string& text,
                                               const ContentFileProblem& files, const LocalisedUses* uses) {
    std::vector<std::string> out;
    cContentSource file(name, text, out);
    cContentChecker c(file, files, out);
    pugi::xml_node root = c.root("main");
    if (!root) return out;
    c.checkFilesNamed(root);
    bool any = false;
    for (pugi::xml_node lang : root.children("Lang")) {
        pugi::xml_attribute index = lang.attribute("Index");
        if (!index || index.as_int(-1) < 0)
            c.report(lang, "no language \"Index\": the language is skipped");
        else if (index.as_int(0) > kMaxLanguageIndex)
            c.report(lang, "language \"Index\" " + std::string(index.as_string()) + " is past " +
                               std::to_string(kMaxLanguageIndex) + ": the language is skipped");
        else
            any = any || cContentChecker::elementCount(lang) > 0;
    }
    if (!any) c.report(root, "no text in any language: every text shows as its menu file says");
    if (uses) checkLocalisedIds(c, root, *uses);
    return out;
}

int checkContent(std::ostream& out) {
    eng::FileUtils& files = eng::FileUtils::instance();
    // Run before the game sets up its search paths: the same ones it will use.
    const std::vector<std::string>& paths = files.searchPaths();
    if (std::find(paths.begin(), paths.end(), "hd") == paths.end()) files.addSearchPath("hd");
    std::map<std::pair<eContentKind, std::string>, std::string> loaded;
    ContentFileProblem load = [&](eContentKind kind, const std::string& name) {
        auto key = std::make_pair(kind, name);
        auto it = loaded.find(key);
        if (it == loaded.end()) it = loaded.emplace(key, loadContentFile(kind, name)).first;
        return it->second;
    };
    // The text the game reads: a copy in the data directory stands in for the packaged file.
    // The chosen path is a path, not a content name: read as it is, even relative to a relative root.
    auto text = [&](const std::string& name) {
        std::vector<uint8_t> bytes;
        std::string path = cXml::chosenPath(name);
        if (!path.empty()) files.readFile(path, bytes);
        return std::string(bytes.begin(), bytes.end());
    };

    std::vector<std::string> problems;
    for (const sGameFile& f : kGameFiles) append(problems, checkPictureFile(f.name, text(f.name), load, f.root));
    LocalisedUses uses;
    for (const sGameFile& f : kGameFiles) collectLocalisedUses(f.name, text(f.name), uses);
    for (const char* f : kBoardFiles) collectLocalisedUses(f, text(f), uses);
    const std::vector<std::string> others = otherXml(files.contentRoot() + "/hd");
    for (const std::string& name : others) collectLocalisedUses(name, text(name), uses);
    // The bosses are the packaged defaults': the live save in the data directory may be older.
    std::vector<uint8_t> defaults;
    files.readFile(files.fullPathForFilename("xml/datag.xml"), defaults);
    addCodeWords(std::string(defaults.begin(), defaults.end()), uses);
    append(problems, checkLocalisationFile(kLocalisationFile, text(kLocalisationFile), load, &uses));
    append(problems, checkBoardContent({text(kBoardFiles[0]), text(kBoardFiles[1]), text(kBoardFiles[2])}, load));
    for (const sCodeNamedFile& f : kCodeNamedFiles) {
        std::string problem = load(f.kind, f.name);
        if (!problem.empty()) problems.push_back(std::string(f.name) + ": " + problem);
    }
    for (const std::string& name : others) append(problems, checkPictureFile(name, text(name), load));

    // Loading made textures (a particle file's own) that only the pool holds; the checker keeps
    // none of them.
    eng::AutoreleasePool::current().drain();
    problems = uniqueLines(problems);
    for (const std::string& line : problems) out << line << "\n";
    return problems.empty() ? 0 : 1;
}
