/*
 * Turns one parsed content file into problem lines, about the files its elements name and about
 * entity bodies, joints and outlines the game cannot use as written. checkEntity walks an entity
 * and its joint children recursively, looking up each joint's body id, while checkOutlines
 * rebuilds the points in metres and tries them on isUsablePolygon. Lines go to the shared m_out in
 * the order found. Absent nodes are passed on freely, since pugixml reads them as empty ones whose
 * attributes take the given default.
 */
#include "game/content/content_checker.h"

#include <box2d/box2d.h>

#include "game/entities/polygon_check.h"
#include "game/entities/units.h"
#include "game/xml/xml_node.h"

namespace {

struct sNamedFile {
    const char* path;  // elements that name a file, and the attribute naming it
    const char* attribute;
    // Passed to m_files with the name, and to kindName for the wording of a missing file.
    eContentKind kind;
};

// Where the widgets and the game library look for files, by element and attribute.
const sNamedFile kNamedFiles[] = {
    {"//Picture[@Texture!='']", "Texture", eContentKind::Picture},
    {"//Sound[@file!='']", "file", eContentKind::Sound},
    {"//*[@Ttf!='']", "Ttf", eContentKind::TtfFont},
    {"//*[@Fnt!='']", "Fnt", eContentKind::BitmapFont},
    {"//Particles/*[@File!='']", "File", eContentKind::Particles},
};

const char* kindName(eContentKind kind) {
    switch (kind) {
    case eContentKind::Picture: return "texture";
    case eContentKind::Sound: return "sound file";
    case eContentKind::TtfFont: return "font";
    case eContentKind::BitmapFont: return "bitmap font";
    case eContentKind::Particles: return "particle file";
    }
    return "file";
}

std::string elementName(pugi::xml_node n) {
    std::string name = n.name();
    pugi::xml_attribute a = n.attribute("Name");
    return a ? name + " \"" + a.as_string() + "\"" : name;
}

// The body the game finds for an id: this entity's, else the first match depth-first among its
// joint children.
pugi::xml_node firstWithId(pugi::xml_node e, int id) {
    // A body without an IdBody, or without an EntitySetting, counts as id 0.
    if (e.child("EntitySetting").attribute("IdBody").as_int(0) == id) return e;
    for (pugi::xml_node child : cContentChecker::elements(e.child("Joints")))
        if (pugi::xml_node found = firstWithId(child, id)) return found;
    return pugi::xml_node();
}

// Outline points as the entity reads them: pixels scaled, in metres.
std::vector<b2Vec2> outlinePoints(pugi::xml_node list, float scale) {
    std::vector<b2Vec2> points;
    for (pugi::xml_node p : cContentChecker::elements(list)) {
        cXmlNode node(p);
        eng::Vec2 pos;
        node.getAtribute(pos, "Pos");
        points.push_back(b2Vec2(pos.x * scale * kMetresPerPixel, pos.y * scale * kMetresPerPixel));
    }
    return points;
}

float indexScale(pugi::xml_node setting) {
    float scale = 1.0f;
    cXmlNode node(setting);
    if (setting) node.getAtribute(scale, "IndexScale");
    return scale;
}

// first counts from zero and the text from one: first 4 and count 4 read "points 5 to 8".
std::string pointRange(size_t first, size_t count) {
    return "points " + std::to_string(first + 1) + " to " + std::to_string(first + count);
}

}  // namespace

void cContentChecker::report(pugi::xml_node at, const std::string& what) {
    m_out.push_back(m_file.name() + ":" + std::to_string(m_file.lineOf(at)) + ": " + elementName(at) + ": " + what);
}

pugi::xml_node cContentChecker::root(const char* name) {
    pugi::xml_node found = m_file.document().child(name);
    // A file that did not parse already has its line from cContentSource, so only a parsed one is
    // reported here.
    if (m_file.parsed() && !found) {
        pugi::xml_node first = m_file.document().document_element();
        report(first, std::string("the root element is not \"") + name + "\"");
    }
    return found;
}

// The paths begin with "//", which XPath searches from the top of the document, so root only says
// which document is meant.
void cContentChecker::checkFilesNamed(pugi::xml_node root) {
    for (const sNamedFile& f : kNamedFiles)
        for (pugi::xpath_node x : root.select_nodes(f.path))
            checkFileNamed(x.node(), f.kind, x.node().attribute(f.attribute).as_string());
}

void cContentChecker::checkFileNamed(pugi::xml_node at, eContentKind kind, const std::string& name) {
    std::string problem = m_files(kind, name);
    if (problem.empty()) return;
    if (problem == kContentMissing)
        report(at, std::string(kindName(kind)) + " \"" + name + "\" is missing");
    else
        m_out.push_back(name + ": " + problem);
}

void cContentChecker::checkEntity(pugi::xml_node e) {
    pugi::xml_node setting = e.child("EntitySetting");
    if (!e.child("Entity_pic")) report(e, "no \"Entity_pic\": the entity has nothing to draw");
    if (!setting) report(e, "no \"EntitySetting\"");
    // A missing setting or attribute reads as 0, which is in range, so it adds no second line
    // here.
    int body = setting.attribute("TypeBody").as_int(0);
    if (body < 0 || body > 2)
        report(setting, "\"TypeBody\" " + std::to_string(body) + " is no body type: a static body is made");
    checkOutlines(e, setting);
    for (pugi::xml_node child : elements(e.child("Joints"))) {
        int connect = child.child("JointSetting").attribute("ConnectIdBody").as_int(0);
        // The search starts at e, so a joint reaches its parent, its siblings and what hangs below
        // them, but no body above e. The first match wins: a child with IdBody 3 and ConnectIdBody
        // 3 meets itself only if neither e nor an earlier branch has id 3.
        pugi::xml_node found = firstWithId(e, connect);
        pugi::xml_node at = child.child("JointSetting") ? child.child("JointSetting") : child;
        if (!found)
            report(at,
                   "joint connects to body id " + std::to_string(connect) + ", which no body has: no joint is made");
        else if (found == child)
            report(at, "joint connects the body to itself: no joint is made");
        checkEntity(child);
    }
}

// The entity's own polygons come in groups of four points, its fixtures' in runs of "vertex_step";
// Box2D cannot hull a run whose points are welded together or in a line, so the game skips it.
void cContentChecker::checkOutlines(pugi::xml_node e, pugi::xml_node setting) {
    pugi::xml_node index = e.child("EntityIndex");
    std::vector<b2Vec2> points = outlinePoints(index, indexScale(setting));
    if (setting.attribute("TypeFixture").as_int(0) == 0) {
        // Ten points give 10 % 4 = 2 left over; the loop then tries points 1 to 4 and 5 to 8 and
        // stops, as 8 + 4 is past 10.
        if (points.size() % 4 != 0)
            report(index, "polygon points not in groups of four (" + std::to_string(points.size()) + "): the last " +
                              std::to_string(points.size() % 4) + " are left out");
        for (size_t i = 0; i + 4 <= points.size(); i += 4)
            if (!isUsablePolygon(&points[i], 4))
                report(index,
                       pointRange(i, 4) + " make no polygon Box2D can use: that part of the outline is left out");
    }
    if (pugi::xml_node sensor = e.child("IdolIndexSensor")) {
        std::vector<b2Vec2> s = outlinePoints(sensor, indexScale(setting));
        if (s.size() < 3 || s.size() > 8)
            report(sensor, "a sensor needs 3 to 8 points, not " + std::to_string(s.size()));
        else if (!isUsablePolygon(s.data(), int(s.size())))
            report(sensor, "the sensor points make no polygon Box2D can use: no sensor is made");
    }
    for (pugi::xml_node f : elements(e.child("Fixtures"))) {
        pugi::xml_node s = f.child("Setting");
        // Without a Setting both the type and the step read as 0, so the fixture is reported just
        // below.
        if (s.attribute("TypeFixture").as_int(0) != 0) continue;
        int step = s.attribute("vertex_step").as_int(0);
        // A step of 0 would never advance the loop below.
        if (step < 1) {
            report(f, "vertex step below 1: the fixture makes no polygon");
            continue;
        }
        std::vector<b2Vec2> run = outlinePoints(f.child("Index"), indexScale(s));
        for (size_t i = 0; i < run.size(); i += size_t(step)) {
            // The last run may be short and is still tried, unlike the entity's own groups: ten
            // points in steps of four give runs of 4, 4 and 2.
            size_t n = std::min(size_t(step), run.size() - i);
            if (!isUsablePolygon(&run[i], int(n)))
                report(f, pointRange(i, n) + " make no polygon Box2D can use: that part of the fixture is left out");
        }
    }
}

// Text and comments between elements must not count as points or joints. A null parent gives an
// empty list, and the nodes are valid only while their document lives.
std::vector<pugi::xml_node> cContentChecker::elements(pugi::xml_node parent) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element) out.push_back(c);
    return out;
}
