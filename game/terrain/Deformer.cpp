/*
 * Turns one ray per frame into digging: the hit distance decides whether the tool touches the
 * ground, and a change of that state raises the start or stop event. Start has to run first,
 * because it makes the marker that Raycast moves and Deform hands to the brush editor. While
 * contact lasts, each frame places one stamp.
 */
#include "game/terrain/Deformer.h"

#include "engine/camera/ImpulseSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "game/feedback/HapticManager.h"
#include "game/terrain/SC_TerrainEditor.h"

ENG_ENUM(Deformer::RaycastDirection) {
    value("WorldDown", Deformer::RaycastDirection::WorldDown);
    value("HandForward", Deformer::RaycastDirection::HandForward);
}

ENG_COMPONENT(Deformer) {
    field("editOneTime", &Deformer::editOneTime);
    field("layermask", &Deformer::layermask);
    field("direcitonType", &Deformer::direcitonType);
    field("digStartLenght", &Deformer::digStartLenght);
    field("IsActive", &Deformer::IsActive);
}

namespace {
// The marker floats one metre above the hit; the light hangs 0.7 below it.
const eng::Vector3 kMarkerLift{0, 1, 0};
const eng::Vector3 kSpotLightOffset{0, -0.7f, 0};
const eng::Vector3 kShakeVelocity{0, -1, 0};
}  // namespace

// Fields are copied by hand, so a new designer-set field must be added here too, or copies fall
// back to its default.
Deformer::Deformer(const Deformer& o)
    : eng::Behaviour(o),
      editOneTime(o.editOneTime),
      layermask(o.layermask),
      direcitonType(o.direcitonType),
      digStartLenght(o.digStartLenght),
      IsActive(o.IsActive) {}

void Deformer::Start() {
    camShakeSource = eng::FindObjectOfType<eng::ImpulseSource>();
    terrainEditor = GetComponent<SC_TerrainEditor>();
    if (!camShakeSource && !editOneTime)
        eng::Log::Warning("Deformer on " + name() + ": no camera impulse source in the scene; digging will not shake the camera", this);
    // Made before the early return because raising mode also places its stamps by this marker.
    buildTarget = eng::GameObject::Create("BuildTarget")->transform();
    if (editOneTime) return;
    CreateSpotLight();
}

void Deformer::CreateSpotLight() {
    eng::GameObject* go = eng::GameObject::Create("SpotLight");
    go->transform()->SetParent(buildTarget.get(), false);
    go->transform()->SetLocalPosition(kSpotLightOffset);
    go->transform()->SetLocalRotation(eng::Quaternion::Euler(90, 0, 0));  // straight down
    auto* light = go->AddComponent<eng::Light>();
    light->type = eng::LightType::Spot;
    light->intensity = 3.0f;
    light->range = 10.0f;
    light->spotAngle = 140.0f;
}

void Deformer::Update() { Raycast(); }

void Deformer::Raycast() {
    raycastDir = direcitonType == RaycastDirection::HandForward ? transform()->forward() : eng::Vector3::down();
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(transform()->position(), raycastDir, hit, eng::Physics::kInfinity, layermask)) return;
    // Moved even when out of reach or inactive. The lift does not shift the stamp, since brush
    // placement uses only x and z; the light ends up 1 - 0.7 = 0.3 above the hit.
    if (eng::Transform* marker = buildTarget.get()) marker->SetPosition(hit.point + kMarkerLift);

    // With the default reach of 1.5, a hit at exactly 1.5 still counts as contact and one at 1.6
    // ends it.
    if (hit.distance > digStartLenght) {
        if (onRay1Terrain) OnDeformStop.Raise();
        onRay1Terrain = false;
        return;
    }
    if (!IsActive) return;
    if (!onRay1Terrain) {
        // The flag and the editor's contact position are set before the event, so listeners
        // already read the new state.
        onRay1Terrain = true;
        if (SC_TerrainEditor* editor = terrainEditor.get()) editor->FirstContact(buildTarget.get());
        OnDeformStart.Raise();
    }
    Deform();
}

void Deformer::Deform() {
    if (SC_TerrainEditor* editor = terrainEditor.get()) editor->TerrainDeform(buildTarget.get(), !editOneTime);
    OnDeform.Raise();
    if (!editOneTime) DoPlayCamShake();
    Corvane::Games::Managers::HapticManager::Haptic(Corvane::Games::HapticType::MediumImpact);
}

void Deformer::DoPlayCamShake() {
    if (eng::ImpulseSource* source = camShakeSource.get()) source->GenerateImpulse(kShakeVelocity);
}
