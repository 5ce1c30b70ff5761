#pragma once
// Touch and accelerometer input. Touches arrive in view pixels and are converted to design units;
// listeners bound to a node hear events in scene-graph priority: what is drawn on top hears first
// (higher global z, then later in the last frame's visit; never-drawn nodes by their tree place).
// A bound listener hears only while its node is running; an invisible node still hears, after
// everything drawn, so widgets judge visibility themselves. Listeners without a node come last.
#include <functional>
#include <vector>

#include "engine/math.h"

namespace eng {

class Node;

class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    int id() const { return id_; }
    // Design-space location (origin bottom-left).
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

class EventListener {
public:
    virtual ~EventListener() = default;
    Node* node = nullptr;  // scene-graph priority owner
    bool enabled = true;
};

// Receives every touch of an event at once.
class MultiTouchListener : public EventListener {
public:
    std::function<void(const std::vector<Touch*>&, Event*)> onBegan, onMoved, onEnded, onCancelled;
};

// Receives touches one at a time; a touch is followed only when onBegan returns true.
class SingleTouchListener : public EventListener {
public:
    std::function<bool(Touch*, Event*)> onBegan;
    std::function<void(Touch*, Event*)> onMoved, onEnded, onCancelled;
    bool swallow = false;  // a claimed touch is hidden from listeners below
    std::vector<int> claimed;
};

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class AccelerometerListener : public EventListener {
public:
    std::function<void(const Acceleration&, Event*)> onAcceleration;
};

class EventDispatcher {
public:
    static EventDispatcher& instance();
    // The dispatcher owns the listener; it goes away with its node (removeListenersFor).
    void addListener(EventListener* l, Node* node);
    void removeListener(EventListener* l);
    void removeListenersFor(Node* node);
    void removeAll();

    // One input event: touches with ids and design-space positions.
    void dispatchTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches);
    void dispatchAcceleration(const Acceleration& a);
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<EventListener*> ordered();
    bool hears(const EventListener* l) const;
    void deliverTouches(TouchPhase phase, std::vector<Touch*> touches);
    void endDispatch();
    std::vector<EventListener*> listeners_;
    std::vector<Touch*> active_;
    // Listeners and touches dropped while an event is being delivered are deleted once it is done,
    // so a handler may remove its own listener or destroy its node.
    int dispatching_ = 0;
    std::vector<EventListener*> doomed_;
    std::vector<Touch*> doomedTouches_;
};

}  // namespace eng
