#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"

namespace eng {
class GameObject;
}

/// Scene reading shared by the bot's parts.
namespace BotScene {
/// The first object named `name` at or below `root`, depth first; null when none.
eng::GameObject* ChildNamed(eng::GameObject* root, std::string_view name);
/// True when the object exists and shows.
bool Shown(eng::GameObject* object);
/// World places of every leaf below `root` (the probe points of a site).
std::vector<eng::Vector3> LeafPlaces(eng::GameObject* root);
}  // namespace BotScene
