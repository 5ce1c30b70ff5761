// The board file: score-text template, break patterns, horizon line, superweapon particles and
// the play layer.
#include <memory>

#include "game/board/board.h"
#include "game/entities/entity.h"
#include "game/xml/xml_children.h"
#include "game/widgets/picture.h"
#include "game/xml/xml.h"

namespace {

// A piece's lower outline is walked alongside its upper one; outlines of unequal length cannot
// be cut and the piece is left out (the content checker names it).
bool usablePiece(const sBroken& piece) { return piece.m_up.size() == piece.m_dwn.size(); }

}  // namespace

bool cBoard::loadXML() {
    std::unique_ptr<cXml> xml(cXml::loadXML("xml/board.xml", false));
    std::unique_ptr<cXmlNode> board(xml->getNode("Board"));
    loadBoardFile(board.get());
    return true;
}

void cBoard::loadBoardFile(cXmlNode* board) {
    if (board) {
        if (std::unique_ptr<cXmlNode> points{board->getElem("Points")}) {
            m_pointsTemplate = cPicture::create();
            m_pointsTemplate->loadXML(points.get(), false);
            m_pointsTemplate->hidePicture();
            m_pointsTemplate->setVisible(false);
            addChild(m_pointsTemplate);
        }
        forEachChildElement(board->getXmlNode().child("Broken"), [&](cXmlNode& patternNode) {
            sBrokenShild pattern;
            pattern.loadFromXML(&patternNode);
            sBrokenShild usable;
            for (sBroken& piece : pattern.m_pieces)
                if (usablePiece(piece)) usable.m_pieces.push_back(piece);
            if (!usable.m_pieces.empty()) m_broken.push_back(usable);
        });
        if (std::unique_ptr<cXmlNode> horizont{board->getElem("Horizont")}) {
            m_horizont = eng::make<cEntity>();
            m_horizont->loadFromXML(horizont.get(), false);
            m_horizont->m_type = gocHorizon;
            m_horizont->create_phisic_obj(m_world);
            m_horizont->m_picture->hideNowPicture();
            addChild(m_horizont);
        }
    }
    m_superweapon = eng::ParticleSystem::createFromFile("part/f3.plist");
    if (m_superweapon) {
        m_superweapon->setVisible(false);
        m_superweapon->setGlobalZOrder(6000);
        addChild(m_superweapon, 50);
        m_superweapon->setPosition(375, 280);
        m_superweapon->setAutoRemoveOnFinish(false);
    }
    getPlayLayer();
    setGlobalZOrder(10);
}
