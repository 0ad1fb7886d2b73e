/*
 * Keeps one ObjectPool per object name behind a single program-wide instance. CreatePool must come
 * first, since the lookups by name go through Find, which logs an unknown name and returns null.
 * Template overloads first turn the template into a live original through OriginalOf, then use
 * that object's name as the key.
 */
#include "game/fx/ObjectPoolingManager.h"

#include "engine/core/Log.h"

std::atomic<ObjectPoolingManager*> ObjectPoolingManager::instance{nullptr};
std::mutex ObjectPoolingManager::syncRoot;

ObjectPoolingManager& ObjectPoolingManager::Instance() {
    ObjectPoolingManager* current = instance.load(std::memory_order_acquire);
    // Once the instance exists, callers skip the lock; the acquire load pairs with the release
    // store, so a thread that sees the pointer also sees a fully built object.
    if (!current) {
        std::lock_guard lock(syncRoot);
        // Another thread may have created the instance while this one waited for the lock, so it
        // is checked again; relaxed is enough because the mutex already orders the two.
        current = instance.load(std::memory_order_relaxed);
        if (!current) {
            // Lives for the whole program, like the copies it hands out.
            current = new ObjectPoolingManager();
            instance.store(current, std::memory_order_release);
        }
    }
    return *current;
}

bool ObjectPoolingManager::CreatePool(eng::GameObject* objToPool, int initialPoolSize, int maxPoolSize, bool shouldShrink) {
    if (!objToPool) {
        eng::Log::Error("ObjectPoolingManager: CreatePool was given no template");
        return false;
    }
    // Names are the keys, so a second template with the same name gets no pool of its own, and the
    // existing pool keeps its sizes.
    if (HasPool(objToPool->name())) return false;
    objectPools[objToPool->name()] = std::make_unique<ObjectPool>(objToPool, initialPoolSize, maxPoolSize, shouldShrink);
    return true;
}

eng::GameObject* ObjectPoolingManager::OriginalOf(const eng::Template& objToPool) {
    auto it = prefabOriginals.find(objToPool.path);
    // An original destroyed since it was cached tests false here, and a new one then replaces it
    // under the same path.
    if (it != prefabOriginals.end() && it->second) return it->second.get();
    eng::GameObject* original = objToPool.Instantiate();
    if (!original) return nullptr;
    // The original only serves as the model for copies: out of play, kept across scenes.
    original->SetActive(false);
    eng::DontDestroyOnLoad(original);
    prefabOriginals[objToPool.path] = original;
    return original;
}

std::string ObjectPoolingManager::PoolNameOf(const eng::Template& objToPool) {
    // Asking for the name can itself instantiate the original, because the key is the live
    // object's name and not the template's path; an empty string means none could be made.
    eng::GameObject* original = OriginalOf(objToPool);
    return original ? original->name() : std::string();
}

bool ObjectPoolingManager::CreatePool(const eng::Template& objToPool, int initialPoolSize, int maxPoolSize, bool shouldShrink) {
    eng::GameObject* original = OriginalOf(objToPool);
    if (!original) return false;
    return CreatePool(original, initialPoolSize, maxPoolSize, shouldShrink);
}

ObjectPool* ObjectPoolingManager::Find(const std::string& name, const char* operation) {
    auto it = objectPools.find(name);
    if (it != objectPools.end()) return it->second.get();
    eng::Log::Error(std::string("ObjectPoolingManager.") + operation + ": there is no pool named \"" + name + "\"");
    return nullptr;
}

eng::GameObject* ObjectPoolingManager::GetObject(const std::string& objName) {
    ObjectPool* pool = Find(objName, "GetObject");
    return pool ? pool->GetObject() : nullptr;
}

eng::GameObject* ObjectPoolingManager::GetObjectWithIndex(const std::string& objName, int index) {
    ObjectPool* pool = Find(objName, "GetObjectWithIndex");
    return pool ? pool->GetObjectWithIndex(index) : nullptr;
}

int ObjectPoolingManager::GetObjectCount(const std::string& objName) {
    ObjectPool* pool = Find(objName, "GetObjectCount");
    return pool ? pool->GetObjectCount() : 0;
}

eng::GameObject* ObjectPoolingManager::GetTemplate(const std::string& poolName) {
    ObjectPool* pool = Find(poolName, "GetTemplate");
    return pool ? pool->original() : nullptr;
}

void ObjectPoolingManager::DeactivatePool(const std::string& poolName) {
    ObjectPool* pool = Find(poolName, "DeactivatePool");
    if (!pool) return;
    for (int i = 0; i < pool->GetObjectCount(); ++i) {
        eng::GameObject* go = pool->GetObjectWithIndex(i);
        // Copies already inactive are left where they are, parent included.
        if (!go || !go->activeSelf()) continue;
        go->SetActive(false);
        // Detaching comes before the reset, so the origin and identity rotation are set with no
        // parent to offset them.
        go->transform()->SetParent(nullptr);
        go->transform()->SetPositionAndRotation(eng::Vector3::zero(), eng::Quaternion::identity());
        eng::DontDestroyOnLoad(go);
    }
}

void ObjectPoolingManager::Clear() {
    // Afterwards a lookup by name fails until CreatePool runs again, and a template is
    // instantiated anew on its next use.
    objectPools.clear();
    prefabOriginals.clear();
}
