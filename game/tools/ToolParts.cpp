/*
 * Looks up a tool's particle effects by name and switches them together with their objects. Both
 * functions accept a missing effect, so the result of EffectNamed can go to ShowEffect unchecked.
 */
#include "game/tools/ToolParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ExtensionMethods.h"

namespace ToolParts {

eng::ParticleSystem* EffectNamed(eng::Transform* root, std::string_view name) {
    eng::Transform* t = ExtensionMethods::FindBelow(root, name);
    return t ? t->gameObject()->GetComponent<eng::ParticleSystem>() : nullptr;
}

void ShowEffect(eng::ParticleSystem* effect, bool on) {
    if (!effect) return;
    if (on) {
        // The object is activated before playing and, below, stopped before it is hidden.
        effect->gameObject()->SetActive(true);
        effect->Play();
    } else {
        effect->Stop();
        effect->gameObject()->SetActive(false);
    }
}

}  // namespace ToolParts
