#pragma once
#include <string>
#include <vector>

namespace eng {

class GameObject;

/// A set of root objects loaded together. Owned by the World.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    /// Position in the build list; -1 for scenes made in code.
    int buildIndex() const { return buildIndex_; }
    const std::string& path() const { return path_; }
    void SetPath(std::string p) { path_ = std::move(p); }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    std::string path_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

}  // namespace eng
