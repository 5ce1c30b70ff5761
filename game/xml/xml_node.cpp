/*
 * Converts the attribute text of one pugixml element into game types. Each getter looks the
 * attribute up and leaves early when it is absent; plain values are parsed by pugixml, while
 * rectangles, vectors and colours are split into parts and taken by position. A wrapper holds only
 * a handle into the parsed document, so that document must outlive it, and a change made through
 * one wrapper shows in the others on the same element.
 */
#include "game/xml/xml_node.h"

#include "game/xml/xml_value.h"

cXmlNode::cXmlNode(pugi::xml_node node) : m_node(node) {}

cXmlNode::~cXmlNode() = default;

bool cXmlNode::getAtribute(int& value, const std::string& name) {
    pugi::xml_attribute a = m_node.attribute(name.c_str());
    if (!a) return false;
    // Text that is not a number reads as 0 and replaces the caller's default: "abc" gives 0, while
    // "12px" gives 12.
    value = a.as_int(0);
    return true;
}

bool cXmlNode::getAtribute(float& value, const std::string& name) {
    pugi::xml_attribute a = m_node.attribute(name.c_str());
    if (!a) return false;
    value = a.as_float(0);
    return true;
}

bool cXmlNode::getAtribute(std::string& value, const std::string& name) {
    pugi::xml_attribute a = m_node.attribute(name.c_str());
    if (!a) return false;
    value = a.as_string("");
    return true;
}

bool cXmlNode::getAtribute(eng::Rect& value, const std::string& name) {
    pugi::xml_attribute a = m_node.attribute(name.c_str());
    if (!a) return false;
    std::vector<std::string> parts = xmlvalue::split(a.as_string(""));
    value = eng::Rect(float(xmlvalue::part(parts, 0)), float(xmlvalue::part(parts, 1)), float(xmlvalue::part(parts, 2)),
                      float(xmlvalue::part(parts, 3)));
    return true;
}

bool cXmlNode::getAtribute(bool& value, const std::string& name) {
    pugi::xml_attribute a = m_node.attribute(name.c_str());
    if (!a) return false;
    // Only the first character counts, so "yes" reads true and "on" reads false.
    value = a.as_bool(false);
    return true;
}

bool cXmlNode::setAtribute(bool value, const std::string& name) {
    pugi::xml_attribute a = m_node.attribute(name.c_str());
    // Changes the document in memory only; the file keeps the old text until cXml::save writes it.
    if (!a) return false;
    // The save file stores switches as digits, never as words.
    a.set_value(value ? "1" : "0");
    return true;
}

cXmlNode* cXmlNode::getElem(const std::string& name) {
    pugi::xml_node child = m_node.child(name.c_str());
    return child ? new cXmlNode(child) : nullptr;
}

bool cXmlNode::getAtribute(eng::Vec2& value, const std::string& name) {
    pugi::xml_attribute a = m_node.attribute(name.c_str());
    if (!a) return false;
    std::vector<std::string> parts = xmlvalue::split(a.as_string(""));
    // Parts after the second are ignored.
    value = eng::Vec2(float(xmlvalue::part(parts, 0)), float(xmlvalue::part(parts, 1)));
    return true;
}

bool cXmlNode::getAtribute(eng::Color3B& value, const std::string& name) {
    pugi::xml_attribute a = m_node.attribute(name.c_str());
    if (!a) return false;
    std::vector<std::string> parts = xmlvalue::split(a.as_string(""));
    value = eng::Color3B(xmlvalue::channel(xmlvalue::part(parts, 0)), xmlvalue::channel(xmlvalue::part(parts, 1)),
                         xmlvalue::channel(xmlvalue::part(parts, 2)));
    return true;
}
