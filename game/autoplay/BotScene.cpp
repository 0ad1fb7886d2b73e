/*
 * Recursive walks over the object hierarchy that let the bot find parts by name and collect places
 * without knowing how a scene is nested. A null root gives null, false or an empty list.
 */
#include "game/autoplay/BotScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace BotScene {

eng::GameObject* ChildNamed(eng::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (eng::Transform* child : root->transform()->children())
        if (eng::GameObject* found = ChildNamed(child->gameObject(), name)) return found;
    return nullptr;
}

bool Shown(eng::GameObject* object) { return object && object->activeInHierarchy(); }

std::vector<eng::Vector3> LeafPlaces(eng::GameObject* root) {
    std::vector<eng::Vector3> out;
    if (!root) return out;
    const auto& children = root->transform()->children();
    // A root without children counts as its own leaf, so only a null root gives an empty list.
    if (children.empty()) out.push_back(root->transform()->position());
    for (eng::Transform* child : children) {
        std::vector<eng::Vector3> more = LeafPlaces(child->gameObject());
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace BotScene
