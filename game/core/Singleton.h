#pragma once
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

/// Base of a scene component of which one instance is expected. `Instance()`
/// finds it in the loaded scenes on first use and keeps the reference; a
/// destroyed instance counts as none and is searched for again. Nothing is
/// ever created, and nothing is cached while the search finds nothing.
template <class T>
class Singleton : public eng::Behaviour {
public:
    /// The single active T in the loaded scenes, or null.
    static T* Instance() {
        std::lock_guard lock(Mutex());
        eng::Ref<T>& stored = Stored();
        if (!stored) stored = eng::FindObjectOfType<T>();
        return stored.get();
    }

private:
    // Per concrete type: Singleton<A> and Singleton<B> keep their own.
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static eng::Ref<T>& Stored() {
        static eng::Ref<T> r;
        return r;
    }
};
