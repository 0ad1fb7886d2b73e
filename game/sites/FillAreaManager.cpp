/*
 * Counts down the fill holes found at its Start and, when none is left, switches to the end camera
 * before telling its listeners. Holes that appear later are not watched.
 */
#include "game/sites/FillAreaManager.h"

#include "engine/core/World.h"
#include "game/feedback/CameraController.h"
#include "game/sites/FillArea.h"
#include "game/ui/FillBar.h"
#include "game/terrain/SingleDeformer.h"
#include "game/sites/TriggerTarget.h"

ENG_COMPONENT(FillAreaManager) {}

void FillAreaManager::Start() {
    _fillAreas.clear();
    for (FillArea* area : eng::FindObjectsOfType<FillArea>(false)) {
        _fillAreas.emplace_back(area);
        area->OnComplate.Add(this, &FillAreaManager::OnComplate);
    }
    totalFillAreaCount = static_cast<int>(_fillAreas.size());
}

void FillAreaManager::OnComplate() {
    // Each hole reports completion only once, so one decrement per report keeps the remaining
    // count exact.
    totalFillAreaCount -= 1;
    if (totalFillAreaCount > 0) return;
    if (CameraController* cameras = CameraController::Instance()) cameras->SetActiveGameEndCamera();
    OnComplateAllFillAreas.Raise();
}
