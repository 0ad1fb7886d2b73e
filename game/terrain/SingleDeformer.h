#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

namespace eng {
class Terrain;
class TerrainData;
class Texture2D;
class Transform;
}  // namespace eng

/// Levels the ground under a point: while allowed to work it finds the ground
/// below `raycastPoint` and pulls the heights around the contact towards a
/// fixed low level, with a brush that widens the longer it works. A fill hole
/// steers one; its manager sets it up.
class SingleDeformer : public eng::Behaviour {
    ENG_REFLECTED(SingleDeformer);

public:
    /// The normalised height the levelling pulls towards.
    static constexpr float kLowLevel = 0.025f;

    /// The point whose ground is levelled.
    eng::Vector3 raycastPoint;
    /// Upper limit of the brush's growth.
    int maxArea = 80;
    /// The deformer works only on frames where this is set.
    bool canDig = false;

    /// Prepares the deformer for one terrain and crater image.
    void Setup(eng::Terrain* terrain, std::shared_ptr<eng::Texture2D> deformTexture, float strength, float area,
               float digStartLength);
    void Update() override;
    /// Records where contact began; nothing else.
    void FirstContact(eng::Transform* buildTarget);
    /// One levelling step around the marker.
    void TerrainDeform(eng::Transform* buildTarget, bool isDig);
    /// Builds the scaled brush and its pixels from the crater image and `area`.
    void BrushScaling();

    float Area() const { return area; }
    bool InContact() const { return onRay1Terrain; }
    float Strength() const { return strength; }
    float DigStartLength() const { return digStartLength; }
    eng::Transform* BuildTarget() const { return buildTarget.get(); }
    const std::shared_ptr<eng::Texture2D>& ScaledBrush() const { return newTex; }

private:
    void GroundRay();

    eng::Vector3 raycastDir{0, -1, 0};
    eng::Ref<eng::Terrain> terrain;
    std::shared_ptr<eng::Texture2D> deformTexture;
    float strength = 1.0f;
    float area = 1.0f;
    eng::Vector3 buildTargPos;
    std::shared_ptr<eng::Texture2D> newTex;
    float strengthSave = 0.0f;
    int xRes = 0;
    int yRes = 0;
    std::vector<eng::Color> craterData;
    std::shared_ptr<eng::TerrainData> tData;
    eng::Ref<eng::Transform> buildTarget;
    float digStartLength = 0.0f;
    int _layermask = 0;
    bool onRay1Terrain = false;
};
