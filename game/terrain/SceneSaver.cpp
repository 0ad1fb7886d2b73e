#include "game/terrain/SceneSaver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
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
    LoadHeights();
    auto records = eng::SaveFile::Load<std::vector<MySaveObjects>>(kObjectsKey, {});
    size_t n = std::min(records.size(), loadedObjects.size());
    for (size_t i = 0; i < n; ++i)
        if (eng::Transform* target = loadedObjects[i].get()) ApplyRecord(records[i], target);
}

void SceneSaver::LoadHeights() {
    if (!tData) return;
    auto grid = eng::SaveFile::Load<eng::FloatGrid>(kHeightsKey, kHeightsFile, {});
    if (grid.empty()) return;
    int r = tData->heightmapResolution();
    if (grid.rows != r || grid.columns != r) {
        // A field of another size belongs to another terrain (or an older
        // build of this one); applying it would shear the ground.
        eng::Log::Warning("SceneSaver: " + std::string(kHeightsFile) + " holds a " + std::to_string(grid.rows) + "x" +
                              std::to_string(grid.columns) + " height field but the terrain has " + std::to_string(r) + "x" +
                              std::to_string(r) + "; the saved terrain is not applied",
                          this);
        return;
    }
    eng::HeightBlock block;
    block.width = grid.columns;
    block.height = grid.rows;
    block.values = std::move(grid.values);
    tData->SetHeights(0, 0, block);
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
