// Keyed save files as found on disk: any bytes under the game's file names,
// read as every value type the game stores, then saved over.
#include <vector>

#include "engine/storage/SaveFile.h"
#include "engine/storage/Storage.h"
#include "fuzz/targets/FuzzSupport.h"
#include "game/terrain/MySaveObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto dir = fuzz::Folder() / "saves";
    std::filesystem::remove_all(dir);
    fuzz::WriteFile(dir / "terrainHeightFile.vkf", fuzz::Bytes(data, size));
    fuzz::WriteFile(dir / eng::SaveFile::kDefaultFile, fuzz::Bytes(data, size));
    eng::Storage::SetDataDir(dir.string());  // forgets what was read before
    auto grid = eng::SaveFile::Load<eng::FloatGrid>("TerrainHeightMap", "terrainHeightFile.vkf", {});
    auto records = eng::SaveFile::Load<std::vector<MySaveObjects>>("mySaveObjectses", {});
    (void)eng::SaveFile::Load<int>("k", 0);
    (void)eng::SaveFile::Load<std::string>("s", "");
    (void)eng::SaveFile::Load<eng::Color>("c", eng::Color());
    (void)eng::SaveFile::KeyExists("TerrainHeightMap", "terrainHeightFile.vkf");
    records.push_back({});
    eng::SaveFile::Save("mySaveObjectses", records);
    eng::SaveFile::DeleteKey("k");
    return 0;
}
