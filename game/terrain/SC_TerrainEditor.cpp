/*
 * Adds a scaled copy of the crater image's alpha to a block of heights. Start fetches the terrain
 * data and resolution, then BrushScaling caches the brush pixels, which TerrainDeform applies at
 * the marker on each call. A later change of image or area takes effect only when BrushScaling
 * runs again. If no usable brush can be built, the cache stays empty and stamping changes neither
 * heights nor paint.
 */
#include "game/terrain/SC_TerrainEditor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureScale.h"
#include "game/terrain/BrushPlacement.h"
#include "game/terrain/DeformableTerrain.h"
#include "game/terrain/TexturePaint.h"

ENG_ENUM(SC_TerrainEditor::DeformMode) {
    value("RaiseLower", SC_TerrainEditor::DeformMode::RaiseLower);
    value("Flatten", SC_TerrainEditor::DeformMode::Flatten);
    value("Smooth", SC_TerrainEditor::DeformMode::Smooth);
}

ENG_COMPONENT(SC_TerrainEditor) {
    field("deformMode", &SC_TerrainEditor::deformMode);
    field("deformTexture", &SC_TerrainEditor::deformTexturePath);
    field("strength", &SC_TerrainEditor::strength);
    field("area", &SC_TerrainEditor::area);
}

namespace {
// One stamp of full alpha and strength 1 moves a sample by this share of the height range.
constexpr float kDepthDivisor = -15000.0f;
}  // namespace

void SC_TerrainEditor::Start() {
    terrain = DeformableTerrain::Find();
    painter = GetComponent<TexturePaint>();
    tData = DeformableTerrain::DataOf(terrain.get());
    if (!deformTexture && !deformTexturePath.empty()) deformTexture = eng::Texture2D::Load(deformTexturePath);
    if (tData) {
        xRes = tData->heightmapResolution();
        yRes = tData->heightmapResolution();
    }
    // Comes last because it needs the loaded image and tests the brush against xRes and yRes.
    BrushScaling();
}

void SC_TerrainEditor::BrushScaling() {
    // Cleared first, so that each early return below leaves an empty brush instead of the previous
    // one.
    newTex.reset();
    craterData.clear();
    if (!deformTexture) {
        eng::Log::Warning("SC_TerrainEditor on " + name() + ": no crater image (deformTexture); the brush digs nothing", this);
        return;
    }
    int whole = static_cast<int>(area);  // trunc toward zero: 2.9 acts as 2
    // Multiplying before dividing keeps more of the size: 64 pixels at area 3 give 192 / 10 = 19,
    // while 64 / 10 * 3 would give 18.
    int w = deformTexture->width() * whole / 10;
    int h = deformTexture->height() * whole / 10;
    // An 8-pixel side at area 1 ends here, as 8 / 10 is 0; so does any area below 1.
    if (w < 1 || h < 1) {
        eng::Log::Warning("SC_TerrainEditor on " + name() + ": area " + std::to_string(area) + " gives a " + std::to_string(w) +
                              "x" + std::to_string(h) + " brush from a " + std::to_string(deformTexture->width()) + "x" +
                              std::to_string(deformTexture->height()) + " crater image; the brush digs nothing",
                          this);
        return;
    }
    // Skipped without terrain data, when both resolutions are still 0 and no brush would fit.
    if (tData && !BrushPlacement::Fits(xRes, yRes, w, h)) {
        eng::Log::Warning("SC_TerrainEditor on " + name() + ": a " + std::to_string(w) + "x" + std::to_string(h) +
                              " brush does not fit the " + std::to_string(xRes) + "x" + std::to_string(yRes) +
                              " height field; the brush digs nothing",
                          this);
        return;
    }
    // Scaling works in place, so a copy keeps the source image at full size for the next call.
    newTex = deformTexture->Copy();
    eng::TextureScale::Point(*newTex, w, h);
    newTex->Apply();
    craterData = newTex->GetPixels();
}

void SC_TerrainEditor::FirstContact(eng::Transform* buildTarget) {
    if (buildTarget && terrain) buildTargPos = MarkerOnTerrain(*buildTarget, *terrain);
}

void SC_TerrainEditor::TerrainDeform(eng::Transform* buildTarget, bool isDig) {
    // Without a marker or terrain the last known position stays in use.
    if (buildTarget && terrain) buildTargPos = MarkerOnTerrain(*buildTarget, *terrain);
    strengthSave = isDig ? strength : -strength;
    if (!newTex || !tData || craterData.empty()) return;

    int w = newTex->width();
    int h = newTex->height();
    BrushBlock block = BrushBlock::Read(*tData, buildTargPos, xRes, yRes, w, h);
    // The painter runs between read and write, so a height change it makes
    // inside the block is overwritten by the crater below.
    if (TexturePaint* p = painter.get()) p->ModifyTerrain(block.corner.x, block.corner.z);
    if (deformMode == DeformMode::RaiseLower) ApplyCrater(block.heights.values, w, h);
    block.Write(*tData);
}

void SC_TerrainEditor::ApplyCrater(std::vector<float>& heights, int width, int height) const {
    // Digging at strength 3 gives 3 / -15000 = -0.0002, so alpha 0.5 lowers a sample by 0.0001;
    // raising flips the sign.
    float scale = strengthSave / kDepthDivisor;
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) {
            // One row-by-row index serves both arrays because the block was read at the brush's
            // own size.
            size_t k = static_cast<size_t>(i * width + j);
            heights[k] += craterData[k].a * scale;
        }
}
