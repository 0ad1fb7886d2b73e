#include "engine/core/GameObject.h"
#include "engine/input/ScriptTargets.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// Input scripts aim at a widget's centre; asked before the world finders, since a
// widget's rectangle is what the player sees of it.
const bool kRegistered = [] {
    ScriptTargets::Register(0, "ui rectangle", [](GameObject* go, Vector2& at, std::string& why) {
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) return false;
        if (!rt->canvas()) {
            why = "its UI rectangle is not under a canvas";
            return false;
        }
        if (!rt->ScreenCenter(at)) {
            why = "its world-space canvas is not seen by a camera";
            return false;
        }
        return true;
    });
    return true;
}();

}  // namespace
}  // namespace eng
