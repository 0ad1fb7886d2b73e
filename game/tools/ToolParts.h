#pragma once
#include <string_view>

namespace eng {
class ParticleSystem;
class Transform;
}  // namespace eng

/// A tool's named effects. They are found by name anywhere below the tool:
/// designers nest the effects under the model as they please.
namespace ToolParts {

/// The particle effect on the descendant of that name, or null.
eng::ParticleSystem* EffectNamed(eng::Transform* root, std::string_view name);

/// Shows the effect's object and plays it, or stops it and hides the object (a tool's dust plume).
void ShowEffect(eng::ParticleSystem* effect, bool on);

}  // namespace ToolParts
