#pragma once
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"

/// On a button: reloads the current zone (or a scene outside the build list
/// itself), at most once per scene.
class RestartScene : public eng::Behaviour {
    ENG_REFLECTED(RestartScene);

public:
    void Start() override;
    bool loaded() const { return isloaded; }

private:
    void OnClick();

    bool isloaded = false;
};
