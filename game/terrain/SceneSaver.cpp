#include "game/terrain/SceneSaver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/storage/SaveFile.h"
#include "game/terrain/DeformableTerrain.h"

ENG_COMPONENT(SceneSaver) { field("loadedObjects", &SceneSaver::loadedObjects); }

namespace {

eng::FloatGrid ToGrid(const eng::HeightBlock& block) {
    eng::FloatGrid grid;
    grid.rows = block.height;
    grid.columns = block.width;
    grid.values = block.values;
    return grid;
}

}  // namespace

void SceneSaver::Awake() {
    names.clear();
    for (const auto& t : loadedObjects) names.push_back(t ? t->gameObject()->name() : std::string());
    terrain = DeformableTerrain::Find();
    tData = DeformableTerrain::DataOf(terrain.get());
}

eng::Sequence SceneSaver::SaveAsync() {
    // The stage sequencer runs this on itself, so the saver may be gone when it resumes.
    eng::Ref<SceneSaver> self(this);
    if (tData) {
        SaveHeights();
        co_await eng::NextFrame();
        co_await eng::NextFrame();
        if (!self) co_return;
    }
    eng::SaveFile::Save(kObjectsKey, BuildRecords());
    co_await eng::NextFrame();
}

void SceneSaver::SaveHeights() {
    // The serializer replaces the file atomically, so the old save stays
    // whole until the new one is in place; deleting it first would lose
    // both if the game stopped in between.
    int r = tData->heightmapResolution();
    eng::SaveFile::Save(kHeightsKey, ToGrid(tData->GetHeights(0, 0, r, r)), kHeightsFile);
}

std::vector<MySaveObjects> SceneSaver::BuildRecords() const {
    std::vector<MySaveObjects> records;
    records.reserve(loadedObjects.size());
    for (size_t i = 0; i < loadedObjects.size(); ++i) {
        MySaveObjects record;
        eng::Transform* t = loadedObjects[i].get();
        if (t && t->gameObject()->activeInHierarchy()) {
            record.name = t->gameObject()->name();
            record.pos = t->position();
            record.rot = t->rotation();
            record.active = true;
            if (eng::Transform* parent = t->parent()) record.parentName = parent->gameObject()->name();
        } else {
            record.active = false;
            record.name = i < names.size() ? names[i] : std::string();
        }
        records.push_back(std::move(record));
    }
    return records;
}

void SceneSaver::Load() {
    bool heights = LoadHeights();
    if (!eng::SaveFile::KeyExists(kObjectsKey)) {
        // A stop between the two writes (or a full disk) leaves the heights without the objects.
        eng::Log::Warning(std::string("SceneSaver: resuming, but the save has no object list (\"") + kObjectsKey + "\" in " +
                              eng::SaveFile::kDefaultFile + ")" + (heights ? "; only part of the stage's save was found" : "") +
                              "; the objects stay where the scene puts them",
                          this);
        return;
    }
    auto records = eng::SaveFile::Load<std::vector<MySaveObjects>>(kObjectsKey, {});
    size_t n = std::min(records.size(), loadedObjects.size());
    for (size_t i = 0; i < n; ++i) {
        if (!Plausible(records[i])) {
            eng::Log::Warning("SceneSaver: saved object " + std::to_string(i) + " (\"" + records[i].name +
                                  "\") has a position or rotation that is not a usable number; it stays where the scene puts it",
                              this);
            continue;
        }
        if (eng::Transform* target = loadedObjects[i].get()) ApplyRecord(records[i], target);
    }
}

bool SceneSaver::Plausible(const MySaveObjects& record) {
    if (!record.active) return true;
    const float v[] = {record.pos.x, record.pos.y, record.pos.z, record.rot.x, record.rot.y, record.rot.z, record.rot.w};
    for (float f : v)
        if (!(std::fabs(f) <= eng::limits::kMaxCoordinate)) return false;
    return true;
}

bool SceneSaver::LoadHeights() {
    if (!tData) return false;
    if (!eng::SaveFile::KeyExists(kHeightsKey, kHeightsFile)) {
        // The stage was played on a dug terrain that is not there now: say so rather than resume on pristine ground silently.
        eng::Log::Warning(std::string("SceneSaver: resuming, but the terrain save is missing (no \"") + kHeightsKey + "\" in " +
                              kHeightsFile + "); the stage starts on the scene's own terrain",
                          this);
        return false;
    }
    auto grid = eng::SaveFile::Load<eng::FloatGrid>(kHeightsKey, kHeightsFile, {});
    if (grid.empty()) return false;
    int r = tData->heightmapResolution();
    if (grid.rows != r || grid.columns != r) {
        // A field of another size belongs to another terrain (or an older
        // build of this one); applying it would shear the ground.
        eng::Log::Warning("SceneSaver: " + std::string(kHeightsFile) + " holds a " + std::to_string(grid.rows) + "x" +
                              std::to_string(grid.columns) + " height field but the terrain has " + std::to_string(r) + "x" +
                              std::to_string(r) + "; the saved terrain is not applied",
                          this);
        return false;
    }
    // Heights are normalised: anything else is damage that would break the stage (a drill could never finish it).
    size_t bad = 0;
    for (float h : grid.values) bad += !(h >= 0.0f && h <= 1.0f);
    if (bad > 0) {
        eng::Log::Warning("SceneSaver: " + std::string(kHeightsFile) + " holds " + std::to_string(bad) +
                              " heights that are not numbers from 0 to 1; the saved terrain is not applied",
                          this);
        return false;
    }
    eng::HeightBlock block;
    block.width = grid.columns;
    block.height = grid.rows;
    block.values = std::move(grid.values);
    tData->SetHeights(0, 0, block);
    return true;
}

void SceneSaver::ApplyRecord(const MySaveObjects& record, eng::Transform* target) const {
    if (!record.active) {
        target->gameObject()->SetActive(false);
        return;
    }
    target->SetPositionAndRotation(record.pos, record.rot);
    if (record.name.find("MovableObject") == std::string::npos) return;
    if (eng::GameObject* parent = eng::GameObject::Find(record.parentName)) target->SetParent(parent->transform(), true);
}
