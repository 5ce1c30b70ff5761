// The rules of the board's three files: the board, the game library and the levels.
#include "game/content/content_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "game/content/content_checker.h"

namespace {

// Beyond these a value is a slip of the keyboard, not a design: an hour's wait, a million points.
constexpr int kMaxMeantWait = 3600;
constexpr int kMaxMeantPoints = 1000000;

using Checker = cContentChecker;

// The HUD builds 26 water rows; each is one wave line a skin may name.
constexpr int kWaveLines = 26;
// The kind of ship a stage counts: it is sunk or escapes, and either way it is disposed of.
constexpr int kEnemyKind = 1;

// Every fifth stage is a boss stage; its boss must sail in each variant.
constexpr int kBossEvery = 5;
// Swords enough to sink every enemy, and a fifth of that to spare for misses.
constexpr double kSpareSwords = 1.2;

// The sounds the board finds by name; every other use takes a position.
const char* const kNamedSounds[] = {"coins", "levelup", "minuslife", "perfect", "awesome", "wow"};

// Checks the score-text look, the break patterns and the entity that catches missed swords.
// Nothing below the root can be judged without it, so a missing root ends the check; the other
// problems are collected and the check goes on.
void checkBoardFile(const cContentSource& file, const ContentFileProblem& files, std::vector<std::string>& out) {
    Checker c(file, files, out);
    pugi::xml_node root = c.root("Board");
    if (!root) return;
    c.checkFilesNamed(root);
    pugi::xml_node points = root.child("Points");
    if (!points)
        c.report(root, "no \"Points\": score texts have no look");
    else if (!points.child("Picture").child("Text"))
        c.report(points, "the score-text picture has no \"Text\" label");
    pugi::xml_node broken = root.child("Broken");
    // A missing section counts as zero elements just like an empty one. The problem is then
    // reported on the root, since an absent node has no place in the file to point to.
    if (Checker::elementCount(broken) == 0) c.report(broken ? broken : root, "empty library: no break patterns");
    for (pugi::xml_node pattern : Checker::elements(broken)) {
        if (Checker::elementCount(pattern) == 0) c.report(pattern, "a break pattern without pieces");
        for (pugi::xml_node piece : Checker::elements(pattern)) {
            // The two outlines are compared by number of elements only: 5 under "up" and 4 under
            // "dwn" is reported, while two missing outlines count 0 and 0 and pass.
            size_t up = Checker::elementCount(piece.child("up")), dwn = Checker::elementCount(piece.child("dwn"));
            if (up != dwn)
                c.report(piece, "outlines of unequal length (up " + std::to_string(up) + ", dwn " +
                                    std::to_string(dwn) + "): the piece is left out");
        }
    }
    if (pugi::xml_node horizont = root.child("Horizont"))
        c.checkEntity(horizont);
    else
        c.report(root, "no \"Horizont\": swords never miss");
}

// The names the level file may use: shields the library keeps, and strategies it keeps.
struct sLibraryNames {
    // Dropped shields are kept apart so that the level check can say why a name fails. When two
    // shields share a name and one has a picture, the name stands in both sets, and the kept one
    // must win.
    std::set<std::string> shields, strategies, droppedShields;
};

void checkRandomBound(Checker& c, pugi::xml_node step, const char* attribute) {
    float b = step.attribute(attribute).as_float(0);
    // An absent bound or a plain 0 means no randomness and passes. What is reported is a bound
    // that looks set but is lost when cut to a whole number: 0.5 becomes 0, while -1.5 becomes -1
    // and passes. The finite test comes first because NaN and infinity have no usable whole part.
    if (b != 0 && (!std::isfinite(b) || std::fabs(std::trunc(b)) < 1))
        c.report(step, std::string("zero random bound: \"") + attribute + "\" " +
                           step.attribute(attribute).as_string() + " truncates to 0 and adds nothing");
}

// Steps of type 0 wait; 1 and 2 move the ship by its direction times the step's "Dir"; any
// other type holds the ship on that step for ever.
bool stepMoves(pugi::xml_node step) {
    int type = step.attribute("Type").as_int(0);
    return (type == 1 || type == 2) && step.attribute("Dir").as_int(0) != 0 && step.attribute("Speed").as_float(0) != 0;
}

// Judges the steps one by one, then the strategy as a whole: single steps may wait or stand still,
// but at least one must move the ship. The caller passes only strategies that have steps; an empty
// list would be reported here as one that never moves.
void checkStrategy(Checker& c, pugi::xml_node s) {
    std::vector<pugi::xml_node> steps = Checker::elements(s);
    for (pugi::xml_node step : steps) {
        int type = step.attribute("Type").as_int(0);
        if (type < 0 || type > 2)
            c.report(step, "step \"Type\" " + std::to_string(type) + " holds the ship on this step for ever");
        else if (type != 0 && step.attribute("Dir").as_int(0) == 0)
            c.report(step, "a move step without \"Dir\": the ship stands still through it");
        for (const char* bound : {"RSpeed", "RTimeStart", "RTimeRotate", "RTimeEnd"}) checkRandomBound(c, step, bound);
    }
    if (std::none_of(steps.begin(), steps.end(), stepMoves))
        c.report(s, "no step moves the ship: its ships never cross the sea and the stage stalls");
}

// Checks the library and gathers the names the level check needs, so it has to run before
// checkLevelsFile. If the root is missing the sets come back empty, and every shield and strategy
// a level names then resolves to nothing.
sLibraryNames checkLibraryFile(const cContentSource& file, const ContentFileProblem& files,
                               std::vector<std::string>& out) {
    sLibraryNames names;
    Checker c(file, files, out);
    pugi::xml_node root = c.root("Board");
    if (!root) return names;
    c.checkFilesNamed(root);

    pugi::xml_node shields = root.child("Shields");
    if (Checker::elementCount(shields) == 0) c.report(shields ? shields : root, "empty library: no shields");
    for (pugi::xml_node s : Checker::elements(shields)) {
        // The game leaves a shield without a picture out of the library.
        (s.child("Entity_pic") ? names.shields : names.droppedShields).insert(s.attribute("Name").as_string());
        c.checkEntity(s);
        int points = s.attribute("Points").as_int(0);
        if (points < 0 || points > kMaxMeantPoints)
            c.report(s, "\"Points\" " + std::to_string(points) + " cannot be meant: points are from 0 to a million");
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
    if (Checker::elementCount(strategies) == 0)
        c.report(strategies ? strategies : root, "empty library: no strategies");
    for (pugi::xml_node s : Checker::elements(strategies)) {
        if (Checker::elementCount(s) == 0) {
            c.report(s, "a strategy without steps: it is left out");
            // The name is not recorded, so a ship line that uses this strategy is reported as
            // well.
            continue;
        }
        // Recorded before its steps are judged: a strategy with faulty steps is still in the
        // library, and lines naming it do resolve.
        names.strategies.insert(s.attribute("Name").as_string());
        checkStrategy(c, s);
    }

    pugi::xml_node sounds = root.child("SoundLib");
    std::vector<pugi::xml_node> list = Checker::elements(sounds);
    if (list.empty())
        c.report(sounds ? sounds : root, "empty library: no sounds");
    else if (list.size() < 5)
        c.report(sounds,
                 "the hit and throw sounds are entries 0 and 4; the library has " + std::to_string(list.size()));
    // With no sounds at all the empty library has been reported already; six more lines about
    // missing names would add nothing.
    if (!list.empty())
        for (const char* wanted : kNamedSounds) {
            auto named = [&](pugi::xml_node n) { return std::string(n.attribute("Name").as_string()) == wanted; };
            if (std::none_of(list.begin(), list.end(), named))
                c.report(sounds, std::string("no sound named \"") + wanted + "\": entry 0 is used");
        }
    return names;
}

// Lines count from 0, so with 26 rows 25 is the last valid line and 26 is already outside.
bool onWaveLine(int line) { return line >= 0 && line < kWaveLines; }

// The ships a line releases that a stage counts: none when the game drops every skin of it.
int enemiesReleased(pugi::xml_node ship) {
    // Other kinds never count towards clearing a stage, whatever number of ships they send.
    if (ship.attribute("Enemy").as_int(0) != kEnemyKind) return 0;
    for (int n = 0;; ++n) {
        std::string k = std::to_string(n);
        if (!ship.attribute(("Skin_" + k).c_str())) return 0;
        if (onWaveLine(ship.attribute(("Line_" + k).c_str()).as_int(0)))
            return std::max(0, ship.attribute("CountShip").as_int(0));
    }
}

// The most lives a skin of the line gives its ships.
int heaviestSkin(pugi::xml_node ship) {
    int most = 0;
    for (int n = 0; ship.attribute(("Skin_" + std::to_string(n)).c_str()); ++n)
        most = std::max(most, ship.attribute(("Life_" + std::to_string(n)).c_str()).as_int(0));
    // Ships with zero or negative life still take one hit, so the result is never below 1 and each
    // ship costs at least one sword in checkSupply.
    return std::max(most, 1);
}

// True when the text is one integer with at most blanks or tabs after it: "-1" and "2 " pass.
// "1.5" stops at the point and fails, and so does text without digits, where strtol leaves the end
// at the start.
bool wholeNumber(const char* text) {
    char* end = nullptr;
    std::strtol(text, &end, 10);
    while (end && end != text && (*end == ' ' || *end == '\t')) ++end;
    return end && end != text && *end == '\0';
}

// Reports what the game would drop or replace in one ship line. The skin loop at the end goes
// through the same gapless numbering as enemiesReleased, and one skin can yield several problems,
// as its shield, strategy, line and life are judged separately.
void checkShipLine(Checker& c, pugi::xml_node ship, const sLibraryNames& names) {
    if (!ship.attribute("Skin_0")) {
        c.report(ship, "a ship line without skins (no \"Skin_0\"): it is left out");
        return;
    }
    // An absent "Dir" is accepted. Otherwise the message tells what the text is read as: "2.5"
    // sails as 2, and a word reads as 0, which becomes 1.
    if (pugi::xml_attribute dir = ship.attribute("Dir"); dir && !wholeNumber(dir.as_string()))
        c.report(ship, "\"Dir\" \"" + std::string(dir.as_string()) +
                           "\" is not a whole number: the ships sail as Dir " +
                           std::to_string(dir.as_int(0) == 0 ? 1 : dir.as_int(0)));
    if (ship.attribute("WMaxTime").as_int(0) == 0) c.report(ship, "zero wait range (\"WMaxTime\"): waits never vary");
    for (const char* wait : {"WMinTime", "WMaxTime"}) {
        int seconds = ship.attribute(wait).as_int(0);
        if (seconds < 0 || seconds > kMaxMeantWait)
            c.report(ship, std::string("\"") + wait + "\" " + std::to_string(seconds) +
                               " cannot be meant: waits are from 0 to an hour (3600 seconds)");
    }
    if (ship.attribute("Enemy").as_int(0) == 4) {
        float width = 0;
        if (pugi::xml_attribute r = ship.attribute("RandPosX")) {
            std::string text = r.as_string();
            size_t space = text.find(' ');
            // The start range is the second number, after the first space: "100 40" has width 40,
            // and "100" alone has width 0. The width is then cut to a whole number, so "100 0.5"
            // is reported too.
            width = space == std::string::npos ? 0 : std::strtof(text.c_str() + space + 1, nullptr);
        }
        if (int(width) == 0) c.report(ship, "zero random bound: \"RandPosX\" gives kind-4 ships no start range");
    }
    for (int n = 0;; ++n) {
        std::string k = std::to_string(n);
        pugi::xml_attribute skin = ship.attribute(("Skin_" + k).c_str());
        if (!skin) break;
        std::string shield = skin.as_string();
        std::string strategy = ship.attribute(("Strategic_" + k).c_str()).as_string();
        int line = ship.attribute(("Line_" + k).c_str()).as_int(0);
        // A name found in both sets belongs to a shield that was kept, so only a name with no
        // surviving shield gets the message about the picture.
        if (names.droppedShields.count(shield) && !names.shields.count(shield))
            c.report(ship, "skin " + k + " names shield \"" + shield +
                               "\", which the library leaves out for having no picture: entry 0 is used");
        else if (!names.shields.count(shield))
            c.report(ship,
                     "skin " + k + " names shield \"" + shield + "\", which resolves to nothing: entry 0 is used");
        if (!names.strategies.count(strategy))
            c.report(ship,
                     "skin " + k + " names strategy \"" + strategy + "\", which resolves to nothing: entry 0 is used");
        if (!onWaveLine(line))
            c.report(ship, "skin " + k + " is on line " + std::to_string(line) + " without a wave line (the HUD has " +
                               std::to_string(kWaveLines) + "): the skin is left out");
        int life = ship.attribute(("Life_" + k).c_str()).as_int(0);
        if (life < 0)
            c.report(ship, "skin " + k + " has negative life (\"Life_" + k + "\" " + std::to_string(life) +
                               "): ships take one hit");
        else if (life == 0)
            c.report(ship, "skin " + k + " has no life (\"Life_" + k + "\"): ships take one hit");
    }
}

// A stage is cleared when "CountEnemy" ships are disposed of; more than its lines release and
// it never is.
void checkEnemyCount(Checker& c, pugi::xml_node variant) {
    // Sums over all lines of the variant: lines releasing 6 and 3 enemies cannot satisfy a
    // "CountEnemy" of 10, while 9 is just enough.
    int wanted = variant.attribute("CountEnemy").as_int(0), released = 0;
    for (pugi::xml_node ship : Checker::elements(variant)) released += enemiesReleased(ship);
    if (wanted > released)
        c.report(variant, "\"CountEnemy\" " + std::to_string(wanted) + " is more than the " + std::to_string(released) +
                              " enemy ships (\"Enemy\" 1) its lines release: the stage can never be cleared");
}

// The heaviest enemies the stage may send until it is cleared, each sunk by swords alone.
void checkSupply(Checker& c, pugi::xml_node variant) {
    std::vector<int> lives;
    // Adds one entry per released ship, each with the life of the heaviest skin on its line. The
    // count is never negative, which the cast to an unsigned size relies on.
    for (pugi::xml_node ship : Checker::elements(variant))
        lives.insert(lives.end(), size_t(enemiesReleased(ship)), heaviestSkin(ship));
    std::sort(lives.begin(), lives.end(), std::greater<int>());
    // Takes the worst case, the heaviest ships first, up to the number that clears the stage. A
    // negative "CountEnemy" is raised to 0 before the cast, and one larger than the release is cut
    // to the list's size, as checkEnemyCount reports that case.
    size_t counted = std::min(lives.size(), size_t(std::max(0, variant.attribute("CountEnemy").as_int(0))));
    int needed = 0;
    for (size_t i = 0; i < counted; ++i) needed += lives[i];
    // Rounded up to whole swords. Two ships with 3 lives and four with 1, with "CountEnemy" 3,
    // need 3 + 3 + 1 = 7 hits; 7 times 1.2 is 8.4, so 9 swords are wanted.
    int wanted = int(std::ceil(needed * kSpareSwords)), supply = variant.attribute("CountTorpedo").as_int(0);
    if (supply < wanted)
        c.report(variant, "\"CountTorpedo\" " + std::to_string(supply) + " is short of " + std::to_string(wanted) +
                              ": its enemies have up to " + std::to_string(needed) +
                              " lives, and misses need a fifth to spare");
}

bool hasBoss(pugi::xml_node variant) {
    // The "Boss" mark alone is not enough: the line must be of the enemy kind and release at least
    // one ship on a valid wave line.
    for (pugi::xml_node ship : Checker::elements(variant))
        if (ship.attribute("Boss").as_bool(false) && enemiesReleased(ship) > 0) return true;
    return false;
}

// Walks the levels of one section, their variants and the ship lines in them. The stages flag adds
// the rules about clearing, swords and bosses; ship lines are checked either way.
void checkLevelList(Checker& c, pugi::xml_node root, const char* section, const sLibraryNames& names, bool stages) {
    pugi::xml_node list = root.child(section);
    if (Checker::elementCount(list) == 0)
        c.report(list ? list : root, std::string("empty library: no \"") + section + "\"");
    int index = 0;
    for (pugi::xml_node level : Checker::elements(list)) {
        // The index is raised before the test, so the 5th, 10th and 15th levels are boss stages.
        // For lists that are not stages the test stops at the flag and none is.
        bool boss = stages && ++index % kBossEvery == 0;
        if (Checker::elementCount(level) == 0) c.report(level, "a level without variants: it is left out");
        for (pugi::xml_node variant : Checker::elements(level)) {
            if (Checker::elementCount(variant) == 0) {
                c.report(variant, "a variant without ship lines: no ship comes");
            } else if (stages) {
                checkEnemyCount(c, variant);
                checkSupply(c, variant);
            }
            // Stands outside the branches above, so a boss variant without ship lines gets both
            // reports.
            if (boss && !hasBoss(variant))
                c.report(variant,
                         "a boss stage without a boss line (an enemy line with \"Boss\" 1): its boss can "
                         "never be beaten");
            for (pugi::xml_node ship : Checker::elements(variant)) checkShipLine(c, ship, names);
        }
    }
}

void checkLevelsFile(const cContentSource& file, const sLibraryNames& names, const ContentFileProblem& files,
                     std::vector<std::string>& out) {
    Checker c(file, files, out);
    pugi::xml_node root = c.root("Board");
    if (!root) return;
    c.checkFilesNamed(root);
    checkLevelList(c, root, "Levels", names, true);
    // Menu levels are not held to enemy counts, sword supply or bosses, but their ships must still
    // name shields and strategies from the library.
    checkLevelList(c, root, "MainMenuLevels", names, false);
}

}  // namespace

std::vector<std::string> checkBoardContent(const sBoardContent& content, const ContentFileProblem& files) {
    std::vector<std::string> out;
    cContentSource board("xml/board.xml", content.board, out);
    cContentSource library("levels/g_lib.xml", content.library, out);
    cContentSource levels("levels/levels.xml", content.levels, out);
    checkBoardFile(board, files, out);
    // The library goes before the levels because its names decide which skins resolve. All three
    // files add to the same list, so problems found by these checks come out in the order board,
    // library, levels.
    sLibraryNames names = checkLibraryFile(library, files, out);
    checkLevelsFile(levels, names, files, out);
    return out;
}
