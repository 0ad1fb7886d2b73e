#include "engine/core/GameObject.h"
#include "engine/input/ScriptTargets.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

/// The main camera's view of a world point; false with `why` when it cannot be seen.
bool Project(Vector3 world, Vector2& at, std::string& why) {
    Camera* cam = Camera::main();
    if (!cam) {
        why = "there is no main camera to project it with";
        return false;
    }
    Vector3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0) {
        why = "it is behind the main camera";
        return false;
    }
    at = {s.x, s.y};
    return true;
}

// Input scripts aim at what the player sees of a world object: its drawn
// bounds first, its collider's when it draws nothing.
const bool kRegistered = [] {
    ScriptTargets::Register(10, "renderer bounds", [](GameObject* go, Vector2& at, std::string& why) {
        auto* r = go->GetComponent<Renderer>();
        return r && r->isActiveAndEnabled() && Project(r->bounds().center, at, why);
    });
    ScriptTargets::Register(20, "collider bounds", [](GameObject* go, Vector2& at, std::string& why) {
        auto* c = go->GetComponent<Collider>();
        return c && c->isActiveAndEnabled() && Project(c->bounds().center, at, why);
    });
    return true;
}();

}  // namespace
}  // namespace eng
