/*
 * Pulls ground towards a low level frame by frame. While canDig is set, Update runs GroundRay,
 * which casts down onto the terrain, moves a marker to the hit and, within reach, has
 * TerrainDeform blend a block of heights towards kLowLevel by the brush's alpha. The area then
 * grows and BrushScaling rebuilds the brush for the next frame. Setup must run first, since it
 * supplies the terrain data, layer mask, brush and marker these steps share.
 */
#include "game/terrain/SingleDeformer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureScale.h"
#include "game/terrain/BrushPlacement.h"
#include "game/terrain/DeformableTerrain.h"

ENG_COMPONENT(SingleDeformer) { field("maxArea", &SingleDeformer::maxArea); }

namespace {
// The ray starts this far above the point so a point lying on the ground still finds it.
const eng::Vector3 kRayLift{0, 20, 0};
const eng::Vector3 kMarkerLift{0, 1, 0};
// How many tenths of the image the brush widens by per second of work.
constexpr float kGrowthPerSecond = 3.0f;
constexpr float kLevelRate = 0.2f;
}  // namespace

void SingleDeformer::Setup(eng::Terrain* terrain_, std::shared_ptr<eng::Texture2D> deformTexture_, float strength_,
                           float area_, float digStartLength_) {
    terrain = terrain_;
    deformTexture = std::move(deformTexture_);
    strength = strength_;
    area = area_;
    digStartLength = digStartLength_;
    tData = DeformableTerrain::DataOf(terrain_);
    _layermask = eng::Layers::GetMask({"Terrain"});
    // Needed before BrushScaling, which caps the brush at these sizes.
    if (tData) xRes = yRes = tData->heightmapResolution();
    BrushScaling();
    buildTarget = eng::GameObject::Create("BuildTarget")->transform();
}

// Scales the crater image to `area` tenths of its size: a 64-pixel side at area 2.9 becomes 64 * 2
// / 10 = 12, as fractions are dropped. A result under one pixel leaves no brush, and TerrainDeform
// then changes no heights.
void SingleDeformer::BrushScaling() {
    newTex.reset();
    craterData.clear();
    if (!deformTexture) return;
    int whole = static_cast<int>(area);
    int w = deformTexture->width() * whole / 10;
    int h = deformTexture->height() * whole / 10;
    if (w < 1 || h < 1) return;
    // A brush wider than the field could not be placed inside it; keep the widest that fits.
    if (tData) {
        w = std::min(w, xRes);
        h = std::min(h, yRes);
    }
    newTex = deformTexture->Copy();
    eng::TextureScale::Point(*newTex, w, h);
    newTex->Apply();
    craterData = newTex->GetPixels();
}

void SingleDeformer::Update() {
    raycastDir = eng::Vector3::down();
    if (canDig) GroundRay();
}

void SingleDeformer::GroundRay() {
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(raycastPoint + kRayLift, raycastDir, hit, eng::Physics::kInfinity, _layermask)) {
        onRay1Terrain = false;
        return;
    }
    if (eng::Transform* marker = buildTarget.get()) marker->SetPosition(hit.point + kMarkerLift);
    // The distance includes the 20 units of lift, so a reach of 100 covers ground down to 80 below
    // the point.
    if (hit.distance > digStartLength) return;
    if (!onRay1Terrain) {
        onRay1Terrain = true;
        FirstContact(buildTarget.get());
    }
    TerrainDeform(buildTarget.get(), false);
    area = std::min(area + eng::Time::deltaTime() * kGrowthPerSecond, static_cast<float>(maxArea));
    BrushScaling();
}

void SingleDeformer::FirstContact(eng::Transform* marker) {
    if (marker && terrain) buildTargPos = MarkerOnTerrain(*marker, *terrain);
}

void SingleDeformer::TerrainDeform(eng::Transform* marker, bool isDig) {
    if (marker && terrain) buildTargPos = MarkerOnTerrain(*marker, *terrain);
    strengthSave = isDig ? strength : -strength;
    if (!newTex || !tData || craterData.empty()) return;

    const int w = newTex->width();
    BrushBlock block = BrushBlock::Read(*tData, buildTargPos, xRes, yRes, w, newTex->height());
    float rate = strength * eng::Time::deltaTime() * kLevelRate;
    for (size_t k = 0; k < block.heights.values.size(); ++k) {
        // At alpha 1, strength 1 and a 0.02 s frame t is 0.004, so a height of 0.525 drops to
        // 0.523. The clamp keeps a long frame from overshooting the low level.
        float t = std::clamp(craterData[k].a * rate, 0.0f, 1.0f);
        block.heights.values[k] += (kLowLevel - block.heights.values[k]) * t;
    }
    block.Write(*tData);
}
