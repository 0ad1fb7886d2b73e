/*
 * Stores a terrain's heights and layer weights in flat arrays and keeps track of what changed in
 * them. Each setter checks its input, writes the samples, then records the touched region through
 * RecordHeights or RecordAlphas, which raise the versions, widen the dirty region and add to a
 * bounded history. ChangedSince reads that history back for consumers that remember a version.
 * Changes of resolution, size or layers also raise the layout version and record the whole field,
 * so the new dimensions must be in place before the region is taken.
 */
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

float Clamp01OrZero(float v) {
    // std::clamp would let NaN through, since its comparisons are all false; infinities do end up
    // at 0 or 1.
    if (!(v == v)) return 0.0f;  // NaN would poison the collider and every ray
    return std::clamp(v, 0.0f, 1.0f);
}

std::string RegionText(int x, int y, int w, int h) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ") size " + std::to_string(w) + " x " + std::to_string(h);
}

}  // namespace

TerrainData::TerrainData() {
    heights_.assign(static_cast<size_t>(resolution_ * resolution_), 0.0f);
    layers_.push_back(TerrainLayer{"Ground", Color(0.45f, 0.36f, 0.25f, 1.0f), "", {1, 1}});
    // Needs the layer added above, because the number of weights per cell comes from the layer
    // list.
    ResetAlphas();
}

bool TerrainData::IsValidHeightmapResolution(int resolution) {
    if (resolution < kMinHeightmapResolution || resolution > kMaxHeightmapResolution) return false;
    int n = resolution - 1;
    // A power of two has a single bit set: 65 gives 64 & 63 = 0 and passes, 66 gives 65 & 64 = 64
    // and fails.
    return (n & (n - 1)) == 0;
}

void TerrainData::SetHeightmapResolution(int resolution) {
    int fixed = resolution;
    if (!IsValidHeightmapResolution(resolution)) {
        // Each step doubles the cells and adds the closing sample: a request for 100 goes 33, 65,
        // 129 and stops there. Requests below the minimum stay at 33.
        fixed = kMinHeightmapResolution;
        while (fixed < resolution && fixed < kMaxHeightmapResolution) fixed = (fixed - 1) * 2 + 1;
        Log::Warning("TerrainData '" + name_ + "': heightmap resolution " + std::to_string(resolution) +
                     " is not 2^n + 1 between " + std::to_string(kMinHeightmapResolution) + " and " +
                     std::to_string(kMaxHeightmapResolution) + "; using " + std::to_string(fixed));
    }
    resolution_ = fixed;
    heights_.assign(static_cast<size_t>(resolution_ * resolution_), 0.0f);
    // The assignment above may have moved the array, so holders of the old pointer are told
    // through the layout version.
    ++layoutVersion_;
    RecordHeights(heightsRegion());
}

bool TerrainData::SetSize(Vector3 size) {
    if (!size.IsFinite() || size.x <= 0 || size.y <= 0 || size.z <= 0) {
        Log::Error("TerrainData '" + name_ + "': size (" + std::to_string(size.x) + ", " + std::to_string(size.y) + ", " +
                   std::to_string(size.z) + ") must be positive on every side; keeping (" + std::to_string(size_.x) + ", " +
                   std::to_string(size_.y) + ", " + std::to_string(size_.z) + ")");
        return false;
    }
    size_ = size;
    // The samples stay as they are, but their spacing and height in metres change, so shapes built
    // with the old scale are out of date.
    ++layoutVersion_;
    RecordHeights(heightsRegion());
    return true;
}

Vector3 TerrainData::heightmapScale() const {
    // The field has one cell fewer than samples per side: 33 samples over 32 metres lie 1 metre
    // apart.
    float cells = static_cast<float>(resolution_ - 1);
    return {size_.x / cells, size_.y, size_.z / cells};
}

HeightBlock TerrainData::GetHeights(int xBase, int yBase, int width, int height) const {
    if (width <= 0 || height <= 0) {
        Log::Error("TerrainData '" + name_ + "': GetHeights with an empty block " + RegionText(xBase, yBase, width, height));
        return {};
    }
    if (xBase < 0 || yBase < 0 || xBase + width > resolution_ || yBase + height > resolution_) {
        Log::Error("TerrainData '" + name_ + "': GetHeights block " + RegionText(xBase, yBase, width, height) +
                   " reaches outside the " + std::to_string(resolution_) + " x " + std::to_string(resolution_) +
                   " field; edge samples repeated");
    }
    // The block always has the requested size. With xBase = -1, its columns 0 and 1 both read
    // field column 0.
    HeightBlock block(width, height);
    for (int r = 0; r < height; ++r) {
        int row = std::clamp(yBase + r, 0, resolution_ - 1);
        for (int c = 0; c < width; ++c) {
            int column = std::clamp(xBase + c, 0, resolution_ - 1);
            block.At(r, c) = heights_[static_cast<size_t>(row * resolution_ + column)];
        }
    }
    return block;
}

void TerrainData::SetHeights(int xBase, int yBase, const HeightBlock& block) {
    // The value count is checked against the dimensions because the copy below indexes by them.
    if (block.empty() || block.values.size() != static_cast<size_t>(block.width * block.height)) {
        Log::Error("TerrainData '" + name_ + "': SetHeights with a block of " + std::to_string(block.width) + " x " +
                   std::to_string(block.height) + " holding " + std::to_string(block.values.size()) + " values; ignored");
        return;
    }
    TerrainRegion wanted{xBase, yBase, block.width, block.height};
    TerrainRegion inside = TerrainRegion::Intersect(wanted, heightsRegion());
    if (!(inside == wanted)) {
        Log::Error("TerrainData '" + name_ + "': SetHeights block " + RegionText(xBase, yBase, block.width, block.height) +
                   " reaches outside the " + std::to_string(resolution_) + " x " + std::to_string(resolution_) +
                   " field; the outside part is dropped");
        // Nothing was written, so no version is raised and consumers see no change.
        if (inside.empty()) return;
    }
    // Loops run in field coordinates, and subtracting the base finds the block cell: with xBase =
    // -2, field column 0 takes block column 2.
    for (int row = inside.y; row < inside.yMax(); ++row) {
        float* dst = &heights_[static_cast<size_t>(row * resolution_)];
        for (int column = inside.x; column < inside.xMax(); ++column)
            dst[column] = Clamp01OrZero(block.At(row - yBase, column - xBase));
    }
    // Only the part that was written is recorded, which keeps later updates small.
    RecordHeights(inside);
}

float TerrainData::GetNormalizedHeight(int x, int y) const {
    x = std::clamp(x, 0, resolution_ - 1);
    y = std::clamp(y, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(y * resolution_ + x)];
}

float TerrainData::GetHeight(int x, int y) const { return GetNormalizedHeight(x, y) * size_.y; }

float TerrainData::GetInterpolatedHeight(float nx, float nz) const {
    // NaN would survive the clamp, and casting it to int is undefined.
    if (!(nx == nx) || !(nz == nz)) return 0.0f;
    float cells = static_cast<float>(resolution_ - 1);
    float fx = std::clamp(nx, 0.0f, 1.0f) * cells;
    float fz = std::clamp(nz, 0.0f, 1.0f) * cells;
    // At nx = 1 on 33 samples fx is 32; holding x at 31 gives u = 1, so x + 1 is still a valid
    // sample.
    int x = std::min(static_cast<int>(fx), resolution_ - 2);
    int z = std::min(static_cast<int>(fz), resolution_ - 2);
    float u = fx - static_cast<float>(x), v = fz - static_cast<float>(z);
    // On the first triangle the height is built up from h00, on the second from h11. On the shared
    // diagonal, where u + v = 1, both formulas give u * h10 + v * h01, so there is no step between
    // them.
    float h00 = GetNormalizedHeight(x, z), h10 = GetNormalizedHeight(x + 1, z);
    float h01 = GetNormalizedHeight(x, z + 1), h11 = GetNormalizedHeight(x + 1, z + 1);
    // Each cell is split along the diagonal from (x + 1, z) to (x, z + 1), the
    // collider's default triangulation, so sampled heights match ray hits.
    float h = (u + v <= 1.0f) ? h00 + u * (h10 - h00) + v * (h01 - h00)
                              : h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
    return h * size_.y;
}

// Takes central differences one sample to each side. Ground that rises 1 metre per metre along x
// gives (-1, 1, 0) before normalising, leaning away from the climb.
Vector3 TerrainData::GetInterpolatedNormal(float nx, float nz) const {
    Vector3 scale = heightmapScale();
    float cells = static_cast<float>(resolution_ - 1);
    float step = 1.0f / cells;
    float hl = GetInterpolatedHeight(nx - step, nz), hr = GetInterpolatedHeight(nx + step, nz);
    float hd = GetInterpolatedHeight(nx, nz - step), hu = GetInterpolatedHeight(nx, nz + step);
    Vector3 n{(hl - hr) / (2 * scale.x), 1.0f, (hd - hu) / (2 * scale.z)};
    return n.normalized();
}

void TerrainData::SetAlphamapResolution(int resolution) {
    // Unlike the height field, cells need no 2^n + 1 count, so a bad value is refused rather than
    // rounded.
    if (resolution < 1 || resolution > kMaxHeightmapResolution) {
        Log::Error("TerrainData '" + name_ + "': alphamap resolution " + std::to_string(resolution) +
                   " is outside 1.." + std::to_string(kMaxHeightmapResolution) + "; keeping " + std::to_string(alphaResolution_));
        return;
    }
    alphaResolution_ = resolution;
    ++layoutVersion_;
    ResetAlphas();
}

void TerrainData::SetTerrainLayers(std::vector<TerrainLayer> layers) {
    if (layers.empty()) {
        Log::Error("TerrainData '" + name_ + "': a terrain needs at least one ground layer; keeping the old list");
        return;
    }
    // Both counts are read before layers_ is replaced, since alphamapLayers() reports its current
    // size.
    int oldCount = alphamapLayers(), newCount = static_cast<int>(layers.size());
    size_t cells = static_cast<size_t>(alphaResolution_ * alphaResolution_);
    std::vector<float> weights(cells * static_cast<size_t>(newCount), 0.0f);
    // Weights lie cell by cell, so a new layer count moves every cell. Going from 2 to 3 layers,
    // cell 5 moves from indices 10 and 11 to 15 and 16, and index 17 stays 0.
    for (size_t cell = 0; cell < cells; ++cell)
        for (int l = 0; l < std::min(oldCount, newCount); ++l)
            weights[cell * newCount + l] = alphas_[cell * oldCount + l];
    layers_ = std::move(layers);
    alphas_ = std::move(weights);
    ++layoutVersion_;
    RecordAlphas(alphamapsRegion());
}

void TerrainData::ResetAlphas() {
    size_t cells = static_cast<size_t>(alphaResolution_ * alphaResolution_);
    size_t count = static_cast<size_t>(alphamapLayers());
    alphas_.assign(cells * count, 0.0f);
    // The first weight of each cell is set to full and the others stay 0, so the ground shows the
    // first layer alone.
    for (size_t cell = 0; cell < cells && count > 0; ++cell) alphas_[cell * count] = 1.0f;
    RecordAlphas(alphamapsRegion());
}

AlphaBlock TerrainData::GetAlphamaps(int xBase, int yBase, int width, int height) const {
    if (width <= 0 || height <= 0) {
        Log::Error("TerrainData '" + name_ + "': GetAlphamaps with an empty block " + RegionText(xBase, yBase, width, height));
        return {};
    }
    if (xBase < 0 || yBase < 0 || xBase + width > alphaResolution_ || yBase + height > alphaResolution_) {
        Log::Error("TerrainData '" + name_ + "': GetAlphamaps block " + RegionText(xBase, yBase, width, height) +
                   " reaches outside the " + std::to_string(alphaResolution_) + " x " + std::to_string(alphaResolution_) +
                   " weight map; edge cells repeated");
    }
    int count = alphamapLayers();
    AlphaBlock block(width, height, count);
    for (int r = 0; r < height; ++r) {
        int row = std::clamp(yBase + r, 0, alphaResolution_ - 1);
        for (int c = 0; c < width; ++c) {
            int column = std::clamp(xBase + c, 0, alphaResolution_ - 1);
            const float* src = &alphas_[static_cast<size_t>((row * alphaResolution_ + column) * count)];
            // A cell's weights are copied in one run, which relies on the block storing its layers
            // side by side as this array does.
            std::copy(src, src + count, &block.At(r, c, 0));
        }
    }
    return block;
}

void TerrainData::SetAlphamaps(int xBase, int yBase, const AlphaBlock& block) {
    int count = alphamapLayers();
    // A different layer count would shift the weights of every following cell, so the whole block
    // is refused.
    if (block.empty() || block.layers != count || block.values.size() != static_cast<size_t>(block.width * block.height * block.layers)) {
        Log::Error("TerrainData '" + name_ + "': SetAlphamaps with a block of " + std::to_string(block.width) + " x " +
                   std::to_string(block.height) + " x " + std::to_string(block.layers) + " layers holding " +
                   std::to_string(block.values.size()) + " values, the terrain has " + std::to_string(count) + " layers; ignored");
        return;
    }
    TerrainRegion wanted{xBase, yBase, block.width, block.height};
    TerrainRegion inside = TerrainRegion::Intersect(wanted, alphamapsRegion());
    if (!(inside == wanted)) {
        Log::Error("TerrainData '" + name_ + "': SetAlphamaps block " + RegionText(xBase, yBase, block.width, block.height) +
                   " reaches outside the " + std::to_string(alphaResolution_) + " x " + std::to_string(alphaResolution_) +
                   " weight map; the outside part is dropped");
        if (inside.empty()) return;
    }
    for (int row = inside.y; row < inside.yMax(); ++row)
        for (int column = inside.x; column < inside.xMax(); ++column) {
            float* dst = &alphas_[static_cast<size_t>((row * alphaResolution_ + column) * count)];
            // Weights are clamped one by one and not normalised, so their sum is up to the caller.
            for (int l = 0; l < count; ++l) dst[l] = Clamp01OrZero(block.At(row - yBase, column - xBase, l));
        }
    RecordAlphas(inside);
}

// Versions and history are left alone, so consumers that use the ChangedSince methods aren't
// affected by the one that clears.
void TerrainData::ClearDirtyRegions() {
    dirtyHeights_ = {};
    dirtyAlphas_ = {};
}

void TerrainData::RecordHeights(const TerrainRegion& region) {
    ++changeCount_;
    // Raised before the entry is stored, so an entry carries the version a reader sees once the
    // edit is done. Exactly one entry per version keeps the history consecutive, which
    // ChangedSince depends on.
    ++heightsVersion_;
    dirtyHeights_ = TerrainRegion::Union(dirtyHeights_, region);
    heightHistory_.push_back({heightsVersion_, region});
    // The oldest entry goes once there are more than kHistory; a reader that far behind gets the
    // whole field instead.
    if (heightHistory_.size() > kHistory) heightHistory_.pop_front();
}

void TerrainData::RecordAlphas(const TerrainRegion& region) {
    ++changeCount_;
    ++alphasVersion_;
    dirtyAlphas_ = TerrainRegion::Union(dirtyAlphas_, region);
    alphaHistory_.push_back({alphasVersion_, region});
    if (alphaHistory_.size() > kHistory) alphaHistory_.pop_front();
}

// Shared by heights and weights. With version 5 and current 8 it joins the regions of 6, 7 and 8;
// if the history now begins at 7, edit 6 is lost and the whole region is returned.
TerrainRegion TerrainData::ChangedSince(const std::deque<Change>& history, uint64_t current, uint64_t version,
                                        const TerrainRegion& whole) {
    if (version >= current) return {};
    // The history keeps consecutive versions; one that fell out of it cannot be told apart.
    if (history.empty() || history.front().version > version + 1) return whole;
    TerrainRegion out;
    // Walks from the newest entry back and stops at the first one the caller has already seen.
    for (auto it = history.rbegin(); it != history.rend() && it->version > version; ++it)
        out = TerrainRegion::Union(out, it->region);
    // Entries from before a shrink can reach past the present field, so the result is cut to it.
    return TerrainRegion::Intersect(out, whole);
}

TerrainRegion TerrainData::HeightsChangedSince(uint64_t version) const {
    return ChangedSince(heightHistory_, heightsVersion_, version, heightsRegion());
}

TerrainRegion TerrainData::AlphamapsChangedSince(uint64_t version) const {
    return ChangedSince(alphaHistory_, alphasVersion_, version, alphamapsRegion());
}

}  // namespace eng
