#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/data/Template.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/StageManager.h"
#include "game/tools/MovableObject.h"
#include "game/tools/MovableObjectRealeseArea.h"

/// One per magnet or crane stage: arms the stage's target areas, highlights
/// what the player should act on next (the objects before a pick, the free
/// areas after it), stands a world arrow over it, and ends the stage through
/// the sequencer once every area holds an object.
class MovableObjectHandler : public eng::Behaviour {
    ENG_REFLECTED(MovableObjectHandler);

public:
    /// Outline colour slot of something at rest.
    static constexpr int kIdleSlot = 0;
    /// Outline colour slot of what the player should act on next.
    static constexpr int kNextSlot = 2;

    void Start() override;
    void OnDestroy() override;

    /// Arms the stage: the areas accept objects, the objects glow and count as unplaced.
    void Setup();
    /// Disarms it: pick and place events no longer count.
    void Realese();

    bool isSetupValue() const { return isSetup; }
    /// The objects still to place, and what has been placed so far.
    const std::vector<eng::Ref<MovableObject>>& Objects() const { return movableObjects; }
    const std::vector<eng::Ref<MovableObjectRealeseArea>>& Areas() const { return movableObjectArea; }
    const std::vector<eng::Ref<MovableObject>>& PlacedObjects() const { return placedObject; }
    const std::vector<eng::Ref<MovableObjectRealeseArea>>& PlacedAreas() const { return placedArea; }
    /// The world arrow made from the template; null before the first frame or without one.
    eng::GameObject* ArrowObject() const;

    void OnSomeObjectPicked(MovableObject* object);
    void OnSomeObjectPlaced(MovableObject* object, eng::GameObject* area);

private:
    void PointArrowAt(eng::Transform* target);
    bool IsFilled(const MovableObjectRealeseArea* area) const;
    void Subscribe(bool on);

    std::vector<eng::Ref<MovableObject>> movableObjects;
    std::vector<eng::Ref<MovableObjectRealeseArea>> movableObjectArea;
    eng::Ref<StageManager> stageManager;
    std::vector<eng::Ref<MovableObject>> placedObject;
    std::vector<eng::Ref<MovableObjectRealeseArea>> placedArea;
    eng::Template arrowTemplate;
    eng::Ref<eng::GameObject> arrowObject;
    eng::Ref<eng::MeshRenderer> arrowMeshRenderer;
    bool isSetup = false;
    // Every object this handler listens to, kept apart from movableObjects,
    // which loses its placed entries.
    std::vector<eng::Ref<MovableObject>> subscribed;
};
