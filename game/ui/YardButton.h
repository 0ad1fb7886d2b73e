#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

namespace eng {
class AsyncOperation;
}
namespace Corvane::Games::Managers {
class UIManager;
}

/// On a button of a level scene's start screen: opens the free-dig yard, a
/// scene file outside the build list, so the zone rotation never sees it.
/// Shown only until the start tap, and only in a scene with a stage sequencer
/// (the yard carries the same HUD and must not offer itself).
class YardButton : public eng::Behaviour {
    ENG_REFLECTED(YardButton);

public:
    /// The yard's scene file, relative to the content folder.
    std::string sceneFile = "scenes/Yard.json";

    void Start() override;
    void OnDestroy() override;

    /// True while the yard is being loaded from this button.
    bool loading() const;

private:
    void OnClick();
    void Hide();

    eng::Ref<Corvane::Games::Managers::UIManager> hud;
    std::shared_ptr<eng::AsyncOperation> load;
};
