/*
 * Spawns copies of a prefab file. Both Instantiate overloads go through Build, which takes the
 * expanded prefab from PrefabCache, has a SceneBuilder create the objects, sets the pose if one
 * was given and activates last.
 */
#include "engine/data/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/PrefabCache.h"
#include "engine/data/SceneBuilder.h"

namespace eng {
namespace {

// The two pose pointers belong together: rotation is dereferenced whenever position is set, so
// pass both or neither.
GameObject* Build(const Template& t, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (!t.IsSet()) {
        Log::Error("Instantiate was given an empty template (no prefab file)");
        return nullptr;
    }
    bool firstUse = false;
    auto prefab = PrefabCache::GetExpanded(t.path, firstUse);
    // A damaged prefab is reported once, not on every spawn.
    if (firstUse)
        for (auto& p : prefab->problems) Log::Error(p.ToString());
    if (!prefab->root) {
        Log::Error("Instantiate: prefab '" + t.path + "' cannot be used");
        return nullptr;
    }
    DataProblems problems;
    SceneBuilder builder(nullptr, parent, problems);
    GameObject* go = builder.Build(*prefab->root);
    if (firstUse)
        for (auto& p : problems) Log::Error(p.ToString());
    // The pose is set between Build and Activate, so whatever activation starts already finds the
    // object at its spawn point.
    if (go && position) go->transform()->SetPositionAndRotation(*position, *rotation);
    builder.Activate();
    return go;
}

}  // namespace

GameObject* Template::Instantiate(Transform* parent) const { return Build(*this, parent, nullptr, nullptr); }

GameObject* Template::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    return Build(*this, parent, &position, &rotation);
}

}  // namespace eng
