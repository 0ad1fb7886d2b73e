#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "engine/data/DataProblem.h"

namespace eng {

class Scene;

/// Checks all content without running any game code: project settings, the
/// build list, every build scene, every other scene file under "scenes/"
/// (loaded by name, build index -1), every prefab under "prefabs/" and every
/// prefab a template field names. Objects are built in a private world and
/// never switched on, so references, component types and enum names are
/// checked exactly as a load checks them.
class ContentValidator {
public:
    /// Problems of the content under Content::Root(), each once, in the order found.
    static DataProblems Run();
    /// `excavator validate [DIR]`: uses DIR (or the current content root), prints each
    /// problem as one line to `out` and a summary to `err`; 0 when clean, 1 otherwise.
    static int RunCommand(const std::string& contentDir, std::FILE* out, std::FILE* err);

    /// A rule of the program's own about a build scene, run on the scene as built
    /// (never switched on); it adds what it finds to `problems`.
    using SceneCheck = std::function<void(const std::string& file, int buildIndex, Scene& scene, DataProblems& problems)>;
    /// Adds a check run on every build scene after its objects are built; returns its id.
    static int AddSceneCheck(SceneCheck check);
    /// Removes a check added before (tests add their own).
    static void RemoveSceneCheck(int id);
};

}  // namespace eng
