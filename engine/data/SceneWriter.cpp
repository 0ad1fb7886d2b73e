/*
 * Turns live GameObjects into a DataValue tree and lets JsonText make the text from it. Write
 * builds one entry per root through ObjectValue, which calls itself for the children and
 * ComponentValue for the components. ComponentValue compares fields with the registered defaults
 * and hands RefValue to FieldValues for turning references into paths. Save adds the file side: it
 * resolves the content path first, then passes the finished text to AtomicWriter. The order in
 * which members are appended is the key order of the tree.
 */
#include "engine/data/SceneWriter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentInfo.h"
#include "engine/data/Content.h"
#include "engine/data/FieldValues.h"
#include "engine/data/JsonText.h"
#include "engine/storage/AtomicWriter.h"

namespace eng {
namespace {

using Type = DataValue::Type;

DataValue Text(const std::string& s) {
    DataValue v;
    v.type = Type::String;
    v.text = s;
    return v;
}

DataValue Flag(bool b) {
    DataValue v;
    v.type = Type::Bool;
    v.boolean = b;
    return v;
}

DataValue Floats(Vector3 p, bool angles) {
    DataValue v;
    v.type = Type::Array;
    for (float f : {p.x, p.y, p.z}) {
        // Angles read back from rotations carry float noise (89.99999); four decimals keep diffs quiet.
        if (angles) {
            f = std::round(f * 10000.0f) / 10000.0f;
            // Rounding can land on a full turn: 359.99998 becomes 360, which is brought back to 0
            // so that ObjectValue sees an unturned axis.
            if (f >= 360.0f) f -= 360.0f;
        }
        DataValue n;
        n.type = Type::Float;
        // Negative zero also compares equal to 0.0f, so this drops its sign and both zeros are
        // stored alike.
        n.number = f == 0.0f ? 0.0 : f;
        v.items.push_back(n);
    }
    return v;
}

// Climbs from the object to its root, putting each name in front: Tip below Mast below Ship gives
// "Ship/Mast/Tip". The result has no leading slash; RefValue adds one for its lookup.
std::string PathOf(const GameObject* go) {
    std::string path;
    for (const Transform* t = go->transform(); t; t = t->parent()) path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// Reduces a component reference to the path of its GameObject, so the text does not say which
// component was meant. An empty reference, or a target that is neither a GameObject nor a
// component on one, gives a default-constructed DataValue.
DataValue RefValue(const FieldType& type, const void* value) {
    Object* target = type.getRef(value);
    if (!target) return DataValue{};
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
    if (!go) return DataValue{};
    std::string path = PathOf(go);
    // Looks the path up again from the root, because siblings may share a name and the path cannot
    // tell them apart. The path is written even when the check fails, and an inactive target gets
    // no warning.
    if (GameObject::Find("/" + path) != go && go->activeInHierarchy())
        Log::Warning("Reference written as '" + path + "' reaches another object first (same names on one level)", go);
    return Text(path);
}


DataValue ComponentValue(const Component& c, const ComponentInfo& info) {
    DataValue v;
    v.type = Type::Object;
    v.members.emplace_back("type", Text(info.name()));
    if (auto* b = dynamic_cast<const Behaviour*>(&c); b && !b->enabled()) v.members.emplace_back("enabled", Flag(false));
    const Component* defaults = info.defaults();
    DataValue fields;
    fields.type = Type::Object;
    for (const Field& f : info.fields()) {
        const void* value = f.In(&c);
        // A type may have no defaults instance; the comparison and the writer then receive null in
        // its place.
        const void* defaultValue = defaults ? f.In(defaults) : nullptr;
        if (FieldValues::IsDefault(*f.type, value, defaultValue)) continue;
        fields.members.emplace_back(f.name, FieldValues::Write(*f.type, value, defaultValue, &RefValue));
    }
    if (!fields.members.empty()) v.members.emplace_back("fields", std::move(fields));
    return v;
}

// Builds the entry for one object and, by recursion, for its whole subtree. Pose values are the
// local ones, so an entry is only meaningful below the same parent.
DataValue ObjectValue(const GameObject& go) {
    DataValue v;
    v.type = Type::Object;
    v.members.emplace_back("name", Text(go.name()));
    if (go.tag() != "Untagged") v.members.emplace_back("tag", Text(go.tag()));
    if (go.layer() != 0) v.members.emplace_back("layer", Text(Layers::LayerToName(go.layer())));
    if (!go.activeSelf()) v.members.emplace_back("active", Flag(false));
    const Transform* t = go.transform();
    if (t->localPosition() != Vector3()) v.members.emplace_back("position", Floats(t->localPosition(), false));
    Vector3 euler = t->localEulerAngles();
    DataValue rotation = Floats(euler, true);
    // Tested on the rounded numbers, not on the raw angles: a leftover of 0.00003 degrees has
    // already become 0, so no rotation key is written for it.
    bool turned = false;
    for (auto& n : rotation.items) turned |= n.number != 0.0;
    if (turned) v.members.emplace_back("rotation", std::move(rotation));
    if (t->localScale() != Vector3::one()) v.members.emplace_back("scale", Floats(t->localScale(), false));
    DataValue components;
    components.type = Type::Array;
    for (auto& c : go.components()) {
        // The transform is in the component list too, but its values are already written as
        // position, rotation and scale.
        if (c.get() == t || c->destroyPending()) continue;
        const ComponentInfo* info = ComponentInfo::Of(c.get());
        if (!info) {
            Log::Warning(std::string("Not written: ") + c->typeName() + " has no field registration", &go);
            continue;
        }
        components.items.push_back(ComponentValue(*c, *info));
    }
    if (!components.items.empty()) v.members.emplace_back("components", std::move(components));
    DataValue children;
    children.type = Type::Array;
    for (const Transform* child : t->children())
        if (!child->gameObject()->destroyPending()) children.items.push_back(ObjectValue(*child->gameObject()));
    if (!children.items.empty()) v.members.emplace_back("children", std::move(children));
    return v;
}

}  // namespace

std::string SceneWriter::Write(const std::vector<GameObject*>& roots, const std::string& sceneName) {
    DataValue doc;
    doc.type = Type::Object;
    if (!sceneName.empty()) doc.members.emplace_back("name", Text(sceneName));
    DataValue objects;
    objects.type = Type::Array;
    // Null roots and roots waiting to be destroyed are skipped. The objects array is written even
    // when it ends up empty.
    for (GameObject* go : roots)
        if (go && !go->destroyPending()) objects.items.push_back(ObjectValue(*go));
    doc.members.emplace_back("objects", std::move(objects));
    return JsonText::Write(doc);
}

bool SceneWriter::Save(const Scene& scene, const std::string& contentFile, std::string& error) {
    std::string path;
    // Resolving comes first, so a refused name returns before the scene is walked or a file is
    // touched.
    if (!Content::Resolve(contentFile, path, error)) return false;
    return AtomicWriter::Write(path, Write(scene.GetRootGameObjects(), scene.name()), error);
}

}  // namespace eng
