#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class FillBar;
class ShatterToolHandler;
namespace eng {
class ImpulseSource;
class Outline;
}  // namespace eng

/// The rock site of a jackhammer stage, parent of its rocks: adds the rocks'
/// wear up into the shared progress bar, shaking the camera and pulsing the
/// phone with every step of wear.
class ShaaterToolManager : public eng::Behaviour {
    ENG_REFLECTED(ShaaterToolManager);

public:
    void Start() override;
    void OnDestroy() override;

    /// Arms the stage: the bar's full value is the rocks' starting wear, and
    /// the outlines switch to their stage colour.
    void Setup();
    /// One step of wear of some rock.
    void UpdateFillBar(float timeDelta);

    bool isSetupValue() const { return isSetup; }
    float TotalCount() const { return totalCount; }
    float ElapsedTime() const { return elapsedTime; }
    const std::vector<eng::Ref<ShatterToolHandler>>& Handlers() const { return shatterToolHandlers; }

private:
    void Collect();

    eng::Ref<FillBar> fillbar;
    std::vector<eng::Ref<ShatterToolHandler>> shatterToolHandlers;
    float totalCount = 0.0f;
    float elapsedTime = 0.0f;
    eng::Ref<eng::ImpulseSource> cameraImpulse;
    std::vector<eng::Ref<eng::Outline>> outlines;
    bool collected = false;
    bool isSetup = false;
};
