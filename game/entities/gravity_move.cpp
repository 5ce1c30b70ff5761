/*
 * Counts time and refreshes the spin, leaving linear velocity alone because cIdol sets none on the
 * body for move type 0.
 */
#include "game/entities/gravity_move.h"

#include <memory>

#include "game/xml/xml_node.h"

void cGravityMove::updateMove(float dt) {
    m_elapsed += dt;
    spin(dt);
}

int cGravityMove::loadXML(cXmlNode* move) {
    m_elapsed = 0;
    if (!move) return 0;
    std::unique_ptr<cXmlNode> g(move->getElem("GravityMove"));
    if (!g) return 0;
    g->getAtribute(m_rotateMode, "RotateMode");
    g->getAtribute(m_rotateSpeed, "RotateSpeed");
    return 0;
}
