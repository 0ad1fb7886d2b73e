/*
 * Counts how many lumps have been carried out of a pit and reports that to the shared progress
 * bar. Before stock-taking, the trigger collects whatever lies inside; TakeStock then fixes the
 * capacity and the list of counted lumps, and Update compares that list with each lump's isInArea
 * flag. SetupFillBar has to come before the delayed stock-taking, because TakeStock scales the bar
 * through the reference stored there. Trigger events keep collactedObjects current, but progress
 * is read from savedRocks and the flags.
 */
#include "game/sites/CollectArea.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/core/Helper.h"
#include "game/tools/CollactableRock.h"
#include "game/tools/HandDefault.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

using Corvane::Games::Managers::UIManager;

namespace {
constexpr float kStockTakingDelay = 1.0f;
// The bar is full once nine lumps in ten have been taken out.
constexpr float kShareToTake = 0.9f;
constexpr int kMeasureEveryNthFrame = 5;
}  // namespace

void CollectArea::Start() {
    worldCanvas = GetComponentInChildren<eng::Canvas>(true);
    if (auto* glow = GetComponentInChildren<eng::ParticleSystem>(true)) cardGlow = glow->gameObject();
    // The canvas and the glow start hidden; the glow appears through SetIsActive or when stock is
    // taken.
    if (worldCanvas) worldCanvas->gameObject()->SetActive(false);
    if (cardGlow) cardGlow->SetActive(false);
    collactedObjects.clear();
}

void CollectArea::SetIsActive(bool value) {
    if (cardGlow) cardGlow->SetActive(value);
    isActive = value;
}

bool CollectArea::Holds(const eng::GameObject* go) const {
    return std::any_of(collactedObjects.begin(), collactedObjects.end(), [go](const auto& o) { return o.get() == go; });
}

bool CollectArea::Saved(const CollactableRock* rock) const {
    return std::any_of(savedRocks.begin(), savedRocks.end(), [rock](const auto& r) { return r.get() == rock; });
}

void CollectArea::OnTriggerEnter(eng::Collider* other) {
    if (!other || other->gameObject()->layer() != kLumpLayer) return;
    eng::GameObject* go = other->gameObject();
    if (!isSetup) {
        // An object can enter more than once, and a duplicate would raise the capacity taken
        // later.
        if (!Holds(go)) collactedObjects.emplace_back(go);
        return;
    }
    // After stock-taking only the lumps counted then can come back.
    CollactableRock* rock = go->GetComponent<CollactableRock>();
    if (!rock || !Saved(rock) || Holds(go)) return;
    // Setting the flag again makes a lump that falls back stop counting as taken at the next
    // measurement.
    rock->isInArea = true;
    collactedObjects.emplace_back(go);
}

void CollectArea::OnTriggerExit(eng::Collider* other) {
    if (!other || other->gameObject()->layer() != kLumpLayer) return;
    eng::GameObject* go = other->gameObject();
    // The lump's flag stays: only the scoop clears it.
    std::erase_if(collactedObjects, [go](const auto& o) { return o.get() == go; });
}

void CollectArea::SetupFillBar(HandDefault* scoop) {
    scoopHand = scoop;
    UIManager* ui = UIManager::Instance();
    // Without a UIManager or a bar nothing is subscribed, and Update then has no listener to raise
    // the event for.
    fillBar = ui ? ui->fillBar.get() : nullptr;
    if (fillBar) OnDeformValueChanged.Add(fillBar.get(), &FillBar::UpdateFillBar);
}

// The delay lets trigger events gather the lumps before they are counted.
void CollectArea::CalculateArea() { StartSequence(Helper::InvokeAction([this] { TakeStock(); }, kStockTakingDelay)); }

void CollectArea::TakeStock() {
    // Lumps destroyed since they came in are not stock.
    std::erase_if(collactedObjects, [](const auto& o) { return !o; });
    capacity = static_cast<int>(collactedObjects.size());
    for (const auto& go : collactedObjects)
        if (auto* rock = go->GetComponent<CollactableRock>()) rock->isInArea = true;
    if (cardGlow) cardGlow->SetActive(true);
    // For 20 lumps the bar gets a maximum of 18, so it fills with two still in the pit.
    if (fillBar) fillBar->SetupFillBar(static_cast<float>(capacity) * kShareToTake);
    eng::Log::Info("Capacity " + std::to_string(capacity), this);
    savedRocks.clear();
    // An object without a CollactableRock yields an empty entry, which Update passes over.
    for (const auto& go : collactedObjects) savedRocks.emplace_back(go->GetComponent<CollactableRock>());
    // From here OnTriggerEnter admits only saved lumps and Update begins to measure, so the flag
    // is set after savedRocks is complete.
    isSetup = true;
}

void CollectArea::Update() {
    if (eng::Time::frameCount() % kMeasureEveryNthFrame != 0 || !isSetup) return;
    // Nothing is measured while the scoop hand is active, so the bar keeps its last value until
    // the hand is inactive again.
    if (!scoopHand || scoopHand->handIsActive) return;
    // The count is rebuilt from zero each time rather than adjusted, so the bar can go down as
    // well as up. With 20 saved lumps of which 5 have a cleared flag, it reports 5.
    int taken = 0;
    for (const auto& rock : savedRocks)
        if (rock && !rock->isInArea) ++taken;
    if (!OnDeformValueChanged.empty()) OnDeformValueChanged.Raise(static_cast<float>(taken));
}

void CollectArea::RealeseFillBar() {
    // This uses the stored bar reference to find the listener, so a bar that is already gone needs
    // no removal.
    if (OnDeformValueChanged.empty() || !fillBar) return;
    OnDeformValueChanged.Remove(fillBar.get(), &FillBar::UpdateFillBar);
}

ENG_COMPONENT(CollectArea) { field("isActive", &CollectArea::isActive); }
