#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// The rock site of a jackhammer stage: the rocks to break and their progress.
class ShaaterToolManager : public eng::Behaviour {
    ENG_REFLECTED(ShaaterToolManager);

public:
    /// Arms the rocks and connects their progress to the shared bar.
    void Setup();
    bool isSetupValue() const { return isSetup; }

private:
    bool isSetup = false;
};
