/*
 * Tracks use through each copy's own active flag, so there is no return call: deactivating a copy
 * frees it. GetObject drops destroyed copies, then reuses an inactive one, and calls MakeCopy only
 * below the maximum.
 */
#include "game/fx/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"

ObjectPool::ObjectPool(eng::GameObject* obj, int initialPoolSize, int maxPoolSize, bool /*shouldShrink*/)
    : pooledObj(obj), maxPoolSize(maxPoolSize) {
    for (int i = 0; i < initialPoolSize; ++i) {
        eng::GameObject* copy = MakeCopy();
        // MakeCopy has failed, so further tries are given up and the pool starts with fewer
        // copies.
        if (!copy) break;
        copy->SetActive(false);
    }
}

eng::GameObject* ObjectPool::MakeCopy() {
    eng::GameObject* original = pooledObj.get();
    if (!original) {
        eng::Log::Error("ObjectPool: its template is gone; no copy made");
        return nullptr;
    }
    eng::GameObject* copy = eng::Instantiate(original, eng::Vector3::zero(), eng::Quaternion::identity());
    if (!copy) return nullptr;
    eng::DontDestroyOnLoad(copy);
    pooledObjects.emplace_back(copy);
    return copy;
}

void ObjectPool::ForgetDestroyedCopies() {
    // A copy someone destroyed can never be handed out again; keeping its
    // empty slot would count against the maximum for ever.
    std::erase_if(pooledObjects, [](const eng::Ref<eng::GameObject>& r) { return !r; });
}

eng::GameObject* ObjectPool::GetObject() {
    // This must come before the loop, which uses each pointer unchecked. It also frees room: with
    // a maximum of 3 and one of three copies destroyed, 2 remain and a new one may be made.
    ForgetDestroyedCopies();
    for (auto& ref : pooledObjects) {
        eng::GameObject* go = ref.get();
        if (!go->activeSelf()) {
            go->SetActive(true);
            return go;
        }
    }
    if (GetObjectCount() >= maxPoolSize) return nullptr;
    eng::GameObject* copy = MakeCopy();
    if (copy) copy->SetActive(true);
    return copy;
}

eng::GameObject* ObjectPool::GetObjectWithIndex(int index) const {
    if (index < 0 || index >= GetObjectCount()) {
        eng::Log::Error("ObjectPool: no copy at index " + std::to_string(index) + " (the pool holds " + std::to_string(GetObjectCount()) + ")");
        return nullptr;
    }
    // Null is possible here too, for a copy destroyed since the last GetObject.
    return pooledObjects[static_cast<size_t>(index)].get();
}
