#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class CollactableRock;
class FillBar;
class HandDefault;
namespace eng {
class Canvas;
class GameObject;
}  // namespace eng

/// The pit of a scooping stage. Its trigger volume takes stock of the loose
/// lumps (layer 10) lying in it a second after the stage starts; from then on
/// it counts how many of those have been carried out and feeds that count to
/// the shared progress bar, which it scales so that 90 % of them fill it.
class CollectArea : public eng::Behaviour {
    ENG_REFLECTED(CollectArea);

public:
    /// Receives the number of lumps taken out, every fifth frame once set up.
    eng::Event<float> OnDeformValueChanged;

    bool IsActive() const { return isActive; }
    /// Shows or hides the highlight, then stores the value.
    void SetIsActive(bool value);
    /// Connects the area to the shared bar for a stage worked with `scoop`.
    void SetupFillBar(HandDefault* scoop);
    /// Takes stock of the lumps in the area one second from now.
    void CalculateArea();
    /// Disconnects the area from the shared bar.
    void RealeseFillBar();

    bool isSetupValue() const { return isSetup; }
    int Capacity() const { return capacity; }
    const std::vector<eng::Ref<eng::GameObject>>& CollactedObjects() const { return collactedObjects; }
    const std::vector<eng::Ref<CollactableRock>>& SavedRocks() const { return savedRocks; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

private:
    static constexpr int kLumpLayer = 10;
    void TakeStock();
    bool Holds(const eng::GameObject* go) const;
    bool Saved(const CollactableRock* rock) const;

    std::vector<eng::Ref<eng::GameObject>> collactedObjects;
    std::vector<eng::Ref<CollactableRock>> savedRocks;
    eng::Ref<FillBar> fillBar;
    bool isActive = false;
    bool isSetup = false;
    int capacity = 0;
    eng::Ref<eng::Canvas> worldCanvas;
    eng::Ref<eng::GameObject> cardGlow;
    eng::Ref<HandDefault> scoopHand;
};
