#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "game/digger/HandleType.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

/// Decides on each press which handle the finger took hold of and tells both
/// handles through one shared event; a release selects None.
class HandleSelector : public eng::Behaviour {
    ENG_REFLECTED(HandleSelector);

public:
    /// The selection event; both handles listen while enabled.
    static eng::Event<HandleType> HandleSelect;
    /// True from a lever flip until the tool's action for it has finished; presses on the lever wait for it.
    static bool IsLeverActionInProgress;

    /// Layers of the handles' colliders (the "Handle" layer, 12).
    int handleLayerMask = 1 << 12;

    void Awake() override;
    void Update() override;

private:
    /// The handle-layer object under the pointer, or null.
    eng::GameObject* HandleUnderPointer();

    eng::Ref<eng::Camera> cam;
};
