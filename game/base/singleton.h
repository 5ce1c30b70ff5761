#pragma once
// One live instance per class, reached as cSingleton<T>::m_this. The class's constructor stores
// `this`; the base destructor clears the slot. A second construction simply takes the slot over.
template <class T>
class cSingleton {
public:
    virtual ~cSingleton() { m_this = nullptr; }

    static inline T* m_this = nullptr;
};
