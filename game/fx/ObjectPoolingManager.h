#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Template.h"
#include "game/fx/ObjectPool.h"

/// Pools of object copies for the whole application, keyed by the name of
/// the template they copy. A pool made in one level scene is found again by
/// name in the next, and its copies survive scene changes. Main thread only,
/// except the first access, which any thread may make.
class ObjectPoolingManager {
public:
    /// The single manager, made on first access.
    static ObjectPoolingManager& Instance();

    /// Makes a pool of copies of `objToPool` under its name; false when a pool
    /// of that name exists already (nothing changes then).
    bool CreatePool(eng::GameObject* objToPool, int initialPoolSize, int maxPoolSize, bool shouldShrink);
    /// Same for a prefab file: it is read once into a hidden, inactive original
    /// that outlives scene changes, and the pool is named after its root object.
    bool CreatePool(const eng::Template& objToPool, int initialPoolSize, int maxPoolSize, bool shouldShrink);

    /// An active copy from the named pool, or null at the pool's maximum (or, logged, for an unknown pool).
    eng::GameObject* GetObject(const std::string& objName);
    /// The copy at `index` in creation order; null (logged) for an unknown pool or index.
    eng::GameObject* GetObjectWithIndex(const std::string& objName, int index);
    /// How many copies the named pool holds; 0 (logged) for an unknown pool.
    int GetObjectCount(const std::string& objName);
    /// Puts every active copy of the pool away: inactive, unparented, at the
    /// origin with no rotation, surviving scene changes.
    void DeactivatePool(const std::string& poolName);

    /// The object the named pool copies (its scale is the copies' own); null (logged) for an unknown pool.
    eng::GameObject* GetTemplate(const std::string& poolName);
    /// True when a pool of that name exists.
    bool HasPool(const std::string& objName) const { return objectPools.count(objName) != 0; }
    /// Name a prefab file's pool goes by (its root object's name); empty when it cannot be read.
    std::string PoolNameOf(const eng::Template& objToPool);
    /// Forgets every pool and its copies' handles (a world that is torn down takes the copies with it).
    void Clear();

private:
    ObjectPoolingManager() = default;
    ObjectPool* Find(const std::string& name, const char* operation);
    eng::GameObject* OriginalOf(const eng::Template& objToPool);

    static std::atomic<ObjectPoolingManager*> instance;
    static std::mutex syncRoot;
    std::map<std::string, std::unique_ptr<ObjectPool>> objectPools;
    std::map<std::string, eng::Ref<eng::GameObject>> prefabOriginals;
};
