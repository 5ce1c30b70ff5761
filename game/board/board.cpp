#include "game/board/board.h"

#include "engine/director.h"
#include "game/entities/en_knife.h"
#include "game/entities/entity.h"
#include "game/widgets/picture.h"

cBoard::cBoard(cBoardView* view, cBoardHost* host) : m_view(view), m_host(host) {
    m_this = this;
    // The visible area handed to every entity: generous, so pictures just off screen still draw.
    eng::Size frame = eng::Director::instance().frameSize();
    m_visible = eng::Rect(100 - 10.5f * frame.width, 100 - 20 * frame.height, 30 * frame.width, 40 * frame.height);

    m_touchListener = new eng::MultiTouchListener();
    m_touchListener->onBegan = [this](const std::vector<eng::Touch*>& touches, eng::Event* event) {
        onTouchesBegan(touches, event);
    };
    eng::EventDispatcher::instance().addListener(m_touchListener, this);

    if (m_view) buildWaves(m_view->waterRows);
    scheduleUpdate();
}

// Entities still in the tree refer to bodies of this world; they never touch the world again
// once the board is gone, because they destroy nothing themselves.
cBoard::~cBoard() {
    if (m_waitingSword) m_waitingSword->release();
    for (cIdol* pickup : m_pickups) pickup->release();
    for (eng::Node* node : m_detachList) node->release();
    delete m_world;
}

void cBoard::initScene() {
    if (m_world) return;
    m_world = new b2World(b2Vec2(0, -20));
    m_world->SetAllowSleeping(true);
    m_world->SetContactListener(this);
    m_world->SetAutoClearForces(true);
}

eng::Layer* cBoard::getPlayLayer() {
    if (!m_playLayer) {
        m_playLayer = eng::Layer::create();
        m_playLayer->setGlobalZOrder(1);
        addChild(m_playLayer, 1);
    }
    return m_playLayer;
}

void cBoard::buildWaves(const std::vector<cPicture*>& waterRows) {
    m_waves.clear();
    for (size_t i = 0; i < waterRows.size(); ++i) {
        int n = int(i);
        m_waves.push_back(sWaves{int(waterRows[i]->Pos.y), n * (25 + 2 * n) - 11});
    }
}

cEntity* cBoard::createEntinityByType(int kind) { return createEntityOfKind(kind); }

const sWaves* cBoard::waveLine(int index) const {
    return index >= 0 && index < int(m_waves.size()) ? &m_waves[index] : nullptr;
}
