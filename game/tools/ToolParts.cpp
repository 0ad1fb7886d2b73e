#include "game/tools/ToolParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace ToolParts {

eng::Transform* FindBelow(eng::Transform* root, std::string_view name) {
    for (eng::Transform* c : root->children()) {
        if (c->name() == name) return c;
        if (eng::Transform* deeper = FindBelow(c, name)) return deeper;
    }
    return nullptr;
}

eng::ParticleSystem* EffectNamed(eng::Transform* root, std::string_view name) {
    eng::Transform* t = FindBelow(root, name);
    return t ? t->gameObject()->GetComponent<eng::ParticleSystem>() : nullptr;
}

void ShowEffect(eng::ParticleSystem* effect, bool on) {
    if (!effect) return;
    if (on) {
        effect->gameObject()->SetActive(true);
        effect->Play();
    } else {
        effect->Stop();
        effect->gameObject()->SetActive(false);
    }
}

}  // namespace ToolParts
