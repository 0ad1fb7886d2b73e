#pragma once
#include "engine/core/Ref.h"
#include "game/tools/LiftingTool.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

/// The electromagnet of the magnet stages. Switched on, it grabs the first
/// unplaced movable object that stays in its reach on a physics step and eases
/// it up to its anchor; switched off, it lets the load fall.
class Magnet : public LiftingTool {
    ENG_REFLECTED(Magnet);

public:
    /// The tool's own rigid body, found on the first frame.
    eng::Rigidbody* MagnetRigidbody() const { return magnetRigidbody.get(); }

    void Awake() override;
    void Start() override;
    void OnTriggerStay(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    eng::Vector3 GetMainShaftLocalAngle() override;
    eng::Sequence SetActionCoroutine(bool active, eng::Action OnComplate) override;

private:
    static constexpr float kEaseSeconds = 0.5f;

    void Grab();
    void Release();
    ProbeRule CarryingRule() const override;
    ProbeRule EmptyRule() const override;

    eng::Ref<eng::Collider> craneCollider;
    eng::Ref<eng::Rigidbody> magnetRigidbody;
    eng::Ref<eng::GameObject> magnetParticleEffect;
};
