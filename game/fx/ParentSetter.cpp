/*
 * Frees a lump from its parent as soon as its collider enters the trigger; colliders without a
 * CollactableRock are ignored.
 */
#include "game/fx/ParentSetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "game/fx/ParticleManager.h"
#include "game/tools/CollactableRock.h"

namespace {
// One lump in five raises dust: enough to see, not a cloud.
constexpr float kDustChanceAbove = 0.8f;
}  // namespace

void ParentSetter::OnTriggerEnter(eng::Collider* other) {
    if (!other || !other->GetComponent<CollactableRock>()) return;
    eng::Transform* lump = other->transform();
    lump->SetParent(nullptr, true);
    // The lump is already free here, so a scene with no ParticleManager loses only the dust.
    if (eng::Random::value() > kDustChanceAbove)
        if (ParticleManager* particles = ParticleManager::Instance())
            particles->InstantiateParticle("Dust2", lump->position(), eng::Vector3::up());
}

ENG_COMPONENT(ParentSetter) {}
