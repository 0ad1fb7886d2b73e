// The preferences file as the game finds it at start: any bytes, then reads
// and a write of the progress keys.
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "fuzz/targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto dir = fuzz::Folder() / "prefs";
    std::filesystem::remove_all(dir);
    fuzz::WriteFile(dir / "prefs.json", fuzz::Bytes(data, size));
    eng::Storage::SetDataDir(dir.string());  // forgets what was read before
    int level = eng::PlayerPrefs::GetInt("Level", 1);
    (void)eng::PlayerPrefs::GetInt("SceneIndex", 1);
    (void)eng::PlayerPrefs::GetFloat("Volume", 1.0f);
    (void)eng::PlayerPrefs::GetString("CurrentLevelSet", "412536");
    (void)eng::PlayerPrefs::HasKey("Rated");
    eng::PlayerPrefs::SetInt("Level", level == 2147483647 ? level : level + 1);
    eng::PlayerPrefs::Save();
    return 0;
}
