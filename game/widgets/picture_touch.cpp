// Touch handling of a picture: one multi-touch listener at the picture's scene-graph priority,
// a hit test on the first touch, and the four click-callback slots.
#include "game/widgets/picture.h"

#include "game/audio/music.h"

void cPicture::activate_action(bool on) { inactive = !on; }

void cPicture::setTouchEnabled(bool on) {
    if (m_listener) {
        m_listener->enabled = on;
        return;
    }
    if (!on) return;
    m_listener = new eng::MultiTouchListener();
    // Through the virtual handlers, so derived widgets get the touches in their own.
    m_listener->onBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesBegan(t, e); };
    m_listener->onMoved = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesMoved(t, e); };
    m_listener->onEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesEnded(t, e); };
    m_listener->onCancelled = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesEnded(t, e); };
    eng::EventDispatcher::instance().addListener(m_listener, this);
    touchListenerRegistered = true;
}

void cPicture::setClickUpDownMoveCancell(PictureClickCallback callback, int status) {
    setTouchEnabled(true);
    if (status >= 0 && status <= 3) clickCallbacks[status] = callback;
}

bool cPicture::isTouchOver(const std::vector<eng::Touch*>& touches) const {
    if (touches.empty() || !touches[0]) return false;
    // Only the direct parent's visibility is looked at.
    if (!isVisible() || inactive || (parent() && !parent()->isVisible())) return false;
    if (!sprite) return false;
    return sprite->cascadeBoundingBox().containsPoint(touches[0]->location());
}

bool cPicture::reportClick(int status, eng::Touch* touch, eng::Event* event) {
    PictureClickCallback callback = clickCallbacks[status];
    if (!callback) return false;
    // The callback may drop the owner's last reference to this picture, and the flag is read after.
    retain();
    callback(status, this, touch, event);
    if (stopTouchPropagation && event) event->stopPropagation();
    release();
    return true;
}

void cPicture::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (!isTouchOver(touches)) return;
    // Kept alive for the sound that follows the callback.
    retain();
    reportClick(pcsDown, touches[0], event);
    // The sound plays even when no callback is registered.
    if (sound) sound->Play();
    release();
}

void cPicture::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (isTouchOver(touches)) reportClick(pcsMove, touches[0], event);
}

void cPicture::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    if (isTouchOver(touches)) reportClick(pcsUp, touches[0], event);
}
