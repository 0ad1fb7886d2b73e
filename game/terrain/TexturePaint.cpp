/*
 * Stamps a square brush onto the terrain. Awake loads the images, builds the brush and finds the
 * terrain; ModifyTerrain then shifts the stamp inside the near borders, changes heights through
 * ApplyHeightEffect unless the effect is paint, and lets Paint raise one layer's weight. Painting
 * fetches the terrain data on every stamp, but height changes use the data and sizes cached by
 * SetEditValues. Changing the size or image through the setters rebuilds the brush, while strength
 * is multiplied in at stamp time.
 */
#include "game/terrain/TexturePaint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/render/Texture2D.h"
#include "game/terrain/DeformableTerrain.h"

ENG_ENUM(TexturePaint::EffectType) {
    value("raise", TexturePaint::EffectType::raise);
    value("lower", TexturePaint::EffectType::lower);
    value("flatten", TexturePaint::EffectType::flatten);
    value("smooth", TexturePaint::EffectType::smooth);
    value("paint", TexturePaint::EffectType::paint);
}

ENG_RECORD(eng::TerrainLayer) {
    field("name", &eng::TerrainLayer::name);
    field("color", &eng::TerrainLayer::color);
    field("texturePath", &eng::TerrainLayer::texturePath);
    field("tileSize", &eng::TerrainLayer::tileSize);
}

ENG_COMPONENT(TexturePaint) {
    // Scene data gives paths under this name; Awake turns them into the images.
    field("brushIMG", &TexturePaint::brushIMGPaths);
    field("brushSelection", &TexturePaint::brushSelection);
    field("areaOfEffectSize", &TexturePaint::areaOfEffectSize);
    field("strength", &TexturePaint::strength);
    field("effectType", &TexturePaint::effectType);
    field("paints", &TexturePaint::paints);
    field("paint", &TexturePaint::paint);
}

namespace {
constexpr int kMaxBrushSize = 50;
constexpr float kMinStrength = 0.01f;
constexpr float kMaxStrength = 1.0f;
// Brush values are at most 1/255, so painting needs this gain to show.
constexpr float kPaintGain = 2000.0f;
// Weights below this are invisible in the ground's colour.
constexpr float kNegligibleWeight = 1e-6f;
}  // namespace

void TexturePaint::Awake() {
    if (brushIMG.empty())
        for (const std::string& path : brushIMGPaths) brushIMG.push_back(eng::Texture2D::Load(path));
    // Runs after the images are loaded, since it picks one of them by index.
    RebuildBrush();
    targetTerrain = DeformableTerrain::Find();
}

// An index outside brushIMG, or an image that is null, yields an all-zero brush of the current
// size instead of failing.
void TexturePaint::RebuildBrush() {
    const eng::Texture2D* image = nullptr;
    if (brushSelection >= 0 && brushSelection < static_cast<int>(brushIMG.size())) image = brushIMG[static_cast<size_t>(brushSelection)].get();
    if (!image)
        eng::Log::Warning("TexturePaint on " + name() + ": no brush image at brushSelection " + std::to_string(brushSelection) + " of " +
                              std::to_string(brushIMG.size()) + "; painting with an empty brush",
                          this);
    brush = GenerateBrush(image, areaOfEffectSize);
}

std::shared_ptr<eng::Texture2D> TexturePaint::ResizeBrush(const eng::Texture2D& image, int width, int height, eng::FilterMode filter) {
    // Work on a copy so the filter and mip settings do not reach the caller's image.
    auto source = image.Copy();
    source->filterMode = filter;
    source->SetMipChain(true);
    source->Apply(true);
    auto result = source->Resampled(width, height, filter);
    result->SetMipChain(true);
    result->Apply(true);
    return result;
}

std::vector<std::vector<float>> TexturePaint::GenerateBrush(const eng::Texture2D* image, int size) {
    // A side of 0 or less still gives a 1 × 1 brush.
    size = std::max(size, 1);
    std::vector<std::vector<float>> result(static_cast<size_t>(size), std::vector<float>(static_cast<size_t>(size), 0.0f));
    if (!image) return result;
    auto resized = ResizeBrush(*image, size, size, eng::FilterMode::Trilinear);
    for (int a = 0; a < size; ++a)
        for (int b = 0; b < size; ++b) {
            eng::Color c = resized->GetPixel(a, b);
            // The weights add up to 1, so white gives grey 1 and a brush value of 1/255, about
            // 0.0039.
            float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            result[static_cast<size_t>(a)][static_cast<size_t>(b)] = grey / 255.0f;
        }
    return result;
}

// Reads 0 outside the brush. areaOfEffectSize is public and can be changed without a rebuild, so a
// stamp may ask for cells the built brush lacks.
float TexturePaint::BrushAt(int a, int b) const {
    if (a < 0 || b < 0 || a >= static_cast<int>(brush.size())) return 0.0f;
    const auto& column = brush[static_cast<size_t>(a)];
    return b < static_cast<int>(column.size()) ? column[static_cast<size_t>(b)] : 0.0f;
}

void TexturePaint::ModifyTerrain(int x, int z) {
    // The part of the brush below sample 0 is dropped; the block starts at 0
    // and the brush is read from the first cell that lands inside.
    int xOff = std::min(x, 0);
    int zOff = std::min(z, 0);
    // For x = -3 and a side of 10, xOff is -3 and startX is 0: the stamp covers 7 columns and
    // reads the brush from index 3 on.
    int startX = x - xOff;
    int startZ = z - zOff;
    if (effectType != EffectType::paint) ApplyHeightEffect(startX, startZ, xOff, zOff);
    eng::Terrain* t = targetTerrain.get();
    std::shared_ptr<eng::TerrainData> data = DeformableTerrain::DataOf(t);
    if (!data) return;
    Paint(*data, startX, startZ, xOff, zOff);
    t->Flush();
}

void TexturePaint::ApplyHeightEffect(int startX, int startZ, int xOff, int zOff) {
    if (!targetTerrainData) return;
    int size = areaOfEffectSize;
    // Clipped at the far border of the cached field; a brush hanging over both
    // borders is clipped at both.
    int columns = std::min(size + xOff, terrainHeightMapWidth - startX);
    int rows = std::min(size + zOff, terrainHeightMapHeight - startZ);
    // Zero or less means the stamp lies wholly outside the field: x = -12 with a side of 10 gives
    // -2 columns.
    if (columns <= 0 || rows <= 0) return;
    heights = targetTerrainData->GetHeights(startX, startZ, columns, rows);
    if (effectType != EffectType::raise && effectType != EffectType::lower) return;
    float sign = effectType == EffectType::raise ? 1.0f : -1.0f;
    // At strength 0.5 a full brush value of 1/255 moves a height by about 0.002 per stamp.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) heights.At(i, j) += sign * BrushAt(i - zOff, j - xOff) * strength;
    targetTerrainData->SetHeights(startX, startZ, heights);
}

// Adds to the chosen layer, then rescales each cell so its weights sum to about 1. The other
// layers fade through that rescaling; nothing is subtracted from them.
void TexturePaint::Paint(eng::TerrainData& data, int startX, int startZ, int xOff, int zOff) {
    int layers = data.alphamapLayers();
    if (layers == 0) return;
    if (paint < 0 || paint >= layers) {
        // Warns once rather than on every stamp; SetPaint arms the warning again.
        if (!reportedBadLayer)
            eng::Log::Warning("TexturePaint on " + name() + ": paint layer " + std::to_string(paint) + " does not exist (the terrain has " +
                                  std::to_string(layers) + "); nothing is painted",
                              this);
        reportedBadLayer = true;
        return;
    }
    int size = areaOfEffectSize;
    // Clipped against the weight map's own resolution, which need not equal the height field's.
    int columns = std::min(size + xOff, data.alphamapResolution() - startX);
    int rows = std::min(size + zOff, data.alphamapResolution() - startZ);
    if (columns <= 0 || rows <= 0) return;
    splat = data.GetAlphamaps(startX, startZ, columns, rows);
    float gain = strength * kPaintGain;
    for (int i = 0; i < rows; ++i) {
        // The weights of one cell lie side by side, so a step of `layers` reaches the next cell in
        // the row.
        float* cell = &splat.At(i, 0, 0);
        for (int j = 0; j < columns; ++j, cell += layers) {
            // Strength 0.5 gives a gain of 1000, so a full brush value adds about 3.92. Weights 1
            // and 0 with the second layer painted become 1 / 4.92 = 0.20 and 0.80.
            cell[paint] += BrushAt(i - zOff, j - xOff) * gain;
            float sum = 0.0f;
            for (int l = 0; l < layers; ++l) sum += cell[l];
            if (sum <= 0.0f) continue;  // an all-zero cell under a zero brush stays as it is
            float scale = 1.0f / sum;
            for (int l = 0; l < layers; ++l) {
                // Ground painted over and over fades the other layers towards zero;
                // left alone they sink into denormal floats, which cost many
                // times the arithmetic of a normal float on every later stamp.
                float w = cell[l] * scale;
                cell[l] = w < kNegligibleWeight ? 0.0f : w;
            }
        }
    }
    data.SetAlphamaps(startX, startZ, splat);
}

void TexturePaint::SetEditValues(eng::Terrain*) {
    targetTerrainData = GetCurrentTerrainData();
    terrainHeightMap = GetCurrentTerrainHeightMap();
    terrainHeightMapWidth = GetCurrentTerrainWidth();
    terrainHeightMapHeight = GetCurrentTerrainHeight();
}

// The field's default of 100 is above the cap, so a first call with -10 gives 50, not 90.
void TexturePaint::SetBrushSize(int delta) {
    areaOfEffectSize += delta;
    if (areaOfEffectSize > kMaxBrushSize) areaOfEffectSize = kMaxBrushSize;
    else if (areaOfEffectSize <= 0) areaOfEffectSize = 1;
    RebuildBrush();
}

void TexturePaint::SetBrushStrength(float delta) {
    strength = std::clamp(strength + delta, kMinStrength, kMaxStrength);
}

void TexturePaint::SetBrush(int num) {
    brushSelection = num;
    RebuildBrush();
}

void TexturePaint::SetPaint(int num) {
    paint = num;
    reportedBadLayer = false;
}

void TexturePaint::SetLayers(eng::TerrainData& terrainData) { terrainData.SetTerrainLayers(paints); }

// Replaces the terrain found by Awake. Height effects keep using the earlier terrain's cached data
// until SetEditValues runs again.
void TexturePaint::Setup(eng::Terrain* terrain) { targetTerrain = terrain; }

eng::Terrain* TexturePaint::GetCurrentTerrain() const { return targetTerrain.get(); }

std::shared_ptr<eng::TerrainData> TexturePaint::GetCurrentTerrainData() const { return DeformableTerrain::DataOf(targetTerrain.get()); }

eng::Vector3 TexturePaint::GetTerrainSize() const {
    auto data = GetCurrentTerrainData();
    return data ? data->size() : eng::Vector3::zero();
}

eng::HeightBlock TexturePaint::GetCurrentTerrainHeightMap() const {
    auto data = GetCurrentTerrainData();
    if (!data) return {};
    int r = data->heightmapResolution();
    return data->GetHeights(0, 0, r, r);
}

int TexturePaint::GetCurrentTerrainWidth() const {
    auto data = GetCurrentTerrainData();
    return data ? data->heightmapResolution() : 0;
}

// The height field is square, so both sides are the one resolution.
int TexturePaint::GetCurrentTerrainHeight() const { return GetCurrentTerrainWidth(); }
