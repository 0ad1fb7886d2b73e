#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/AsyncOperation.h"
#include "engine/data/DataProblem.h"

namespace eng {

class Scene;

/// Scenes by build index. The build list comes from "build.json" in the
/// content folder (or SetBuildList); index 0 is the boot scene. A load reads
/// the file while frames go on and switches scenes at the start of a frame:
/// every object not marked to survive is disabled and destroyed (OnDisable,
/// OnDestroy), then the new scene's objects are created (Awake, OnEnable) and
/// get Start before their first Update. A scene with errors loads what it can;
/// each problem is one log line "file: object/path: Component.field: message".
class SceneManager {
public:
    /// Loads build scene `buildIndex` at the start of the next frame (the file is read now).
    /// Returns the operation; failed (with a log line) when the index is not in the build.
    static std::shared_ptr<AsyncOperation> LoadScene(int buildIndex);
    /// Starts reading build scene `buildIndex` on a worker thread.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Loads a scene file that is not in the build list (relative to the content
    /// folder), read on a worker thread like LoadSceneAsync (or now, like
    /// LoadScene, when `background` is false); the build list stays as it is and
    /// the scene's build index reads -1. A file that is missing or unreadable
    /// fails with a log line naming it, and the current scene stays. A file
    /// that is in the build list loads as that build index.
    static std::shared_ptr<AsyncOperation> LoadSceneFile(const std::string& file, bool background = true);

    /// The scene objects are created in; null when no world runs.
    static Scene* activeScene();
    /// Build index of the active scene; -1 for a scene made in code or none.
    static int activeSceneBuildIndex();
    static int sceneCountInBuildSettings();

    /// Reads "build.json" from the content folder ({"scenes": ["scenes/Boot.json", ...]}).
    /// Entries naming missing files are reported and kept, so indices stay as written;
    /// loading such an index fails with a log line. False when the file itself is unusable.
    static bool LoadBuildSettings(DataProblems& problems);
    /// Replaces the build list (tests, tools): scene files relative to the content folder.
    static void SetBuildList(std::vector<std::string> sceneFiles);
    static std::vector<std::string> buildList();
    /// Scene file of a build index; empty when out of range.
    static std::string SceneFile(int buildIndex);

private:
    static std::shared_ptr<AsyncOperation> Start(int buildIndex, bool async);
    static std::shared_ptr<AsyncOperation> Read(std::shared_ptr<AsyncOperation> op, bool async);
    static std::shared_ptr<AsyncOperation> Failed(std::shared_ptr<AsyncOperation> op, const std::string& why);
};

}  // namespace eng
