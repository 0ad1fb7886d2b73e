// Terrain descriptions and their height maps. The input is the description
// text, then a zero byte, then the bytes of the height map "h.png" beside it.
#include <cstring>

#include "engine/data/Content.h"
#include "engine/physics/TerrainDataFile.h"
#include "fuzz/targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        eng::Content::SetRoot((fuzz::Folder() / "content").string());
        return true;
    }();
    (void)ready;
    std::string_view all = fuzz::Bytes(data, size);
    size_t split = all.find('\0');
    std::string_view description = all.substr(0, split);
    std::string_view image = split == std::string_view::npos ? std::string_view() : all.substr(split + 1);
    auto root = fuzz::Folder() / "content" / "terrain";
    fuzz::WriteFile(root / "f.json", description);
    fuzz::WriteFile(root / "h.png", image);
    auto terrain = eng::TerrainDataFile::Load("terrain/f.json");
    return 0;
}
