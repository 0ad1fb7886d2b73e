/*
 * Gathers the breakable rocks below this object, sums the wear they need, and turns each step of
 * wear they raise into bar progress, a camera shake and a haptic pulse. Start and Setup both go
 * through Collect, so either may run first. From then on control is event driven: a handler raises
 * OnDeform, and UpdateFillBar adds the step to a running sum and hands the bar that sum.
 */
#include "game/tools/ShaaterToolManager.h"

#include "engine/camera/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Outline.h"
#include "game/feedback/HapticManager.h"
#include "game/tools/ShatterToolHandler.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::HapticManager;

void ShaaterToolManager::Start() { Collect(); }

void ShaaterToolManager::Collect() {
    // The sequencer may arm a first stage before this component's first frame;
    // whichever comes first takes the rocks, once.
    if (collected) return;
    collected = true;
    cameraImpulse = eng::FindObjectOfType<eng::ImpulseSource>();
    if (auto* ui = Corvane::Games::Managers::UIManager::Instance()) fillbar = ui->fillBar;
    for (ShatterToolHandler* handler : GetComponentsInChildren<ShatterToolHandler>()) {
        shatterToolHandlers.emplace_back(handler);
        // Read once, before the stage is armed: three rocks of 4.0 give a full value of 12.
        totalCount += handler->RequrementTime();
        handler->OnDeform.Add(this, &ShaaterToolManager::UpdateFillBar);
        eng::Outline* outline = handler->GetComponent<eng::Outline>();
        // Stored even when null, so Setup has to test each entry.
        outlines.emplace_back(outline);
        if (outline) outline->color = 0;
    }
}

// A rock can be gone before its site is, hence the null test; the remaining ones must stop calling
// into this object.
void ShaaterToolManager::OnDestroy() {
    for (const auto& handler : shatterToolHandlers)
        if (handler) handler->OnDeform.Remove(this, &ShaaterToolManager::UpdateFillBar);
}

void ShaaterToolManager::Setup() {
    Collect();
    isSetup = true;
    if (fillbar) fillbar->SetupFillBar(totalCount);
    elapsedTime = 0.0f;
    for (const auto& outline : outlines)
        if (outline) outline->color = 1;
}

void ShaaterToolManager::UpdateFillBar(float timeDelta) {
    if (cameraImpulse) cameraImpulse->GenerateImpulse(eng::Vector3::down());
    HapticManager::Haptic(Corvane::Games::HapticType::MediumImpact);
    elapsedTime += timeDelta;
    if (fillbar) fillbar->UpdateFillBar(elapsedTime);
}

ENG_COMPONENT(ShaaterToolManager) {}
