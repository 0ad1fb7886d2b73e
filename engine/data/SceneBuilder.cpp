/*
 * Turns a tree of node descriptions into game objects in three passes. BuildNode creates each
 * object switched off, fills its components and goes on to its children, while references are only
 * queued in refs_. ResolveRefs then looks the queued targets up in built_, which maps nodes to
 * their objects, and writes the pointers. Activate, called by the user after Build, replays order_
 * to set the active flags. Bad data is added to the problem list and skipped, so one wrong field
 * does not stop the rest of the load.
 */
#include "engine/data/SceneBuilder.h"

#include <cmath>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/data/ComponentInfo.h"
#include "engine/data/Content.h"
#include "engine/data/FieldValues.h"
#include "engine/data/SceneExpander.h"

namespace eng {

SceneBuilder::SceneBuilder(Scene* scene, Transform* parent, DataProblems& problems) : scene_(scene), parent_(parent), problems_(problems) {}

void SceneBuilder::Problem(const NodeDesc& n, const std::string& file, const std::string& component, const std::string& field,
                           const std::string& message) {
    // An empty `file` means the problem belongs to the node itself, so the node's own file is
    // named.
    problems_.push_back({file.empty() ? n.file : file, n.path, component, field, message});
}

std::vector<GameObject*> SceneBuilder::Build(const std::vector<std::unique_ptr<NodeDesc>>& roots) {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (auto& r : roots) out.push_back(BuildNode(*r, parent_));
    // Waits for the last root, since a field in the first tree may refer to an object in a later
    // one.
    ResolveRefs();
    return out;
}

GameObject* SceneBuilder::Build(const NodeDesc& root) {
    GameObject* go = BuildNode(root, parent_);
    ResolveRefs();
    return go;
}

GameObject* SceneBuilder::BuildNode(const NodeDesc& n, Transform* parent) {
    World& world = World::Current();
    // A child takes the scene of its parent object; scene_ counts only for roots built without a
    // parent.
    GameObject* go = world.CreateGameObject(n.name, parent ? parent->gameObject()->scene() : scene_);
    // Must come before any component is attached, or Awake could run on a half-built object.
    go->SetActive(false);
    if (parent) go->transform()->SetParent(parent, false);
    if (n.tag != "Untagged") {
        if (!Layers::HasTag(n.tag)) Problem(n, "", "", "", "tag '" + n.tag + "' is not in the project's tag list");
        // An unknown tag is reported but still set, unlike an unknown layer, which leaves the
        // object on the layer it was created with.
        go->SetTag(n.tag);
    }
    if (!n.layer.empty()) {
        int layer = Layers::NameToLayer(n.layer);
        if (layer < 0)
            Problem(n, "", "", "", "layer '" + n.layer + "' is not one of the project's layer names");
        else
            go->SetLayer(layer);
    }
    Transform* t = go->transform();
    t->SetLocalPosition(n.position);
    t->SetLocalEulerAngles(n.rotation);
    t->SetLocalScale(n.scale);
    // Building a shared node again makes this entry point to the newest copy. Each Build resolves
    // its references before it returns, so the references of an earlier copy are not affected.
    built_[&n] = go;
    // Recorded before the children are built, so parents come before their descendants in order_.
    order_.emplace_back(&n, go);
    for (auto& c : n.components) AddComponent(go, n, c);
    for (auto& child : n.children) BuildNode(*child, t);
    return go;
}

void SceneBuilder::AddComponent(GameObject* go, const NodeDesc& n, const NodeComponent& c) {
    if (c.type == "Transform") {
        Problem(n, c.file, c.type, "", "the transform is set with \"position\", \"rotation\" and \"scale\" on the object");
        return;
    }
    const ComponentInfo* info = ComponentInfo::Find(c.type);
    if (!info) {
        Problem(n, c.file, c.type, "", "unknown component type '" + c.type + "'");
        return;
    }
    if (!info->canCreate()) {
        Problem(n, c.file, c.type, "", c.type + " is an abstract type and cannot be placed");
        return;
    }
    std::unique_ptr<Component> made = info->Create();
    // The raw pointer outlives the move into AttachComponent at the end, because moving a
    // unique_ptr leaves the component where it is. Queued references rely on this, as they hold
    // addresses inside it.
    Component* comp = made.get();
    if (!c.enabled) {
        if (auto* b = dynamic_cast<Behaviour*>(comp))
            b->SetEnabled(false);
        else
            Problem(n, c.file, c.type, "", c.type + " cannot be switched off (it is not a Behaviour)");
    }
    for (const FieldSetting& s : c.fields) {
        const Field* f = info->FindField(s.name);
        if (!f) {
            Problem(n, s.file, c.type, s.name, "unknown field (" + c.type + " has " + FieldValues::FieldList(*info) + ")");
            continue;
        }
        std::string error;
        // Checked before anything is written, so a refused value leaves the default from the
        // component's construction untouched.
        if (!f->limit.Check(s.value, error)) {
            Problem(n, s.file, c.type, s.name, error + "; the field keeps its default");
            continue;
        }
        // Starts again for each setting and is passed by reference through nested lists and
        // records, so that the references inside one value share a single count into s.targets.
        size_t refIndex = 0;
        SetValue(comp, *f->type, f->In(comp), s.value, s, n, c.type, s.name, refIndex);
    }
    go->AttachComponent(std::move(made));
}

// Writes one value into the memory at `address`, calling itself for list elements and, through
// SetRecord, for record fields. The field name grows on the way down, so a message can point to
// "waves[2].target" and not just to "waves".
void SceneBuilder::SetValue(Component* comp, const FieldType& type, void* address, const DataValue& v, const FieldSetting& s,
                            const NodeDesc& n, const std::string& componentName, const std::string& fieldName, size_t& refIndex) {
    if (type.isRef()) {
        // Paths were looked up while expanding, one target per path in order.
        const NodeDesc* target = refIndex < s.targets.size() ? s.targets[refIndex] : nullptr;
        // Advances before the value is looked at, so an empty entry uses up its place too: in
        // ["A", "", "B"] the paths take targets 0 and 2.
        ++refIndex;
        if (v.type == DataValue::Type::Null || (v.type == DataValue::Type::String && v.text.empty())) {
            type.setRef(address, nullptr);
            return;
        }
        if (v.type != DataValue::Type::String) {
            Problem(n, s.file, componentName, fieldName, std::string("expected a path to an object (a string), not a ") + v.TypeName());
            return;
        }
        // Only queued, as the target's object may not exist yet. Without a target the field keeps
        // what it holds.
        if (target) refs_.push_back({comp, &type, address, target, &n, componentName, fieldName, s.file});
        return;
    }
    if (type.kind == FieldKind::Record) {
        SetRecord(comp, type, address, v, s, n, componentName, fieldName, refIndex);
        return;
    }
    if (type.kind == FieldKind::List) {
        if (v.type != DataValue::Type::Array) {
            Problem(n, s.file, componentName, fieldName, "expected an array (" + type.Describe() + "), not a " + v.TypeName());
            return;
        }
        // Records left partly unwritten must start from their own defaults, as the writer compares them.
        if (type.element->kind == FieldKind::Record) type.resize(address, 0);
        // Sized in full before the loop, because queued references keep element addresses and
        // later growth could move the elements.
        type.resize(address, v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i)
            SetValue(comp, *type.element, type.at(address, i), v.items[i], s, n, componentName, fieldName + "[" + std::to_string(i) + "]",
                     refIndex);
        return;
    }
    std::string error;
    if (!FieldValues::Read(type, v, address, error)) Problem(n, s.file, componentName, fieldName, error);
}

void SceneBuilder::SetRecord(Component* comp, const FieldType& type, void* address, const DataValue& v, const FieldSetting& s,
                             const NodeDesc& n, const std::string& componentName, const std::string& fieldName, size_t& refIndex) {
    const RecordInfo& record = *type.record;
    if (!record.registered()) {
        Problem(n, s.file, componentName, fieldName, "record type " + record.name() + " has no registered fields (ENG_RECORD is missing)");
        return;
    }
    if (v.type != DataValue::Type::Object) {
        Problem(n, s.file, componentName, fieldName,
                "expected an object of " + record.name() + " fields (" + record.FieldList() + "), not a " + v.TypeName());
        return;
    }
    // Goes by the members the file wrote, so record fields it does not mention keep their present
    // values.
    for (auto& [name, value] : v.members) {
        const RecordField* f = record.FindField(name);
        if (!f) {
            Problem(n, s.file, componentName, fieldName + "." + name, "unknown field (" + record.name() + " has " + record.FieldList() + ")");
            continue;
        }
        if (std::string error; !f->limit.Check(value, error)) {
            Problem(n, s.file, componentName, fieldName + "." + name, error + "; the field keeps its default");
            continue;
        }
        SetValue(comp, *f->type, f->In(address), value, s, n, componentName, fieldName + "." + name, refIndex);
    }
}

void SceneBuilder::ResolveRefs() {
    for (PendingRef& r : refs_) {
        auto it = built_.find(r.target);
        // The target was not built by this builder, so the field is left alone.
        if (it == built_.end()) continue;
        // A path names an object, but the field may want one of its components; pick returns what
        // fits the field's type, or null if the object has none.
        Object* picked = r.type->pick(it->second);
        if (!picked) {
            Problem(*r.node, r.file, r.componentName, r.fieldName, "object '" + r.target->path + "' has no " + r.type->refTypeName + " component");
            continue;
        }
        r.type->setRef(r.address, picked);
    }
    // Emptied so that a further Build does not write these again; built_ stays, so later trees can
    // still refer to objects built earlier.
    refs_.clear();
}

void SceneBuilder::Activate() {
    // Inner flags first, while the roots are still off, then the roots as one
    // set so that lookups from any Awake see every object of the load.
    std::vector<GameObject*> roots;
    for (auto& [node, go] : order_) {
        // Tests the node's parent, not the transform's, so a tree built below parent_ still counts
        // as a root here. An inactive root is simply left off, with the flags of its children
        // already set for when it is switched on.
        if (node->parent)
            go->SetActive(node->active);
        else if (node->active)
            roots.push_back(go);
    }
    World::Current().ActivateTogether(roots);
}

}  // namespace eng
