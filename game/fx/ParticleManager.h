#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "game/core/Singleton.h"
#include "game/fx/ParticleType.h"

/// Plays named particle effects from instances made when the scene starts:
/// each kind keeps a queue of ready (inactive) instances; a played instance
/// leaves its queue and returns to the back of it when its lifetime is over.
/// One per scene; its instances go with the scene.
class ParticleManager : public Singleton<ParticleManager> {
    ENG_REFLECTED(ParticleManager);

public:
    using ParticleQueue = std::deque<eng::Ref<eng::GameObject>>;

    /// The effect kinds, set in the scene.
    std::vector<ParticleType> _particleTypes;

    void Start() override;

    /// Plays one instance of the named effect at `pos`, its forward axis along `dir`.
    void InstantiateParticle(const std::string& particleName, eng::Vector3 pos, eng::Vector3 dir);
    /// Returns `particleGo` to `targetQueue` after `destroyDelay` seconds of game time.
    eng::Sequence DestroyDelay(float destroyDelay, eng::Ref<eng::GameObject> particleGo, ParticleQueue& targetQueue);

    /// Ready instances per kind, in the order of _particleTypes.
    const std::vector<ParticleQueue>& queues() const { return _particleObjects; }

private:
    int FindKind(const std::string& particleName) const;

    std::vector<ParticleQueue> _particleObjects;
};
