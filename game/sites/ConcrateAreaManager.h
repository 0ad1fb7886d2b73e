#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class FillBar;
namespace eng {
class Collider;
class GameObject;
class Transform;
}  // namespace eng

/// The concrete form of a pouring stage. Every particle that lands on the
/// form's floor buys rise time; while time is left the visible concrete surface
/// ("ConcratePivot") rises from the start marker towards the end marker, and the
/// height reached fills the shared bar.
class ConcrateAreaManager : public eng::Behaviour {
    ENG_REFLECTED(ConcrateAreaManager);

public:
    /// Is the surface allowed to move (the stage needs it set).
    bool isActive = false;

    void Start() override;
    void Update() override;

    /// Arms the site: the terrain piece becomes a fluid collider, the bar counts
    /// the markers' height difference, and the surface lets particles through.
    void Setup();
    /// Disarms it: the surface is solid again.
    void Realese();
    /// One pouring contact with the floor.
    void StartConcrate();
    /// A fluid contact with anything else; changes nothing.
    void PauseConcrate();
    void OnComplateConcrate();

    float workTimeValue() const { return workTime; }
    bool running() const { return isRuning; }
    float distanceValue() const { return distance; }
    eng::Transform* surface() const;
    eng::Collider* surfaceCollider() const;

private:
    void Rise(float dt);

    eng::Ref<eng::Transform> concrateStartTransform;
    eng::Ref<eng::Transform> concrateEndTransform;
    eng::Ref<eng::Transform> concrate;
    float speed = 1.0f;
    eng::Ref<eng::GameObject> fluidTerrainCollider;
    bool isRuning = false;
    eng::Ref<FillBar> fillBar;
    float distance = 0.0f;
    float workTime = -1.0f;
    float workTimeAddAmount = 0.2f;
    float workTimeRemoveMultiplier = 2.0f;
    eng::Ref<eng::Collider> concrateCollider;
};
