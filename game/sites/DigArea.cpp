/*
 * Estimates how much of the patch is dug by counting how many probe rays still meet ground, and
 * raises an event when that count changes. Start collects the probes from the grandchildren of
 * "Raycasters", Update does the measuring while the area is active, and SetupFillBar makes the
 * shared bar a listener. The last hit count links one evaluation to the next.
 */
#include "game/sites/DigArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::UIManager;

namespace {
// A patch counts as dug once at most 3 of 13 probes still reach ground:
// (1 - 3/13) * 1.3 = 1.
constexpr float kProgressScale = 1.3f;
}  // namespace

void DigArea::Start() {
    worldCanvas = GetComponentInChildren<eng::Canvas>(true);
    if (auto* glow = GetComponentInChildren<eng::ParticleSystem>(true)) cardGlow = glow->gameObject();
    if (worldCanvas) worldCanvas->gameObject()->SetActive(false);
    // The glow starts hidden even if isActive was loaded as true; SetIsActive is what shows it.
    if (cardGlow) cardGlow->SetActive(false);

    raycastPoints.clear();
    eng::Transform* groups = transform()->Find("Raycasters");
    // Without the group there are no probes, so Update never raises a value.
    if (!groups) return;
    for (eng::Transform* group : groups->children())
        for (eng::Transform* point : group->children()) raycastPoints.emplace_back(point);
}

void DigArea::SetIsActive(bool value) {
    if (cardGlow) cardGlow->SetActive(value);
    isActive = value;
}

void DigArea::SetupFillBar() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->fillBar) return;
    fillBar = ui->fillBar;
    fillBar->SetupFillBar(1.0f);
    OnDeformValueChanged.Add(fillBar.get(), &FillBar::UpdateFillBar);
}

void DigArea::RealeseFillBar() {
    if (OnDeformValueChanged.empty() || !fillBar) return;
    OnDeformValueChanged.Remove(fillBar.get(), &FillBar::UpdateFillBar);
}

int DigArea::CountHits() const {
    int hits = 0;
    for (const auto& point : raycastPoints)
        if (point && eng::Physics::Raycast(point->position(), eng::Vector3::down(), lenght, layermask)) ++hits;
    return hits;
}

void DigArea::Update() {
    // Probing every fourth frame keeps the 13 rays cheap; the bar only needs changes.
    if (!isActive || (eng::Time::frameCount() & 3) != 0) return;
    int hits = CountHits();
    int n = probeCount();
    // With no probes the flag stays set, so the start count is taken at the first evaluation that
    // has some.
    if (groundIsStart && n > 0) {
        groundIsStart = false;
        lastValue = static_cast<float>(hits);
        return;
    }
    // With 13 probes, 6 hits give (1 - 6/13) * 1.3 = 0.7, 3 hits give 1, and no hits give 1.3,
    // above the bar's full value.
    if (n > 0 && static_cast<float>(hits) != lastValue)
        OnDeformValueChanged.Raise((1.0f - static_cast<float>(hits) / static_cast<float>(n)) * kProgressScale);
    lastValue = static_cast<float>(hits);
}

ENG_COMPONENT(DigArea) {
    field("lenght", &DigArea::lenght);
    field("layermask", &DigArea::layermask);
    field("isActive", &DigArea::isActive);
}
