#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class FillBar;
namespace eng {
class Canvas;
class GameObject;
class Transform;
}  // namespace eng

/// The marked patch of a drilling stage. It measures how much of the patch has
/// been dug away by probing the ground under a fixed set of points with short
/// downward rays, and feeds that to the shared progress bar.
class DigArea : public eng::Behaviour {
    ENG_REFLECTED(DigArea);

public:
    /// Receives each new progress value (1 is a finished patch).
    eng::Event<float> OnDeformValueChanged;

    bool IsActive() const { return isActive; }
    /// Shows or hides the glow to match, then switches measuring.
    void SetIsActive(bool value);
    /// Connects the area to the HUD's shared bar for a new stage (full value 1).
    void SetupFillBar();
    /// Disconnects it; the bar keeps its state.
    void RealeseFillBar();

    int probeCount() const { return static_cast<int>(raycastPoints.size()); }
    /// The ground as it is now (a restored save) is where the stage starts: the
    /// next evaluation only takes its hit count, so that digging done before the
    /// save is not reported as this stage's progress.
    void TakeGroundAsStart() { groundIsStart = true; }

    void Start() override;
    void Update() override;

private:
    int CountHits() const;

    std::vector<eng::Ref<eng::Transform>> raycastPoints;
    float lenght = 0.5f;
    int layermask = 0;
    float lastValue = 0.0f;
    eng::Ref<FillBar> fillBar;
    bool isActive = false;
    bool groundIsStart = false;
    eng::Ref<eng::Canvas> worldCanvas;
    eng::Ref<eng::GameObject> cardGlow;
};
