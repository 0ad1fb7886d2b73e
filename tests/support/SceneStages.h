#pragma once
#include <string>

#include "engine/data/SceneManager.h"
#include "tests/support/TextFiles.h"

namespace test {

/// Where a stage kind stands in a level scene's stage list ("scenes/Level1.json"),
/// or -1: other stages come and go before it as zones fill up.
inline int StageIndexIn(const std::string& sceneFile, const std::string& kind) {
    const std::string scene = ReadFile(std::string(EXCAVATOR_SOURCE_DIR) + "/content/" + sceneFile);
    const size_t key = scene.find("\"stageTypeses\"");
    if (key == std::string::npos) return -1;
    const size_t from = scene.find('[', key);
    const std::string list = scene.substr(from, scene.find(']', from) - from);
    int index = 0;
    for (size_t at = list.find('"'); at != std::string::npos; at = list.find('"', list.find('"', at + 1) + 1), ++index)
        if (list.compare(at + 1, kind.size() + 1, kind + "\"") == 0) return index;
    return -1;
}

/// Adds a stage showcase scene ("demo/stages/hilti_stage.json": one site, one stage, laid out
/// as its demo script expects) at the end of the loaded build list and returns its build index.
/// The level scenes keep their indices; call after the build list is loaded.
inline int AddStageScene(const std::string& sceneFile) {
    std::vector<std::string> list = eng::SceneManager::buildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == sceneFile) return static_cast<int>(i);
    list.push_back(sceneFile);
    eng::SceneManager::SetBuildList(list);
    return static_cast<int>(list.size()) - 1;
}

}  // namespace test
