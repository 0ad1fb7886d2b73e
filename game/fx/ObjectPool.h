#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// Copies of one object template, made up front and handed out again once
/// their user deactivates them. A copy is in use while it is active. Copies
/// survive scene changes; the pool never shrinks and never takes a copy back
/// on its own.
class ObjectPool {
public:
    /// Makes `initialPoolSize` inactive copies of `obj` at the origin; at most
    /// `maxPoolSize` copies are ever made. `shouldShrink` has no effect.
    ObjectPool(eng::GameObject* obj, int initialPoolSize, int maxPoolSize, bool shouldShrink);

    /// The earliest-made inactive copy, activated; a new copy while the pool is
    /// below its maximum; null when every copy is in use and the pool is full.
    eng::GameObject* GetObject();
    /// The copy at `index` in creation order; null (logged) when out of range.
    eng::GameObject* GetObjectWithIndex(int index) const;
    /// How many copies the pool holds.
    int GetObjectCount() const { return static_cast<int>(pooledObjects.size()); }
    int maxSize() const { return maxPoolSize; }
    /// The template the copies are made from.
    eng::GameObject* original() const { return pooledObj.get(); }

private:
    eng::GameObject* MakeCopy();
    void ForgetDestroyedCopies();

    std::vector<eng::Ref<eng::GameObject>> pooledObjects;
    eng::Ref<eng::GameObject> pooledObj;
    int maxPoolSize = 0;
};
