/*
 * Gives the content validator a rule for level scenes: it walks the object tree for StageManager
 * components, requires exactly one, checks its stage count and passes on what its WiringProblems
 * returns. Findings are appended to the shared list, so one run can show several for a scene.
 */
#include "game/flow/LevelSceneCheck.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/ContentValidator.h"
#include "game/flow/StageManager.h"

namespace {

void Collect(eng::GameObject* go, std::vector<StageManager*>& out) {
    if (auto* m = go->GetComponent<StageManager>()) out.push_back(m);
    for (eng::Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}

std::string PathOf(eng::GameObject* go) {
    std::string path;
    // Climbs to the root and puts each name in front of the path so far, so an object B under A
    // gives "A/B".
    for (eng::Transform* t = go->transform(); t; t = t->parent()) path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

void CheckLevelScene(const std::string& file, int buildIndex, eng::Scene& scene, eng::DataProblems& problems) {
    if (buildIndex <= 0) return;  // the boot scene holds no stages
    std::vector<StageManager*> managers;
    for (eng::GameObject* root : scene.GetRootGameObjects()) Collect(root, managers);
    if (managers.size() != 1) {
        problems.push_back({file, "", "StageManager", "",
                            managers.empty() ? "a level scene needs a StageManager to run its stages"
                                             : std::to_string(managers.size()) + " StageManagers; a level scene has one"});
        // With none or several there is no single stage list to measure, so the later checks are
        // skipped.
        return;
    }
    StageManager* stages = managers.front();
    const std::string where = PathOf(stages->gameObject());
    const int count = static_cast<int>(stages->Stages().size());
    if (count != LevelSceneCheck::kStagesPerZone)
        problems.push_back({file, where, "StageManager", "stageTypeses",
                            std::to_string(count) + " stages; a zone has exactly " + std::to_string(LevelSceneCheck::kStagesPerZone) +
                                " (the saved progress counts five a zone)"});
    for (const std::string& p : stages->WiringProblems()) problems.push_back({file, where, "StageManager", "", p});
}

}  // namespace

int LevelSceneCheck::Register() {
    // The static initialiser runs on the first call; later calls return the stored id without
    // adding the check again.
    static const int id = eng::ContentValidator::AddSceneCheck(CheckLevelScene);
    return id;
}
