#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "game/core/Singleton.h"
#include "game/terrain/MySaveObjects.h"

namespace eng {
class Terrain;
class TerrainData;
}  // namespace eng

/// Keeps a level's dug terrain and its moved objects on the device between
/// visits: written after every stage but the last, read back when a level is
/// resumed at a later stage. One per level scene.
class SceneSaver : public Singleton<SceneSaver> {
    ENG_REFLECTED(SceneSaver);

public:
    /// File of the height field.
    static constexpr const char* kHeightsFile = "terrainHeightFile.vkf";
    /// Key of the height field in its file.
    static constexpr const char* kHeightsKey = "TerrainHeightMap";
    /// Key of the object list in the default save file.
    static constexpr const char* kObjectsKey = "mySaveObjectses";

    /// The objects to save, in a fixed order (set in the scene).
    std::vector<eng::Ref<eng::Transform>> loadedObjects;

    void Awake() override;

    /// Writes the save over four frames: heights first, the object list two frames later.
    eng::Sequence SaveAsync();
    /// Reads the save and applies whatever of it is there.
    void Load();

    /// Names of loadedObjects as they were when the scene was loaded.
    const std::vector<std::string>& savedNames() const { return names; }

private:
    void SaveHeights();
    std::vector<MySaveObjects> BuildRecords() const;
    /// True when saved heights were applied.
    bool LoadHeights();
    /// False for a record whose position or rotation is not a usable number.
    static bool Plausible(const MySaveObjects& record);
    void ApplyRecord(const MySaveObjects& record, eng::Transform* target) const;

    eng::Ref<eng::Terrain> terrain;
    std::shared_ptr<eng::TerrainData> tData;
    std::vector<std::string> names;
};
