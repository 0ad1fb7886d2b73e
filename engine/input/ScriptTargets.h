#pragma once
#include <functional>
#include <string>

#include "engine/core/Vector2.h"

namespace eng {

class GameObject;

/// Finds where a scene object is on screen for input scripts. Modules that
/// know a kind of object (UI rectangles, renderers, colliders) register a
/// finder; finders are asked in ascending priority until one answers.
class ScriptTargets {
public:
    /// Writes the screen point (pixels, origin bottom left) and returns true
    /// when it knows the object; may set `why` when it knows it but cannot aim
    /// at it (behind the camera).
    using Finder = std::function<bool(GameObject* object, Vector2& screenPoint, std::string& why)>;

    static void Register(int priority, std::string name, Finder finder);
    /// False with `why` set when no finder knows the object.
    static bool Find(GameObject* object, Vector2& screenPoint, std::string& why);
};

}  // namespace eng
