#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/tools/ShatterOnCollision.h"

class Hilti;
namespace eng {
class Outline;
class Rigidbody;
class ShatterComponent;
}  // namespace eng

/// On each breakable rock: wears the rock down by a fixed step on every frame
/// a jackhammer touches it, and breaks it once the wear is used up.
class ShatterToolHandler : public eng::Behaviour {
    ENG_REFLECTED(ShatterToolHandler);

public:
    /// Wear done per frame of contact, whatever the frame time.
    static constexpr float kWearPerFrame = 0.02f;

    ShatterToolHandler() = default;
    /// Copies the designer-set fields (the wear left included); touch state starts anew.
    ShatterToolHandler(const ShatterToolHandler& o);

    /// Raised with the wear done, on every frame of wear.
    eng::Event<float> OnDeform;

    float RequrementTime() const { return requrementTime; }
    bool IsShattered() const { return isShattered; }
    bool IsStay() const { return isStay; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnCollisionExit(const eng::Collision& collision) override;

private:
    static Hilti* HiltiOf(const eng::Collision& collision);
    void Wear();

    eng::Ref<ShatterOnCollision> shatterOnCollision;
    eng::Ref<eng::Rigidbody> rb;
    eng::Ref<eng::ShatterComponent> shatterComponent;
    bool isShattered = false;
    bool isStay = false;
    ShatterContact col;
    float requrementTime = 4.0f;
    eng::Ref<eng::Outline> outline;
    eng::Ref<Hilti> hiltiParent;
    eng::Ref<Hilti> touching;  // the hammer of the current touch, told to stop its spray if the rock goes
};
