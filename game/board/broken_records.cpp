/*
 * Reads break patterns from XML and divides authored points by 370, so a coordinate of 185 becomes
 * 0.5 of the picture's width or height. Loading appends: a record loaded twice would hold its
 * points or pieces twice.
 */
#include "game/board/broken_records.h"

#include "game/xml/xml_children.h"
#include "game/xml/xml_node.h"

namespace {

void readOutline(pugi::xml_node list, std::vector<eng::Vec2>& out) {
    forEachChildElement(list, [&](cXmlNode& point) {
        eng::Vec2 pos;
        point.getAtribute(pos, "Pos");
        out.push_back(eng::Vec2(pos.x / kBrokenPatternUnits, pos.y / kBrokenPatternUnits));
    });
}

}  // namespace

void sBroken::loadFromXML(cXmlNode* node) {
    readOutline(node->getXmlNode().child("up"), m_up);
    readOutline(node->getXmlNode().child("dwn"), m_dwn);
}

void sBrokenShild::loadFromXML(cXmlNode* node) {
    forEachChildElement(node->getXmlNode(), [&](cXmlNode& piece) {
        m_pieces.emplace_back();
        m_pieces.back().loadFromXML(&piece);
    });
}
