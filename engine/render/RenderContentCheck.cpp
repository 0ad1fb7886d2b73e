// `excavator validate` decodes every image and reads every material as the
// game does, so that a picture the game would draw as the magenta placeholder
// fails validation instead.
#include <string_view>

#include "engine/data/Content.h"
#include "engine/data/ContentChecks.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"

namespace eng {
namespace {

bool IsImage(std::string_view path) { return path.ends_with(".png"); }

bool IsMaterial(std::string_view path) {
    return path.ends_with(".json") && !path.ends_with(".mesh.json") &&
           (path.starts_with("materials/") || path.find("/materials/") != std::string_view::npos);
}

void CheckImage(const std::string& file, DataProblems& problems) {
    std::string bytes, error;
    DecodedImage image;
    if (!Content::ReadFile(file, bytes, error) || !ImageCodec::Decode(bytes, image, error)) problems.push_back({file, "", "", "", error});
}

void CheckMaterial(const std::string& file, DataProblems& problems) {
    std::string text, error;
    if (!Content::ReadFile(file, text, error)) {
        problems.push_back({file, "", "", "", error});
        return;
    }
    // The material's texture is loaded (and logs) as in the game.
    ContentChecks::CaptureLog(
        file,
        [&] {
            Material m(file);
            if (!Material::Parse(text, m, error)) problems.push_back({file, "", "", "", error});
        },
        problems);
}

const bool images = ContentChecks::Register({"image", &IsImage, &CheckImage});
const bool materials = ContentChecks::Register({"material", &IsMaterial, &CheckMaterial});

}  // namespace
}  // namespace eng
