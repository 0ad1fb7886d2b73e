#pragma once
#include <memory>
#include <string>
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
class TexturePaint;

/// The crater brush of a digging tool. It scales the crater image once and
/// stamps it into the terrain's height field around a contact point: digging
/// lowers the ground, raising mode lifts it by the same amount. Between
/// reading and writing the block it lets the painter beside it colour the
/// ground at the same place. Lives beside the tool's Deformer.
class SC_TerrainEditor : public eng::Behaviour {
    ENG_REFLECTED(SC_TerrainEditor);

public:
    /// Only RaiseLower changes heights; the other modes leave the block as it was.
    enum class DeformMode { RaiseLower = 0, Flatten = 1, Smooth = 2 };

    /// The painter on the same object, looked up on the first frame.
    eng::Ref<TexturePaint> painter;
    DeformMode deformMode = DeformMode::RaiseLower;
    /// Replaced on the first frame by the terrain on "DeformableTerrain".
    eng::Ref<eng::Terrain> terrain;
    /// The crater image; its alpha channel is the crater's depth profile.
    std::shared_ptr<eng::Texture2D> deformTexture;
    /// Content name of the crater image, loaded on the first frame when deformTexture is unset.
    std::string deformTexturePath;
    /// Depth scale of one stamp: full alpha moves a sample by strength / 15000 of the height range.
    float strength = 1.0f;
    /// Brush size in tenths of the crater image's size; only the whole part counts.
    float area = 1.0f;

    void Start() override;

    /// Remembers where contact began; no other effect.
    void FirstContact(eng::Transform* buildTarget);
    /// One stamp of the brush around the marker, lowering the ground when `isDig`.
    void TerrainDeform(eng::Transform* buildTarget, bool isDig);
    /// Builds the scaled brush and its pixel cache from `deformTexture` and `area`.
    void BrushScaling();

    /// The marker's position relative to the terrain's corner at the last contact or stamp.
    eng::Vector3 buildTargPosition() const { return buildTargPos; }
    /// Signed strength of the last stamp: +strength digging, -strength raising.
    float lastStrength() const { return strengthSave; }
    /// The scaled crater image; null until BrushScaling succeeded.
    const std::shared_ptr<eng::Texture2D>& scaledBrush() const { return newTex; }
    /// Pixels of the scaled brush, row by row from the bottom.
    const std::vector<eng::Color>& brushPixels() const { return craterData; }
    int resolutionX() const { return xRes; }
    int resolutionY() const { return yRes; }

private:
    void ApplyCrater(std::vector<float>& heights, int width, int height) const;

    eng::Vector3 buildTargPos;
    std::shared_ptr<eng::Texture2D> newTex;
    float strengthSave = 0.0f;
    int xRes = 0;
    int yRes = 0;
    std::vector<eng::Color> craterData;
    std::shared_ptr<eng::TerrainData> tData;
};
