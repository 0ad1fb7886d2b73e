#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

class HandDefault;

/// The pit of a scooping stage: counts the clay lumps taken out of it into the
/// shared progress bar. The stage sequencer arms it with the scoop in hand and
/// disarms it when the stage ends.
class CollectArea : public eng::Behaviour {
    ENG_REFLECTED(CollectArea);

public:
    bool IsActive() const { return isActive; }
    void SetIsActive(bool value) { isActive = value; }
    /// Connects the area to the shared bar for a stage worked with `tool`.
    void SetupFillBar(HandDefault* tool);
    /// Counts the lumps now lying in the area.
    void CalculateArea();
    /// Disconnects the area from the shared bar.
    void RealeseFillBar();

private:
    bool isActive = false;
};
