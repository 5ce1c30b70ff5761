#pragma once
// One XML element with typed attribute getters. Every getter leaves its out value untouched and
// returns false when the attribute is absent, so a loader puts the default in first; a present
// attribute always gives true, whatever its text.
#include <string>

#include <pugixml.hpp>

#include "engine/math.h"
#include "engine/ref.h"

class cXmlNode : public eng::Ref {
public:
    explicit cXmlNode(pugi::xml_node node);
    ~cXmlNode() override;

    virtual bool getAtribute(int& value, const std::string& name);
    virtual bool getAtribute(float& value, const std::string& name);
    virtual bool getAtribute(std::string& value, const std::string& name);
    // "x y width height"
    virtual bool getAtribute(eng::Rect& value, const std::string& name);
    // True when the text begins with 1, t, T, y or Y.
    virtual bool getAtribute(bool& value, const std::string& name);
    // Rewrites a present attribute as 1 or 0; creates none.
    virtual bool setAtribute(bool value, const std::string& name);

    // The first child element of that name; a new wrapper the caller deletes, or none.
    cXmlNode* getElem(const std::string& name);
    pugi::xml_node getXmlNode() { return m_node; }
    // "x y"
    bool getAtribute(eng::Vec2& value, const std::string& name);
    // "r g b", each truncated to a whole number; negatives read 0, above 255 keeps the low 8 bits.
    bool getAtribute(eng::Color3B& value, const std::string& name);

private:
    pugi::xml_node m_node;
};
