#pragma once
#include <string>
#include <vector>

namespace eng {

class GameObject;
class Scene;

/// Writes objects back as scene text, in the form the loader reads: keys in a
/// fixed order and every value that equals its default left out, so that
/// files diff cleanly. References are written as paths from the scene root;
/// prefab instances are written out as the plain objects they became.
class SceneWriter {
public:
    /// Scene text for `roots` (with `sceneName` when not empty).
    static std::string Write(const std::vector<GameObject*>& roots, const std::string& sceneName = "");
    /// Writes the scene's root objects to `contentFile` (relative to the content root), atomically.
    /// False, with `error` set, when the name is refused or the write fails.
    static bool Save(const Scene& scene, const std::string& contentFile, std::string& error);
};

}  // namespace eng
