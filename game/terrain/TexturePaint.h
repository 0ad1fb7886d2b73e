#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/physics/AlphaBlock.h"
#include "engine/physics/HeightBlock.h"
#include "engine/physics/TerrainLayer.h"
#include "engine/render/FilterMode.h"

namespace eng {
class Terrain;
class TerrainData;
class Texture2D;
}  // namespace eng

/// The terrain painter: a square brush made from a grey image, applied with
/// its corner at a height-field sample of the terrain on "DeformableTerrain".
/// It always colours the ground by raising the weight of one ground layer and
/// can also raise or lower the heights. The digging brush calls it on every
/// stamp, which is what colours dug ground.
class TexturePaint : public eng::Behaviour {
    ENG_REFLECTED(TexturePaint);

public:
    /// The height effect applied besides painting.
    enum class EffectType { raise = 0, lower = 1, flatten = 2, smooth = 3, paint = 4 };

    /// Set on creation to the terrain on "DeformableTerrain".
    eng::Ref<eng::Terrain> targetTerrain;
    /// Grey brush images.
    std::vector<std::shared_ptr<eng::Texture2D>> brushIMG;
    /// Content names of brush images, loaded on creation when brushIMG is empty.
    std::vector<std::string> brushIMGPaths;
    /// Index into brushIMG.
    int brushSelection = 0;
    /// Brush side in samples.
    int areaOfEffectSize = 100;
    float strength = 0.0f;
    EffectType effectType = EffectType::raise;
    /// Ground layers SetLayers gives a terrain.
    std::vector<eng::TerrainLayer> paints;
    /// Index of the ground layer to paint.
    int paint = 0;

    void Awake() override;

    /// Applies the brush with its corner at sample (x, z): the height effect
    /// (once SetEditValues ran) and the painting of layer `paint`.
    void ModifyTerrain(int x, int z);
    /// Caches the painter's terrain data, its whole height field and its resolution.
    /// The painter always works on its own terrain; the argument is what editor controls pass.
    void SetEditValues(eng::Terrain* terrain);
    /// Grows or shrinks the brush; the result stays within [1, 50].
    void SetBrushSize(int delta);
    /// Changes the strength; the result stays within [0.01, 1].
    void SetBrushStrength(float delta);
    /// Picks a brush image and builds the brush again.
    void SetBrush(int num);
    void SetPaint(int num);
    /// Gives the terrain data the painter's ground layers.
    void SetLayers(eng::TerrainData& terrainData);
    void Setup(eng::Terrain* terrain);

    eng::Terrain* GetCurrentTerrain() const;
    std::shared_ptr<eng::TerrainData> GetCurrentTerrainData() const;
    /// Size of the terrain in metres; zero without a terrain.
    eng::Vector3 GetTerrainSize() const;
    /// The whole height field; empty without a terrain.
    eng::HeightBlock GetCurrentTerrainHeightMap() const;
    /// Height-field resolution; 0 without a terrain.
    int GetCurrentTerrainWidth() const;
    int GetCurrentTerrainHeight() const;

    /// A size × size brush of grey values ÷ 255 from `image`, indexed [column][row].
    static std::vector<std::vector<float>> GenerateBrush(const eng::Texture2D* image, int size);
    /// The image drawn over a width × height image with `filter`, mip levels included.
    static std::shared_ptr<eng::Texture2D> ResizeBrush(const eng::Texture2D& image, int width, int height, eng::FilterMode filter);

    /// The current brush, indexed [a][b] as GenerateBrush builds it.
    const std::vector<std::vector<float>>& currentBrush() const { return brush; }
    /// The last weight block painted.
    const eng::AlphaBlock& lastSplat() const { return splat; }
    /// The last height block changed.
    const eng::HeightBlock& lastHeights() const { return heights; }

private:
    void RebuildBrush();
    float BrushAt(int a, int b) const;
    void ApplyHeightEffect(int startX, int startZ, int xOff, int zOff);
    void Paint(eng::TerrainData& data, int startX, int startZ, int xOff, int zOff);

    eng::HeightBlock terrainHeightMap;
    int terrainHeightMapWidth = 0;
    int terrainHeightMapHeight = 0;
    eng::HeightBlock heights;
    std::shared_ptr<eng::TerrainData> targetTerrainData;
    std::vector<std::vector<float>> brush;
    eng::AlphaBlock splat;
    bool reportedBadLayer = false;
};
