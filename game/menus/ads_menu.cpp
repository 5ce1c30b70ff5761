// The promotion pages: the row follows the finger and snaps to a page when it lets go.
#include "game/menus/ads_menu.h"

#include <algorithm>
#include <cmath>

#include "game/xml/xml_children.h"
#include "game/menus/menu_widgets.h"
#include "game/widgets/button.h"
#include "game/widgets/picture.h"

namespace {

constexpr float kFirstPageX = 318, kPageY = 860;
constexpr float kDotsCentreX = 375, kDotStep = 22, kDotY = 350;
constexpr float kCurrentDotZ = 20000;

// The fractional part of a number of pages, its sign kept.
float pageFraction(float distance, int pageWidth) { return std::fmod(distance / float(pageWidth), 1.0f); }

void placePicture(cPicture* p, eng::Vec2 pos) {
    p->Pos = pos;
    if (p->sprite) p->sprite->setPosition(pos);
}

}  // namespace

cAdsMenu::cAdsMenu() {
    setVisible(false);
    m_listener = new eng::MultiTouchListener();
    m_listener->enabled = false;
    m_listener->onBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesBegan(t, e); };
    m_listener->onMoved = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesMoved(t, e); };
    m_listener->onEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesEnded(t, e); };
    m_listener->onCancelled = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesEnded(t, e); };
    eng::EventDispatcher::instance().addListener(m_listener, this);
}

// The dispatcher drops the listener with this node.
cAdsMenu::~cAdsMenu() = default;

bool cAdsMenu::loadFromXML(const std::string& path) {
    cMenuFile file(path);
    iconSound.loadXML(file.element("M_snd_icon").get());
    home = menuButton(file, "Home", rootGameLayer(this));
    keepClearOfTop(home);
    home->showPicture();
    dotTemplate = menuPicture(file, "Circle", this);
    dotTemplate->setVisible(false);
    play = menuButton(file, "Play", rootMenuLayer(this));
    play->setClickUpDownMoveCancell(ClickOnIcon, pcsUp);
    play->setVisible(false);
    // Optional: a file without pages gives a menu with none.
    if (std::unique_ptr<cXmlNode> list = file.element("MissionsPic")) {
        forEachChildElement(list->getXmlNode(), [&](cXmlNode& element) {
            sAdsPage page;
            element.getAtribute(page.id, "Id");
            element.getAtribute(page.url_android, "url_android");
            element.getAtribute(page.url_ios, "url_ios");
            page.picture = cPicture::create();
            page.picture->loadXML(&element, false);
            page.picture->setVisible(false);
            addChild(page.picture);
            pages.push_back(page);
        });
    }
    scheduleUpdate();
    return file.main() != nullptr;
}

void cAdsMenu::resizerect() {
    pageCount = int(pages.size());
    for (int i = 0; i < pageCount; ++i)
        placePicture(pages[size_t(i)].picture, eng::Vec2(kFirstPageX + float(pageWidth * i), kPageY));
    // Laid out again from scratch: a second call must not leave the first call's dots behind.
    for (cPicture* dot : dots) dot->removeFromParent();
    dots.clear();
    if (currentDot) currentDot->removeFromParent();
    eng::Node* layer = rootMenuLayer(this);
    for (int j = 0; j < pageCount; ++j) {
        cPicture* dot = cPicture::create();
        dot->Pos = eng::Vec2(kDotsCentreX - 11.0f * float(pageCount) + kDotStep * float(j), kDotY);
        dot->setPicture(dotTemplate);
        dot->hideNowPicture();
        layer->addChild(dot);
        dots.push_back(dot);
    }
    currentDot = cPicture::create();
    currentDot->setPicture(dotTemplate);
    currentDot->setPictureFrame(1);
    currentDot->hideNowPicture();
    if (!dots.empty()) placePicture(currentDot, dots.front()->Pos);
    currentDot->sprite->setGlobalZOrder(kCurrentDotZ);
    layer->addChild(currentDot);
}

void cAdsMenu::ShowMenu() {
    setVisible(true);
    for (cPicture* dot : dots) dot->showPicture();
    home->showPicture();
    for (sAdsPage& page : pages) page.picture->showPicture();
    currentPage = 0;
    setPosition(0, 0);
    dragTotal = 0;
    moved = false;
    touching = false;
    scrollOffset = 0;
    m_listener->enabled = true;
    updateCurrentPage();
}

void cAdsMenu::HideMenu() {
    setVisible(false);
    home->hidePicture();
    for (sAdsPage& page : pages) page.picture->hidePicture();
    play->hidePicture();
    for (cPicture* dot : dots) dot->setVisible(false);
    if (currentDot) currentDot->setVisible(false);
    touching = false;
    m_listener->enabled = false;
}

void cAdsMenu::updateCurrentPage() {
    // Without pages there is nothing to mark and no link to open.
    if (pageCount <= 0 || !currentDot) return;
    currentDot->setPictureFrame(1);
    currentDot->showPicture();
    currentPage = std::max(0, std::min(currentPage, pageCount - 1));
    placePicture(currentDot, dots[size_t(currentPage)]->Pos);
    currentDot->sprite->setGlobalZOrder(kCurrentDotZ);
    play->showPicture();
}

void cAdsMenu::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    // Without pages there is no row to drag.
    if (!isVisible() || touches.empty() || pageCount <= 0) return;
    touchStart = lastTouch = touches[0]->location();
    // A finger that catches the row while it snaps holds it where it is, so the drag counts from
    // the resting place of the current page (0 when the row is at rest).
    dragTotal = scrollOffset + float(pageWidth * currentPage);
    touching = true;
}

void cAdsMenu::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    // A finger that came down on a button is not a drag of the row.
    if (!isVisible() || !touching || touches.empty()) return;
    eng::Vec2 p = touches[0]->location();
    float e = p.x - lastTouch.x;
    float f = pageFraction(dragTotal + e, pageWidth);
    if (f > 0 && std::fabs(f) >= snapThreshold && currentPage == 0) e = 0;
    if (f < 0 && std::fabs(f) >= snapThreshold && currentPage == pageCount - 1) e = 0;
    if (std::fabs(dragTotal + e) >= float(pageWidth)) e = 0;
    moved = true;
    lastTouch = p;
    dragTotal += e;
    scrollOffset += e;
}

void cAdsMenu::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) { touching = false; }

void cAdsMenu::update(float dt) {
    if (!isVisible()) return;
    if (moved) setPosition(scrollOffset, 0);
    if (touching || !moved) return;
    float f = pageFraction(dragTotal, pageWidth);
    float step = snapSpeed * dt;
    if (std::fabs(f) <= snapThreshold) {
        float target = -float(pageWidth * currentPage);
        scrollOffset += f < 0 ? step : -step;
        if ((f < 0 && scrollOffset >= target) || (f >= 0 && scrollOffset <= target)) {
            scrollOffset = target;
            moved = false;
        }
    } else {
        int next = currentPage + (f < 0 ? 1 : -1);
        float target = -float(pageWidth * next);
        scrollOffset += f < 0 ? -step : step;
        if ((f < 0 && scrollOffset <= target) || (f >= 0 && scrollOffset >= target)) {
            currentPage = next;
            scrollOffset = target;
            moved = false;
            updateCurrentPage();
            iconSound.Play();
        }
    }
    setPosition(scrollOffset, 0);
}
