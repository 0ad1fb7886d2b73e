#pragma once
#include <string>

#include "engine/core/Vector2.h"

namespace eng {

/// Where an input-script command points: a pixel, or a scene object by path
/// whose on-screen position is found when the command runs.
struct ScriptPlace {
    bool isObject = false;
    Vector2 pixel;     ///< pixels, origin bottom left
    std::string path;  ///< "Canvas/Panel/Button": starts at a root object
};

}  // namespace eng
