/*
 * Keeps a queue of inactive effect instances for each configured kind and plays effects by taking
 * from those queues. Start fills the queues, InstantiateParticle takes from the front and
 * activates, and DestroyDelay deactivates the instance and puts it back once its lifetime has
 * passed. The kinds and the queues are parallel vectors, so an index found by name in one is used
 * directly in the other.
 */
#include "game/fx/ParticleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"

ENG_RECORD(ParticleType) {
    field("ParticleTemplate", &ParticleType::ParticleTemplate);
    field("ParticleName", &ParticleType::ParticleName);
    field("LifeTime", &ParticleType::LifeTime);
    field("count", &ParticleType::count, eng::FieldLimit::Range(0, eng::limits::kMaxPoolSize));
}

ENG_COMPONENT(ParticleManager) { field("_particleTypes", &ParticleManager::_particleTypes); }

void ParticleManager::Start() {
    _particleObjects.clear();
    _particleObjects.reserve(_particleTypes.size());  // queues are handed out by reference
    for (const ParticleType& kind : _particleTypes) {
        // The queue is added before any instance is made, so a kind whose template fails still has
        // its slot and later kinds keep matching indices.
        ParticleQueue& queue = _particleObjects.emplace_back();
        for (int i = 0; i < kind.count; ++i) {
            eng::GameObject* instance = kind.ParticleTemplate.Instantiate(eng::Vector3::zero(), eng::Quaternion::identity());
            if (!instance) break;  // the template's own log line says why
            instance->SetActive(false);
            queue.emplace_back(instance);
        }
    }
}

int ParticleManager::FindKind(const std::string& particleName) const {
    // The last kind of that name wins.
    for (int i = static_cast<int>(_particleTypes.size()) - 1; i >= 0; --i)
        if (_particleTypes[static_cast<size_t>(i)].ParticleName == particleName) return i;
    return -1;
}

void ParticleManager::InstantiateParticle(const std::string& particleName, eng::Vector3 pos, eng::Vector3 dir) {
    int kind = FindKind(particleName);
    // The second test covers a call made before Start has built the queues, when a kind can be
    // found but has no queue yet.
    if (kind < 0 || kind >= static_cast<int>(_particleObjects.size())) {
        eng::Log::Info(particleName + " be null", this);
        return;
    }
    ParticleQueue& queue = _particleObjects[static_cast<size_t>(kind)];
    eng::GameObject* instance = nullptr;
    while (!queue.empty() && !instance) {
        instance = queue.front().get();  // an instance destroyed meanwhile is dropped
        queue.pop_front();
    }
    // With a count of 2, a third call while both instances are still out finds the queue empty and
    // ends here.
    if (!instance) {
        // Every instance is playing: this puff is skipped rather than made on the spot.
        eng::Log::Warning("ParticleManager: every \"" + particleName + "\" effect is playing; raise its count", this);
        return;
    }
    instance->transform()->SetPosition(pos);
    instance->transform()->SetRotation(eng::Quaternion::LookRotation(dir, eng::Vector3::up()));
    instance->SetActive(true);
    // The sequence holds a reference to the queue across its wait, so _particleObjects must not
    // grow or be rebuilt while an effect is playing.
    StartSequence(DestroyDelay(_particleTypes[static_cast<size_t>(kind)].LifeTime, instance, queue));
}

eng::Sequence ParticleManager::DestroyDelay(float destroyDelay, eng::Ref<eng::GameObject> particleGo, ParticleQueue& targetQueue) {
    co_await eng::WaitSeconds(destroyDelay);
    // The Ref is resolved only after the wait, so an instance destroyed while playing is not
    // queued again.
    if (eng::GameObject* go = particleGo.get()) {
        go->SetActive(false);
        targetQueue.push_back(particleGo);
    }
}
