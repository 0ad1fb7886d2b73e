/*
 * Raises a concrete surface from a start height to an end height while there is work time left,
 * and shows the height gained on the shared bar. Each StartConcrate call adds work time, and
 * Update drains it and moves the surface through Rise. Start finds the parts and measures the
 * travel, which Setup needs for scaling the bar. Setup also turns the surface's collider off for
 * the work, and Realese turns it on again.
 */
#include "game/sites/ConcrateAreaManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fluid/FluidCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "game/core/ExtensionMethods.h"
#include "game/terrain/DeformableTerrain.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

ENG_COMPONENT(ConcrateAreaManager) {
    field("concrateStartTransform", &ConcrateAreaManager::concrateStartTransform);
    field("concrateEndTransform", &ConcrateAreaManager::concrateEndTransform);
    field("speed", &ConcrateAreaManager::speed);
    field("isActive", &ConcrateAreaManager::isActive);
    field("workTimeAddAmount", &ConcrateAreaManager::workTimeAddAmount);
    field("workTimeRemoveMultiplier", &ConcrateAreaManager::workTimeRemoveMultiplier);
}

eng::Transform* ConcrateAreaManager::surface() const { return concrate.get(); }
eng::Collider* ConcrateAreaManager::surfaceCollider() const { return concrateCollider.get(); }

void ConcrateAreaManager::Start() {
    // The surface is found by name below this object; if that name changes, Rise has nothing to
    // move.
    concrate = ExtensionMethods::FindBelow(transform(), "ConcratePivot");
    if (concrate && concrateStartTransform) concrate->SetPosition(concrateStartTransform->position());
    if (eng::Transform* teku = ExtensionMethods::FindBelow(transform(), "DeformableTerrainTeku")) fluidTerrainCollider = teku->gameObject();
    if (auto* ui = Corvane::Games::Managers::UIManager::Instance()) fillBar = ui->fillBar.get();
    if (concrateStartTransform && concrateEndTransform)
        distance = std::fabs(concrateStartTransform->position().y - concrateEndTransform->position().y);
    if (concrate) concrateCollider = concrate->gameObject()->GetComponentInChildren<eng::Collider>(true);
    if (concrateCollider) concrateCollider->SetEnabled(true);
}

void ConcrateAreaManager::Setup() {
    if (eng::GameObject* teku = fluidTerrainCollider.get()) {
        auto* fluid = teku->GetComponent<eng::FluidCollider>();
        // An existing FluidCollider is reused, and a source already set is kept, so running Setup
        // again does not add a second component.
        if (!fluid) fluid = teku->AddComponent<eng::FluidCollider>();
        // The piece stands for the diggable ground: with no collider of its own
        // the fluid meets the real, dug height field.
        if (!teku->GetComponent<eng::Collider>() && !fluid->source)
            if (eng::Terrain* ground = DeformableTerrain::Find())
                fluid->source = ground->gameObject()->GetComponent<eng::TerrainCollider>();
    }
    // The bar's maximum is the full travel in world units, the same unit Rise reports in.
    if (fillBar) fillBar->SetupFillBar(distance);
    if (concrateCollider) concrateCollider->SetEnabled(false);
}

void ConcrateAreaManager::Realese() {
    if (concrateCollider) concrateCollider->SetEnabled(true);
}

void ConcrateAreaManager::StartConcrate() {
    isRuning = true;
    // Calls add up, so several in quick succession extend the rise. With an amount of 0.2 and a
    // remove multiplier of 1, one call from zero lasts about 0.2 s.
    workTime += workTimeAddAmount;
}

void ConcrateAreaManager::PauseConcrate() {}

void ConcrateAreaManager::OnComplateConcrate() { eng::Log::Info("ConcarteON"); }

void ConcrateAreaManager::Update() {
    // Work time does not drain while the area is inactive, so time added then is still there when
    // it becomes active.
    if (!isRuning || !isActive) return;
    Rise(eng::Time::deltaTime());
}

void ConcrateAreaManager::Rise(float dt) {
    workTime -= dt * workTimeRemoveMultiplier;
    // The floor limits how far an idle area falls behind. From -1, with an amount of 0.5 and
    // ignoring drain, the first two calls reach only 0 and the third starts the rise.
    if (workTime <= -1.0f) {
        workTime = -1.0f;
        return;
    }
    if (workTime <= 0.0f || !concrate || !concrateStartTransform || !concrateEndTransform) return;
    eng::Vector3 p = concrate->position();
    // The clamp stops the surface exactly at the end height whatever the frame length. It needs
    // the start marker no higher than the end marker, since std::clamp requires ordered bounds.
    p.y = std::clamp(p.y + dt * speed, concrateStartTransform->position().y, concrateEndTransform->position().y);
    concrate->SetPosition(p);
    // The value is the travel minus what remains. From 1 to 3 the distance is 2, and at height 2.5
    // the bar gets 2 - 0.5 = 1.5.
    if (fillBar) fillBar->UpdateFillBar(distance - std::fabs(p.y - concrateEndTransform->position().y));
}
