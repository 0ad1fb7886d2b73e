#include "game/tools/Concrate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fluid/FluidEmitter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

ENG_COMPONENT(Concrate) {
    base<HandDefault>();
    field("animationDuration", &Concrate::animationDuration);
}

// Done at creation rather than on the first frame: the solver steps before the
// first frame's Update, and the pourer must not emit before it is switched on.
void Concrate::Awake() {
    HandDefault::Awake();
    eng::Transform* holder = transform()->Find("ModelHolder");
    if (holder && holder->childCount() > 0) {
        eng::Transform* model = holder->GetChild(0);
        targetMeshRenderer = model->gameObject()->GetComponent<eng::MeshRenderer>();
        if (model->childCount() > 0)
            skinnedMeshRenderer = model->GetChild(0)->gameObject()->GetComponent<eng::SkinnedMeshRenderer>();
    }
    emitter = GetComponentInChildren<eng::FluidEmitter>(true);
    // The pourer starts idle: the designed speed is what switching on restores.
    if (emitter) {
        defaultSpeed = emitter->speed;
        emitter->speed = 0.0f;
    }
}

eng::Sequence Concrate::SetActionCoroutine(bool active, eng::Action OnComplate) {
    if (active) {
        isAnimationRunning = true;
        StartSequence(PulseSequence(animationDuration));
        if (emitter) emitter->speed = defaultSpeed;
    } else {
        if (emitter) emitter->speed = 0.0f;
        isAnimationRunning = false;
        StopAllSequences();
        for (int shape = 0; shape < 3; ++shape) SetWeight(shape, 0.0f);
    }
    co_await eng::NextFrame();
    if (OnComplate) OnComplate();
}

eng::Sequence Concrate::PulseSequence(float d) {
    co_await BlendStep(0, 100.0f, d);
    while (isAnimationRunning) {
        StartSequence(BlendStep(1, 100.0f, d));
        co_await BlendStep(0, 0.0f, d);
        StartSequence(BlendStep(2, 100.0f, d));
        co_await BlendStep(1, 0.0f, d);
        StartSequence(BlendStep(0, 100.0f, d));
        co_await BlendStep(2, 0.0f, d);
    }
}

eng::Sequence Concrate::BlendStep(int shape, float value, float d) {
    const float w0 = Weight(shape);
    // No snap to `value` at the end: the last weight set is the one at the last elapsed time within d.
    for (float elapsed = 0.0f; elapsed <= d; elapsed += eng::Time::deltaTime()) {
        SetWeight(shape, w0 + (value - w0) * (elapsed / d));
        co_await eng::NextFrame();
    }
}

void Concrate::SetWeight(int shape, float value) {
    if (skinnedMeshRenderer) skinnedMeshRenderer->SetBlendShapeWeight(shape, value);
}

float Concrate::Weight(int shape) const {
    return skinnedMeshRenderer ? skinnedMeshRenderer->GetBlendShapeWeight(shape) : 0.0f;
}

bool Concrate::Probe(eng::Vector3 dir) {
    if (!skinnedMeshRenderer) return true;
    return RaycastFromBounds(skinnedMeshRenderer->bounds(), dir, terrainLayerMask + rockLayerMask + vehicleLayerMask,
                             1, 1, 1);
}

bool Concrate::CanMoveXLeft() { return Probe(-transform()->right()); }
bool Concrate::CanMoveXRight() { return Probe(transform()->right()); }
bool Concrate::CanMoveYDown() { return Probe(eng::Vector3::down()); }
bool Concrate::CanMoveYUp() { return Probe(eng::Vector3::up()); }
