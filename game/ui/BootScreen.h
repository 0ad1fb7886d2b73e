#pragma once
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/core/Component.h"

/// The boot screen's loading bar: follows the progress of the first level
/// scene's load, moving no faster than `fillSpeed` so a quick load still reads.
class BootScreen : public eng::Behaviour {
    ENG_REFLECTED(BootScreen);

public:
    void Start() override;
    void Update() override;
    float shownProgress() const { return shown_; }

private:
    eng::Ref<eng::Image> loadingBar;
    float fillSpeed = 0.6f;  ///< bar widths per second
    float shown_ = 0.0f;
};
