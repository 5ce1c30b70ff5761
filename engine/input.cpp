#include "engine/input.h"

#include <algorithm>
#include <unordered_map>

#include "engine/node.h"

namespace eng {

namespace {

template <class T>
bool contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

template <class T>
void erase(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

Node* rootOf(Node* n) {
    while (n->parent()) n = n->parent();
    return n;
}

// The order in which a visit would reach each node, whether it is visible or not: children with
// negative z first, then the node, then the rest. Used where the last frame gave no order.
void rankTree(Node* n, std::unordered_map<const Node*, unsigned>& rank, unsigned& next) {
    const std::vector<Node*>& kids = n->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) rankTree(kids[i], rank, next);
    rank[n] = ++next;
    for (; i < kids.size(); ++i) rankTree(kids[i], rank, next);
}

bool sameKey(const Node* a, const Node* b) {
    return a->globalZOrder() == b->globalZOrder() && a->visitOrder() == b->visitOrder();
}

}  // namespace

EventDispatcher& EventDispatcher::instance() {
    // Never destroyed, so nodes dying during static destruction can still unregister.
    static EventDispatcher* dispatcher = new EventDispatcher();
    return *dispatcher;
}

// ---- listeners ---------------------------------------------------------------------------------

void EventDispatcher::addListener(EventListener* l, Node* node) {
    if (!l || contains(listeners_, l)) return;
    erase(doomed_, l);
    l->node = node;
    listeners_.push_back(l);
}

void EventDispatcher::removeListener(EventListener* l) {
    if (!l || !contains(listeners_, l)) return;
    erase(listeners_, l);
    if (dispatching_ > 0)
        doomed_.push_back(l);
    else
        delete l;
}

void EventDispatcher::removeListenersFor(Node* node) {
    if (!node) return;
    std::vector<EventListener*> mine;
    for (EventListener* l : listeners_)
        if (l->node == node) mine.push_back(l);
    for (EventListener* l : mine) removeListener(l);
}

void EventDispatcher::removeAll() {
    std::vector<EventListener*> all(listeners_);
    for (EventListener* l : all) removeListener(l);
    for (Touch* t : active_) {
        if (dispatching_ > 0)
            doomedTouches_.push_back(t);
        else
            delete t;
    }
    active_.clear();
}

bool EventDispatcher::hears(const EventListener* l) const {
    // A listener still registered has a live node: a dying node takes its listeners with it.
    if (!contains(listeners_, const_cast<EventListener*>(l))) return false;
    return l->enabled && (!l->node || l->node->isRunning());
}

// Drawn on top hears first: higher global z, then later in the last frame's visit. Nodes the
// last frame did not order (never drawn yet) fall back to where a visit would put them.
// Listeners without a node come last, in the order they were added.
std::vector<EventListener*> EventDispatcher::ordered() {
    std::vector<EventListener*> out;
    for (EventListener* l : listeners_)
        if (hears(l)) out.push_back(l);
    auto onTop = [](const EventListener* a, const EventListener* b) {
        if (!a->node || !b->node) return a->node && !b->node;
        if (a->node->globalZOrder() != b->node->globalZOrder())
            return a->node->globalZOrder() > b->node->globalZOrder();
        return a->node->visitOrder() > b->node->visitOrder();
    };
    std::stable_sort(out.begin(), out.end(), onTop);

    bool tied = false;
    for (size_t i = 1; i < out.size() && !tied; ++i) {
        Node *a = out[i - 1]->node, *b = out[i]->node;
        tied = a && b && a != b && sameKey(a, b);
    }
    if (!tied) return out;

    std::unordered_map<const Node*, unsigned> rank;
    unsigned next = 0;
    for (EventListener* l : out) {
        if (!l->node) continue;
        Node* root = rootOf(l->node);
        if (!rank.count(root)) rankTree(root, rank, next);
    }
    std::stable_sort(out.begin(), out.end(), [&](const EventListener* a, const EventListener* b) {
        if (!a->node || !b->node || !sameKey(a->node, b->node)) return onTop(a, b);
        return rank[a->node] > rank[b->node];
    });
    return out;
}

// ---- touches -----------------------------------------------------------------------------------

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches) {
    std::vector<Touch*> event;
    std::vector<Touch*> finished;
    for (const auto& [id, pos] : touches) {
        auto it = std::find_if(active_.begin(), active_.end(), [id = id](const Touch* t) { return t->id() == id; });
        Touch* touch = it == active_.end() ? nullptr : *it;
        if (phase == TouchPhase::Began) {
            // A touch that begins again without having ended starts afresh.
            if (touch) {
                active_.erase(it);
                doomedTouches_.push_back(touch);
                for (EventListener* l : listeners_)
                    if (auto* s = dynamic_cast<SingleTouchListener*>(l)) erase(s->claimed, id);
            }
            touch = new Touch(id, pos);
            active_.push_back(touch);
        } else if (!touch) {
            continue;  // moves and ends of a touch that never began say nothing
        } else {
            touch->moveTo(pos);
        }
        if (contains(event, touch)) continue;
        event.push_back(touch);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) finished.push_back(touch);
    }
    if (!event.empty()) {
        ++dispatching_;
        deliverTouches(phase, event);
        --dispatching_;
    }
    for (Touch* t : finished) {
        // An ended touch leaves every claim, also those of listeners the event never reached.
        for (EventListener* l : listeners_)
            if (auto* s = dynamic_cast<SingleTouchListener*>(l)) erase(s->claimed, t->id());
        auto it = std::find(active_.begin(), active_.end(), t);
        if (it != active_.end()) active_.erase(it);
        doomedTouches_.push_back(t);
    }
    endDispatch();
}

namespace {

const std::function<void(const std::vector<Touch*>&, Event*)>& handlerFor(const MultiTouchListener& l, TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return l.onBegan;
    case TouchPhase::Moved: return l.onMoved;
    case TouchPhase::Ended: return l.onEnded;
    case TouchPhase::Cancelled: break;
    }
    return l.onCancelled;
}

const std::function<void(Touch*, Event*)>& handlerFor(const SingleTouchListener& l, TouchPhase p) {
    switch (p) {
    case TouchPhase::Moved: return l.onMoved;
    case TouchPhase::Ended: return l.onEnded;
    case TouchPhase::Began:
    case TouchPhase::Cancelled: break;
    }
    return l.onCancelled;
}

}  // namespace

// One pass down the listeners, top first. `open` holds the touches no listener above has swallowed.
void EventDispatcher::deliverTouches(TouchPhase phase, std::vector<Touch*> open) {
    Event event;
    for (EventListener* l : ordered()) {
        if (event.isStopped() || open.empty()) break;
        if (!hears(l)) continue;
        if (auto* multi = dynamic_cast<MultiTouchListener*>(l)) {
            const auto& handler = handlerFor(*multi, phase);
            if (handler) handler(open, &event);
            continue;
        }
        auto* single = dynamic_cast<SingleTouchListener*>(l);
        if (!single) continue;
        for (size_t i = 0; i < open.size() && !event.isStopped() && hears(single);) {
            Touch* t = open[i];
            bool held = false;
            if (phase == TouchPhase::Began) {
                held = single->onBegan && single->onBegan(t, &event);
                if (held && hears(single)) single->claimed.push_back(t->id());
            } else if (contains(single->claimed, t->id())) {
                held = true;
                const auto& handler = handlerFor(*single, phase);
                if (handler) handler(t, &event);
            }
            if (held && single->swallow)
                open.erase(open.begin() + long(i));
            else
                ++i;
        }
    }
}

void EventDispatcher::endDispatch() {
    if (dispatching_ > 0) return;
    std::vector<EventListener*> listeners;
    listeners.swap(doomed_);
    for (EventListener* l : listeners) delete l;
    std::vector<Touch*> touches;
    touches.swap(doomedTouches_);
    for (Touch* t : touches) delete t;
}

// ---- accelerometer -----------------------------------------------------------------------------

void EventDispatcher::dispatchAcceleration(const Acceleration& a) {
    Event event;
    ++dispatching_;
    for (EventListener* l : ordered()) {
        if (event.isStopped()) break;
        auto* acc = dynamic_cast<AccelerometerListener*>(l);
        if (acc && hears(acc) && acc->onAcceleration) acc->onAcceleration(a, &event);
    }
    --dispatching_;
    endDispatch();
}

}  // namespace eng
