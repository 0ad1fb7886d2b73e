/*
 * Turns a JSON terrain description into a TerrainData, logging a fault and carrying on with a
 * fallback instead of failing. Load finds and parses the text, then applies the keys in a fixed
 * order: the resolution comes first because the default weight map size and the height map's
 * resampling both depend on it. Layers and heights go to helpers that write straight into the
 * object being built. A referenced height map is resolved beside the description, checked as PNG,
 * decoded to grey values and resampled to the terrain's grid.
 */
#include "engine/physics/TerrainDataFile.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/core/PngChunks.h"
#include "engine/core/Object.h"
#include "engine/data/Content.h"
#include "engine/physics/TerrainData.h"
#include "engine/storage/JsonParse.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// Collects faults so each goes out as one line naming the object and the file.
struct Reporter {
    const Object* context;
    std::string file;
    void Error(const std::string& what) const {
        std::string who = context ? "'" + context->name() + "': " : "";
        Log::Error("Terrain " + who + file + ": " + what, context);
    }
};

/// A path from inside the description, relative to the description's folder,
/// resolved inside the content folder.
bool ResolveBeside(const std::string& description, const std::string& relative, fs::path& out, std::string& error) {
    // Absolute paths are refused here because joining one with operator/ would drop the
    // description's folder altogether.
    if (relative.empty() || fs::path(relative).is_absolute()) {
        error = "must be a relative path";
        return false;
    }
    std::string full;
    // For maps/hill.json and hill.png this gives maps/hill.png. Any .. parts are still in the
    // joined text, so it is Content::Resolve that decides whether the result is acceptable.
    std::string joined = (fs::path(description).parent_path() / relative).generic_string();
    if (!Content::Resolve(joined, full, error)) return false;
    out = full;
    return true;
}

// Leaves out untouched unless all three numbers pass, so a caller's value survives a bad entry.
bool ReadVector3(const json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    // The comparison is negated so that a NaN fails it as well; fabs makes the limit apply to both
    // signs.
    for (const auto& v : j)
        if (!v.is_number() || !(std::fabs(v.get<double>()) <= limits::kMaxCoordinate)) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

/// Grey samples in [0, 1], row 0 the top row of the image; false when unreadable.
bool ReadGreyPng(const fs::path& path, int& width, int& height, std::vector<float>& samples, std::string& error) {
    int channels = 0;
    // Decoding allocates what the header and chunks claim: refuse absurd sizes before that.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only PNG: the decoder's other formats are code a damaged file could reach for nothing.
    if (!IsPng(bytes)) {
        error = "not a PNG file";
        return false;
    }
    if (!PngChunksFit(bytes, error)) return false;
    bytes = WithoutEmptyImageData(bytes);
    // stb_image takes the length as an int, so a larger file must stop before the cast below.
    if (bytes.size() > 0x7fffffff) {
        error = "the file is too large";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    auto failed = [&] {
        error = stbi_failure_reason() ? stbi_failure_reason() : "unknown";
        return false;
    };
    // Reads the dimensions without decoding pixels, so the side limit below applies before the
    // full image is allocated.
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) return failed();
    if (width > limits::kMaxImageSide || height > limits::kMaxImageSide) {
        error = std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " + std::to_string(limits::kMaxImageSide) +
                " on a side";
        return false;
    }
    // 16-bit files take their own path because the 8-bit loader would cut 65536 height steps to
    // 256.
    if (stbi_is_16_bit_from_memory(data, size)) {
        stbi_us* pixels = stbi_load_16_from_memory(data, size, &width, &height, &channels, 1);
        if (!pixels) return failed();
        samples.resize(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = pixels[i] / 65535.0f;
        stbi_image_free(pixels);
        return true;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 1);
    if (!pixels) return failed();
    samples.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = pixels[i] / 255.0f;
    stbi_image_free(pixels);
    return true;
}

/// Bilinear sample of an image at fractional pixel coordinates.
float SampleImage(const std::vector<float>& px, int w, int h, float x, float y) {
    x = std::clamp(x, 0.0f, static_cast<float>(w - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(h - 1));
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // On the last column the right neighbour is the column itself: with w = 3 and x = 2, x0 and x1
    // are both 2 and u is 0.
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    float u = x - x0, v = y - y0;
    auto at = [&](int cx, int cy) { return px[static_cast<size_t>(cy) * w + cx]; };
    // Blends along x on both rows, then between the rows. With x = 1.25 a row gives 0.75 of pixel
    // 1 plus 0.25 of pixel 2.
    return (at(x0, y0) * (1 - u) + at(x1, y0) * u) * (1 - v) + (at(x0, y1) * (1 - u) + at(x1, y1) * u) * v;
}

// Replaces the whole height grid from the image, or leaves it as it was when the image cannot be
// read. The resolution must already be set, since the grid is sized from it.
void LoadHeights(TerrainData& data, const fs::path& image, const Reporter& report) {
    int w = 0, h = 0;
    std::vector<float> px;
    if (std::string why; !ReadGreyPng(image, w, h, px, why)) {
        report.Error("height map '" + image.string() + "' cannot be read (" + why + "); the ground stays flat");
        return;
    }
    int res = data.heightmapResolution();
    if (w != res || h != res) {
        report.Error("height map '" + image.string() + "' is " + std::to_string(w) + " x " + std::to_string(h) +
                     " but the resolution is " + std::to_string(res) + "; resampled to " + std::to_string(res) + " x " +
                     std::to_string(res));
    }
    HeightBlock block(res, res);
    // Scales from terrain samples to pixels so that the first and last line up on both. A
    // 257-pixel side and 129 samples give 256 / 128 = 2, so sample 128 reads pixel 256; equal
    // sizes give 1, which copies pixels unblended. The test avoids dividing by zero for a single
    // sample.
    float sx = res > 1 ? static_cast<float>(w - 1) / (res - 1) : 0;
    float sy = res > 1 ? static_cast<float>(h - 1) / (res - 1) : 0;
    // Image rows run top to bottom; terrain rows run along +z, so the image's
    // bottom row is the terrain's first row, as a map seen from above.
    for (int r = 0; r < res; ++r)
        for (int c = 0; c < res; ++c) block.At(r, c) = SampleImage(px, w, h, c * sx, (h - 1) - r * sy);
    data.SetHeights(0, 0, block);
}

// Builds the list aside and hands it over at the end. A bad field costs only that field, which
// keeps its default, while an entry that is not an object is dropped.
void LoadLayers(TerrainData& data, const json& layers, const Reporter& report) {
    if (!layers.is_array() || layers.empty()) {
        report.Error("\"layers\" must be a non-empty list; using one plain layer");
        return;
    }
    std::vector<TerrainLayer> out;
    for (size_t i = 0; i < layers.size(); ++i) {
        const json& l = layers[i];
        // Numbered by position in the file. If layers[1] is skipped, layers[2] ends up at index 1
        // of the finished list.
        std::string where = "layers[" + std::to_string(i) + "]";
        if (!l.is_object()) {
            report.Error(where + " is not an object; skipped");
            continue;
        }
        TerrainLayer layer;
        layer.name = where;
        if (auto it = l.find("name"); it != l.end()) {
            if (it->is_string()) layer.name = it->get<std::string>();
            else report.Error(where + ".name must be a text; using \"" + where + "\"");
        }
        if (auto it = l.find("color"); it != l.end()) {
            if (it->is_array() && (it->size() == 3 || it->size() == 4) &&
                std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
                layer.color = Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                                    it->size() == 4 ? (*it)[3].get<float>() : 1.0f);
            } else {
                report.Error(where + ".color must be 3 or 4 numbers; using white");
            }
        }
        if (auto it = l.find("texture"); it != l.end()) {
            if (it->is_string()) layer.texturePath = it->get<std::string>();
            else report.Error(where + ".texture must be a path; no texture");
        }
        if (auto it = l.find("tileSize"); it != l.end()) {
            if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number() &&
                (*it)[0].get<float>() > 0 && (*it)[1].get<float>() > 0) {
                layer.tileSize = {(*it)[0].get<float>(), (*it)[1].get<float>()};
            } else {
                report.Error(where + ".tileSize must be two positive numbers; using 1 x 1");
            }
        }
        out.push_back(std::move(layer));
    }
    // With every entry skipped, the data keeps the layers it already had.
    if (!out.empty()) data.SetTerrainLayers(std::move(out));
}

}  // namespace

std::shared_ptr<TerrainData> TerrainDataFile::Load(const std::string& path, const Object* context) {
    auto data = std::make_shared<TerrainData>();
    data->SetName(path);
    Reporter report{context, path};

    std::string full, error;
    if (!Content::Resolve(path, full, error)) {
        report.Error(error + "; using a flat " + std::to_string(data->heightmapResolution()) + " field");
        return data;
    }
    std::string text, error2;
    if (!Content::ReadFile(path, text, error2)) {
        report.Error("cannot be opened (" + error2 + "); using a flat " + std::to_string(data->heightmapResolution()) + " field");
        return data;
    }
    json j;
    if (JsonParseError bad; !ParseJsonText(text, j, bad)) {
        report.Error("is not valid JSON at " + bad.place + " (" + bad.what + "); using a flat field");
        return data;
    }
    if (!j.is_object()) {
        report.Error("must hold an object; using a flat field");
        return data;
    }

    if (auto it = j.find("resolution"); it != j.end()) {
        if (it->is_number_integer() && TerrainData::IsValidHeightmapResolution(it->get<int>())) {
            data->SetHeightmapResolution(it->get<int>());
        } else {
            report.Error("\"resolution\" " + it->dump() + " is not 2^n + 1 between " +
                         std::to_string(TerrainData::kMinHeightmapResolution) + " and " +
                         std::to_string(TerrainData::kMaxHeightmapResolution) + "; using the nearest valid one");
            // The double is brought into int range before the cast, which would be undefined for a
            // value such as 1e300. An entry that is no number leaves the default resolution.
            if (it->is_number()) data->SetHeightmapResolution(static_cast<int>(std::clamp(it->get<double>(), 0.0, 1e5)));
        }
    }
    // One weight cell per square between height samples, so 129 samples give 128 cells a side. Set
    // before the alphamapResolution key is read, so that the key can override it.
    data->SetAlphamapResolution(data->heightmapResolution() - 1);
    if (auto it = j.find("size"); it != j.end()) {
        Vector3 size;
        if (!ReadVector3(*it, size) || !(size.x > 0 && size.y > 0 && size.z > 0))
            report.Error("\"size\" must be three positive numbers; keeping " + std::to_string(data->size().x) + ", " +
                         std::to_string(data->size().y) + ", " + std::to_string(data->size().z));
        else
            data->SetSize(size);
    }
    if (auto it = j.find("alphamapResolution"); it != j.end()) {
        if (it->is_number_integer() && it->get<int>() >= 1 && it->get<int>() <= TerrainData::kMaxHeightmapResolution)
            data->SetAlphamapResolution(it->get<int>());
        else
            report.Error("\"alphamapResolution\" " + it->dump() + " must be a whole number from 1; using " +
                         std::to_string(data->alphamapResolution()));
    }
    if (auto it = j.find("layers"); it != j.end()) LoadLayers(*data, *it, report);
    if (auto it = j.find("heightmap"); it != j.end()) {
        fs::path image;
        // Preset for an entry that is not a string, where the test below stops before
        // ResolveBeside can supply a reason.
        std::string why = "must be a path";
        if (!it->is_string() || !ResolveBeside(path, it->get<std::string>(), image, why))
            report.Error("\"heightmap\" " + (it->is_string() ? "'" + it->get<std::string>() + "' " : std::string()) + why +
                         "; the ground stays flat");
        else
            LoadHeights(*data, image, report);
    }
    // The caller receives the finished object with no changes pending from the writes made during
    // loading.
    data->ClearDirtyRegions();
    return data;
}

}  // namespace eng
