#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class HandDefault;
namespace eng {
class GameObject;
class MeshRenderer;
}  // namespace eng

/// Marks where the scoop should be emptied: its arrow (the child "Arrow")
/// shows while the scoop carries a load, and the screen-edge arrows point at it.
class DropZone : public eng::Behaviour {
    ENG_REFLECTED(DropZone);

public:
    /// Starts guiding the player with `scoop` in hand.
    void Setup(HandDefault* scoop);
    /// Handler of the tool's finished switches: shows the arrow while it is shut.
    void SetActiveArrow(bool active);
    /// Stops guiding; the arrow keeps following the tool's carrying state.
    void Realese();

    bool isSetupValue() const { return isSetup; }
    /// The object shown and hidden: the parent of the arrow's renderer.
    eng::GameObject* ArrowHolder() const;

    void Awake() override;
    void Update() override;

private:
    void ShowArrow(bool visible);

    eng::Ref<eng::MeshRenderer> arrowMeshRenderer;
    eng::Ref<HandDefault> scoop;
    bool isSetup = false;
};
