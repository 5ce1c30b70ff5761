/*
 * Checks the board, library and levels texts, then the other packaged .xml files, for content the
 * game would drop, replace or fail to draw. Problems go as lines of text into a list that the
 * checks share, and a check mostly carries on after reporting, so one run shows many problems. The
 * library has to be checked before the levels, because it yields the shield and strategy names
 * that ship lines are resolved against. Texts and file lookup are handed in, so the checks
 * themselves touch no disk; checkContent supplies the real files and turns the result into a
 * return code.
 */
#include "game/board/content_check.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <pugixml.hpp>

#include "engine/files.h"
#include "game/board/content_source.h"
#include "game/xml/xml.h"

namespace {

// The HUD builds 26 water rows; each is one wave line a skin may name.
constexpr int kWaveLines = 26;

// The sounds the board finds by name; every other use takes a position.
const char* const kNamedSounds[] = {"coins", "levelup", "minuslife", "perfect", "awesome", "wow"};

// Bound to one file and the shared problem list. It holds references, so the source, the lookup
// and the list must outlive it; the check functions keep it as a local for that reason.
class Checker {
public:
    Checker(const cContentSource& file, const ContentFileExists& exists, std::vector<std::string>& out)
        : m_file(file), m_exists(exists), m_out(out) {}

    // The node gives both the line number and the element's label, so callers pass the nearest
    // element that exists: when a section is absent they pass its parent, since a null node has no
    // place in the file.
    void report(pugi::xml_node at, const std::string& what) {
        m_out.push_back(m_file.name() + ":" + std::to_string(m_file.lineOf(at)) + ": " + elementName(at) + ": " + what);
    }

    // Every picture's texture and every sound's file must exist.
    void checkFilesNamed(pugi::xml_node root) {
        // A path that starts with // searches the whole document, whichever node it is run from.
        // Pictures with an empty or absent Texture are not selected, so a picture without a
        // texture is no problem here.
        for (pugi::xpath_node x : root.select_nodes("//Picture[@Texture!='']")) {
            std::string texture = x.node().attribute("Texture").as_string();
            if (!m_exists(texture)) report(x.node(), "texture \"" + texture + "\" is missing");
        }
        for (pugi::xpath_node x : root.select_nodes("//Sound[@file!='']")) {
            std::string file = x.node().attribute("file").as_string();
            if (!m_exists(file)) report(x.node(), "sound file \"" + file + "\" is missing");
        }
    }

    // An entity element and its joint children: outlines Box2D can use, body ids that resolve.
    void checkEntity(pugi::xml_node e) {
        // In pugixml a missing child is a null node whose attributes read as their defaults. After
        // a missing EntitySetting is reported, the lines below therefore still run, with body type
        // 0 and shape 0.
        pugi::xml_node setting = e.child("EntitySetting");
        if (!e.child("Entity_pic")) report(e, "no \"Entity_pic\": the entity has nothing to draw");
        if (!setting) report(e, "no \"EntitySetting\"");
        int body = setting.attribute("TypeBody").as_int(0);
        // Box2D numbers its body types 0 static, 1 kinematic and 2 dynamic.
        if (body < 0 || body > 2) report(setting, "\"TypeBody\" " + std::to_string(body) + " is no body type: a static body is made");
        int shape = setting.attribute("TypeFixture").as_int(0);
        size_t points = elementCount(e.child("EntityIndex"));
        // Shape 0 is a polygon outline taken four points at a time: 10 points make two groups, and
        // 10 % 4 = 2 points are reported as left over. Other shapes may have any count.
        if (shape == 0 && points % 4 != 0)
            report(e.child("EntityIndex"), "polygon points not in groups of four (" + std::to_string(points) +
                                               "): the last " + std::to_string(points % 4) + " are left out");
        if (pugi::xml_node sensor = e.child("IdolIndexSensor")) {
            // A Box2D polygon needs at least 3 vertices and by default takes at most 8.
            size_t n = elementCount(sensor);
            if (n < 3 || n > 8) report(sensor, "a sensor needs 3 to 8 points, not " + std::to_string(n));
        }
        for (pugi::xml_node f : elements(e.child("Fixtures"))) {
            pugi::xml_node s = f.child("Setting");
            // An absent vertex_step reads as 0, so a polygon fixture that doesn't state its step
            // is reported as well. Other fixture shapes don't need one.
            if (s.attribute("TypeFixture").as_int(0) == 0 && s.attribute("vertex_step").as_int(0) < 1)
                report(f, "vertex step below 1: the fixture makes no polygon");
        }
        for (pugi::xml_node child : elements(e.child("Joints"))) {
            int connect = child.child("JointSetting").attribute("ConnectIdBody").as_int(0);
            // The search starts at this entity, the joint's parent, and not at the outermost one,
            // so an id that exists only higher up or in a sibling branch counts as unresolved. The
            // child itself is inside the searched tree: if no earlier body has the id, the child
            // is found and the joint would tie it to itself.
            pugi::xml_node found = firstWithId(e, connect);
            // Without a JointSetting the report points at the child, so it still has an element to
            // name.
            pugi::xml_node at = child.child("JointSetting") ? child.child("JointSetting") : child;
            if (!found)
                report(at, "joint connects to body id " + std::to_string(connect) + ", which no body has: no joint is made");
            else if (found == child)
                report(at, "joint connects the body to itself: no joint is made");
            // Joint children are entities with joints of their own, so the same checks go down the
            // tree, with ids now looked up from the child.
            checkEntity(child);
        }
    }

    // Comments and text are nodes too in pugixml. Counting them would make a commented outline
    // seem to have extra points, so counts and loops over content go through this filter.
    static std::vector<pugi::xml_node> elements(pugi::xml_node parent) {
        std::vector<pugi::xml_node> out;
        for (pugi::xml_node c : parent.children())
            if (c.type() == pugi::node_element) out.push_back(c);
        return out;
    }

    static size_t elementCount(pugi::xml_node parent) { return elements(parent).size(); }

private:
    static std::string elementName(pugi::xml_node n) {
        // The Name attribute, where there is one, tells apart siblings that share a tag.
        std::string name = n.name();
        pugi::xml_attribute a = n.attribute("Name");
        return a ? name + " \"" + a.as_string() + "\"" : name;
    }

    // The body the game finds for an id: this entity's, else the first match depth-first among
    // its joint children.
    static pugi::xml_node firstWithId(pugi::xml_node e, int id) {
        // The entity is tested before its children, so with duplicate ids the outer body wins. An
        // absent IdBody reads as 0, as does an absent ConnectIdBody, so a joint that states
        // neither resolves to its parent when that has no id either.
        if (e.child("EntitySetting").attribute("IdBody").as_int(0) == id) return e;
        for (pugi::xml_node child : elements(e.child("Joints")))
            if (pugi::xml_node found = firstWithId(child, id)) return found;
        return pugi::xml_node();
    }

    const cContentSource& m_file;
    const ContentFileExists& m_exists;
    std::vector<std::string>& m_out;
};

// Gives the node the file checks start from, or null, on which they stop. A text that did not
// parse gets no complaint about its root here, as the root would be missing for that reason alone.
pugi::xml_node boardRoot(const cContentSource& file, Checker& c) {
    pugi::xml_node root = file.document().child("Board");
    if (file.parsed() && !root) c.report(file.document().first_child(), "the root element is not \"Board\"");
    return root;
}

void checkBoardFile(const cContentSource& file, const ContentFileExists& exists, std::vector<std::string>& out) {
    Checker c(file, exists, out);
    pugi::xml_node root = boardRoot(file, c);
    if (!root) return;
    c.checkFilesNamed(root);
    pugi::xml_node points = root.child("Points");
    // The chain of child calls is fine when Picture is absent: a null node gives a null child, and
    // the label is reported as missing.
    if (!points) c.report(root, "no \"Points\": score texts have no look");
    else if (!points.child("Picture").child("Text")) c.report(points, "the score-text picture has no \"Text\" label");
    pugi::xml_node broken = root.child("Broken");
    if (Checker::elementCount(broken) == 0) c.report(broken ? broken : root, "empty library: no break patterns");
    for (pugi::xml_node pattern : Checker::elements(broken)) {
        if (Checker::elementCount(pattern) == 0) c.report(pattern, "a break pattern without pieces");
        for (pugi::xml_node piece : Checker::elements(pattern)) {
            // The two outlines are walked in pairs, one lower and one upper point at a time, so
            // their counts have to match.
            size_t up = Checker::elementCount(piece.child("up")), dwn = Checker::elementCount(piece.child("dwn"));
            if (up != dwn)
                c.report(piece, "outlines of unequal length (up " + std::to_string(up) + ", dwn " + std::to_string(dwn) +
                                    "): the piece is left out");
        }
    }
    // The horizon is an entity with a body that swords run into, so it gets the same checks as a
    // shield or the sword.
    if (pugi::xml_node horizont = root.child("Horizont"))
        c.checkEntity(horizont);
    else
        c.report(root, "no \"Horizont\": swords never miss");
}

// The names a ship line may refer to. If the library has no Board root both sets stay empty, and
// the level check then reports each skin's shield and strategy as unresolved.
struct sLibraryNames {
    std::set<std::string> shields, strategies;
};

void checkRandomBound(Checker& c, pugi::xml_node step, const char* attribute) {
    float b = step.attribute(attribute).as_float(0);
    // Zero or absent means no randomness was asked for and passes. Otherwise the whole part must
    // be at least 1 in size: 0.5 truncates to 0 and is reported, -1.5 truncates to -1 and passes.
    // The finite test is needed because NaN and infinity would both slip through the comparison
    // with 1.
    if (b != 0 && (!std::isfinite(b) || std::fabs(std::trunc(b)) < 1))
        c.report(step, std::string("zero random bound: \"") + attribute + "\" " + step.attribute(attribute).as_string() +
                           " truncates to 0 and adds nothing");
}

sLibraryNames checkLibraryFile(const cContentSource& file, const ContentFileExists& exists,
                               std::vector<std::string>& out) {
    sLibraryNames names;
    Checker c(file, exists, out);
    pugi::xml_node root = boardRoot(file, c);
    if (!root) return names;
    c.checkFilesNamed(root);

    pugi::xml_node shields = root.child("Shields");
    if (Checker::elementCount(shields) == 0) c.report(shields ? shields : root, "empty library: no shields");
    for (pugi::xml_node s : Checker::elements(shields)) {
        // The name is recorded before the entity is checked, so a shield with problems still
        // resolves and its ship lines are not reported on its account.
        names.shields.insert(s.attribute("Name").as_string());
        c.checkEntity(s);
        // The board asks for these looks by name when it launches a ship: "right" for one sailing
        // right, else "left".
        for (const char* look : {"left", "right"})
            if (!s.child("AnimateLib").find_child_by_attribute("Name", look))
                c.report(s, std::string("no \"") + look + "\" look in \"AnimateLib\": ships keep the template's look");
    }
    if (pugi::xml_node sword = root.child("Sword_idol"))
        c.checkEntity(sword);
    else
        c.report(root, "no \"Sword_idol\": no sword can be thrown");
    pugi::xml_node looks = root.child("SwordsPic");
    if (Checker::elementCount(looks) == 0) c.report(looks ? looks : root, "empty library: no sword looks");

    pugi::xml_node strategies = root.child("Strategic");
    if (Checker::elementCount(strategies) == 0) c.report(strategies ? strategies : root, "empty library: no strategies");
    for (pugi::xml_node s : Checker::elements(strategies)) {
        // An empty strategy is skipped before its name is recorded, so a skin that names it is
        // reported too, as naming something that resolves to nothing.
        if (Checker::elementCount(s) == 0) {
            c.report(s, "a strategy without steps: it is left out");
            continue;
        }
        names.strategies.insert(s.attribute("Name").as_string());
        for (pugi::xml_node step : Checker::elements(s))
            for (const char* bound : {"RSpeed", "RTimeStart", "RTimeRotate", "RTimeEnd"}) checkRandomBound(c, step, bound);
    }

    pugi::xml_node sounds = root.child("SoundLib");
    std::vector<pugi::xml_node> list = Checker::elements(sounds);
    if (list.empty()) c.report(sounds ? sounds : root, "empty library: no sounds");
    else if (list.size() < 5) c.report(sounds, "the hit and throw sounds are entries 0 and 4; the library has " +
                                                   std::to_string(list.size()));
    // With no sounds at all the empty library has been reported already; six missing names would
    // add nothing.
    if (!list.empty())
        for (const char* wanted : kNamedSounds) {
            auto named = [&](pugi::xml_node n) { return std::string(n.attribute("Name").as_string()) == wanted; };
            if (std::none_of(list.begin(), list.end(), named))
                c.report(sounds, std::string("no sound named \"") + wanted + "\": entry 0 is used");
        }
    return names;
}

void checkShipLine(Checker& c, pugi::xml_node ship, const sLibraryNames& names) {
    // Skins are numbered from 0, so no Skin_0 means no skins, and the other checks on the line
    // would have nothing to apply to.
    if (!ship.attribute("Skin_0")) {
        c.report(ship, "a ship line without skins (no \"Skin_0\"): it is left out");
        return;
    }
    if (ship.attribute("WMaxTime").as_int(0) == 0) c.report(ship, "zero wait range (\"WMaxTime\"): waits never vary");
    if (ship.attribute("Enemy").as_int(0) == 4) {
        float width = 0;
        if (pugi::xml_attribute r = ship.attribute("RandPosX")) {
            std::string text = r.as_string();
            // The number after the first space is the width of the start range: "100 550" gives
            // 550. With the attribute absent, or with one number alone, the width stays 0.
            size_t space = text.find(' ');
            width = space == std::string::npos ? 0 : std::strtof(text.c_str() + space + 1, nullptr);
        }
        // The width is truncated first, so 0.9 counts as zero.
        if (int(width) == 0) c.report(ship, "zero random bound: \"RandPosX\" gives kind-4 ships no start range");
    }
    // Stops at the first missing number: with Skin_0, Skin_1 and Skin_3, the last is not looked
    // at. Numbering must have no gaps for a skin to be checked.
    for (int n = 0;; ++n) {
        std::string k = std::to_string(n);
        pugi::xml_attribute skin = ship.attribute(("Skin_" + k).c_str());
        if (!skin) break;
        std::string shield = skin.as_string();
        std::string strategy = ship.attribute(("Strategic_" + k).c_str()).as_string();
        int line = ship.attribute(("Line_" + k).c_str()).as_int(0);
        if (!names.shields.count(shield))
            c.report(ship, "skin " + k + " names shield \"" + shield + "\", which resolves to nothing: entry 0 is used");
        if (!names.strategies.count(strategy))
            c.report(ship, "skin " + k + " names strategy \"" + strategy + "\", which resolves to nothing: entry 0 is used");
        if (line < 0 || line >= kWaveLines)
            c.report(ship, "skin " + k + " is on line " + std::to_string(line) + " without a wave line (the HUD has " +
                               std::to_string(kWaveLines) + "): the skin is left out");
        // An absent Life reads as 0 and is reported like a written zero.
        if (ship.attribute(("Life_" + k).c_str()).as_int(0) <= 0)
            c.report(ship, "skin " + k + " has no life (\"Life_" + k + "\"): ships take one hit");
    }
}

// Walks levels, their variants and the ship lines in those. The same walk serves the playable
// levels and the main menu's, which share one layout; section is the element name and also appears
// in the report.
void checkLevelList(Checker& c, pugi::xml_node root, const char* section, const sLibraryNames& names) {
    pugi::xml_node list = root.child(section);
    if (Checker::elementCount(list) == 0) c.report(list ? list : root, std::string("empty library: no \"") + section + "\"");
    for (pugi::xml_node level : Checker::elements(list)) {
        if (Checker::elementCount(level) == 0) c.report(level, "a level without variants: it is left out");
        for (pugi::xml_node variant : Checker::elements(level)) {
            if (Checker::elementCount(variant) == 0) c.report(variant, "a variant without ship lines: no ship comes");
            for (pugi::xml_node ship : Checker::elements(variant)) checkShipLine(c, ship, names);
        }
    }
}

void checkLevelsFile(const cContentSource& file, const sLibraryNames& names, const ContentFileExists& exists,
                     std::vector<std::string>& out) {
    Checker c(file, exists, out);
    pugi::xml_node root = boardRoot(file, c);
    if (!root) return;
    checkLevelList(c, root, "Levels", names);
    checkLevelList(c, root, "MainMenuLevels", names);
}

// Every .xml under dir, as names relative to the content root's "hd".
void listXml(const std::string& root, const std::string& rel, std::vector<std::string>& out) {
    // A directory that can't be opened adds no names and isn't reported. During the recursion the
    // parent stays open, so one handle is held for each level of nesting.
    DIR* d = opendir((root + "/" + rel).c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // Following "." or ".." would make the walk recurse without end.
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
    // readdir promises no order, so sorting keeps the report the same from run to run. Inner calls
    // sort the shared list too, but the outermost one runs last and settles the order.
    std::sort(out.begin(), out.end());
}

}  // namespace

std::vector<std::string> checkBoardContent(const sBoardContent& content, const ContentFileExists& exists) {
    std::vector<std::string> out;
    // The three sources are built before the checks and get the same list, so whatever they add to
    // it stands ahead of what the checks find.
    cContentSource board("xml/board.xml", content.board, out);
    cContentSource library("levels/g_lib.xml", content.library, out);
    cContentSource levels("levels/levels.xml", content.levels, out);
    checkBoardFile(board, exists, out);
    sLibraryNames names = checkLibraryFile(library, exists, out);
    checkLevelsFile(levels, names, exists, out);
    return out;
}

std::vector<std::string> checkPictureFile(const std::string& name, const std::string& text,
                                          const ContentFileExists& exists) {
    std::vector<std::string> out;
    cContentSource file(name, text, out);
    Checker c(file, exists, out);
    // Starts from the document and not from a Board root, because these files may have other
    // roots. Just the named textures and sounds are checked.
    c.checkFilesNamed(file.document());
    return out;
}

// Returns 0 when nothing was found and 1 otherwise, so the result can serve as a process exit
// status.
int checkContent(std::ostream& out) {
    eng::FileUtils& files = eng::FileUtils::instance();
    // Run before the game sets up its search paths: the same ones it will use.
    const std::vector<std::string>& paths = files.searchPaths();
    // The paths may be set up already; "hd" is then not added a second time.
    if (std::find(paths.begin(), paths.end(), "hd") == paths.end()) files.addSearchPath("hd");
    ContentFileExists exists = [&](const std::string& name) { return files.isFileExist(name); };
    // The text the game reads: a copy in the data directory stands in for the packaged file.
    auto text = [&](const std::string& name) { return files.getString(cXml::chosenPath(name)); };
    // The order is board, library, levels. All three are strings, so the compiler would not notice
    // a swap.
    sBoardContent content{text("xml/board.xml"), text("levels/g_lib.xml"), text("levels/levels.xml")};
    std::vector<std::string> problems = checkBoardContent(content, exists);

    std::vector<std::string> others;
    // The names come from the packaged tree, while the text is read through the same path choice
    // as the game's. A file that exists only in the data directory is therefore not listed.
    listXml(files.contentRoot() + "/hd", "", others);
    for (const std::string& name : others) {
        // These three were checked above in full; going through them again would repeat their
        // missing files.
        if (name == "xml/board.xml" || name == "levels/g_lib.xml" || name == "levels/levels.xml") continue;
        std::vector<std::string> p = checkPictureFile(name, text(name), exists);
        problems.insert(problems.end(), p.begin(), p.end());
    }
    for (const std::string& line : problems) out << line << "\n";
    return problems.empty() ? 0 : 1;
}
