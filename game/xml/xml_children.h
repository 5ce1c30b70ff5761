#pragma once
// Content lists: every child element of a node, in document order, whatever its name.
#include <pugixml.hpp>

#include "game/xml/xml_node.h"

template <class F>
void forEachChildElement(pugi::xml_node parent, F f) {
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element) {
            cXmlNode child(c);
            f(child);
        }
}
