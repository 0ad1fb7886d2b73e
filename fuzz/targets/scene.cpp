// Scene and prefab files: parsing and expansion (prefab instances, overrides,
// grids, scatters, references). The input is written as a scene and as a
// prefab of a private content folder, so that it can also name itself.
#include "engine/data/Content.h"
#include "engine/data/PrefabCache.h"
#include "engine/data/SceneExpander.h"
#include "fuzz/targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        eng::Content::SetRoot((fuzz::Folder() / "content").string());
        return true;
    }();
    (void)ready;
    auto root = fuzz::Folder() / "content";
    fuzz::WriteFile(root / "scenes" / "f.json", fuzz::Bytes(data, size));
    fuzz::WriteFile(root / "prefabs" / "f.json", fuzz::Bytes(data, size));
    eng::PrefabCache::Clear();
    auto scene = eng::SceneExpander::ReadScene("scenes/f.json");
    eng::DataProblems problems;
    auto prefab = eng::SceneExpander::ExpandPrefab("prefabs/f.json", problems);
    return 0;
}
