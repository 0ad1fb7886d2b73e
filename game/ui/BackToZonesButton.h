#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// On a button of a scene outside the zones (the yard): goes back to the zone
/// the player left, at the stage where they left it, the way a relaunch
/// resumes. Without the boot scene's GameManager (the yard opened from the
/// command line) it loads the boot scene, which does the same. One request
/// per scene; hidden while the game is paused, so the pause panel owns the screen.
class BackToZonesButton : public eng::Behaviour {
    ENG_REFLECTED(BackToZonesButton);

public:
    void Start() override;
    void OnDestroy() override;

    bool requested() const { return isRequested; }

private:
    void OnClick();
    void OnPauseChanged(bool paused);

    bool isRequested = false;
};
