#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/data/DataProblem.h"
#include "engine/data/SceneDesc.h"

namespace eng {

class GameObject;
class Scene;
class Transform;
class Component;
struct Field;
struct FieldType;

/// Turns expanded nodes into objects of the current world, on the main thread.
/// Everything is built inactive, so that no Awake runs before every object,
/// field and reference is in place; Activate then switches the trees on as the
/// file says (Awake, OnEnable; Start comes before the first Update).
class SceneBuilder {
public:
    /// Roots go into `scene` (null: the active scene) or, when `parent` is set, below it.
    SceneBuilder(Scene* scene, Transform* parent, DataProblems& problems);

    /// Creates the objects of `roots` with their components and fields, then resolves references.
    /// Every problem is reported; what can be built is built.
    std::vector<GameObject*> Build(const std::vector<std::unique_ptr<NodeDesc>>& roots);
    /// Builds one tree (a prefab copy); the node is only read and may be shared.
    GameObject* Build(const NodeDesc& root);
    /// Sets each built object's active flag from its node, roots last.
    void Activate();

private:
    struct PendingRef {
        Component* component;
        const FieldType* type;
        void* address;
        const NodeDesc* target;
        const NodeDesc* node;
        std::string componentName, fieldName, file;
    };

    GameObject* BuildNode(const NodeDesc& n, Transform* parent);
    void AddComponent(GameObject* go, const NodeDesc& n, const NodeComponent& c);
    void SetValue(Component* comp, const FieldType& type, void* address, const DataValue& v, const FieldSetting& s, const NodeDesc& n,
                  const std::string& componentName, const std::string& fieldName, size_t& refIndex);
    void SetRecord(Component* comp, const FieldType& type, void* address, const DataValue& v, const FieldSetting& s, const NodeDesc& n,
                   const std::string& componentName, const std::string& fieldName, size_t& refIndex);
    void ResolveRefs();
    void Problem(const NodeDesc& n, const std::string& file, const std::string& component, const std::string& field, const std::string& message);

    Scene* scene_;
    Transform* parent_;
    DataProblems& problems_;
    std::unordered_map<const NodeDesc*, GameObject*> built_;
    std::vector<std::pair<const NodeDesc*, GameObject*>> order_;
    std::vector<PendingRef> refs_;
};

}  // namespace eng
