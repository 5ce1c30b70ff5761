#pragma once
// Intrusive reference counting. Objects start with one reference held by their creator;
// autorelease hands that reference to the pool, which drops it after the frame.
#include <cassert>
#include <cstddef>
#include <vector>

namespace eng {

class Ref {
public:
    virtual ~Ref();
    void retain() { ++refs_; }
    void release() {
        assert(refs_ > 0);
        if (--refs_ == 0) delete this;
    }
    Ref* autorelease();
    int refCount() const { return refs_; }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    int refs_ = 1;
};

// The pool the director drains after each frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* r) { objects_.push_back(r); }
    void drain();
    bool contains(const Ref* r) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

// Creates an autoreleased object of T with its default constructor (the usual factory).
template <class T, class... Args>
T* make(Args&&... args) {
    T* obj = new T(static_cast<Args&&>(args)...);
    obj->autorelease();
    return obj;
}

}  // namespace eng
