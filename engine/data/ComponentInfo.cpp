/*
 * Keeps a process-wide list of component types, found by name, with the fields and default
 * instance of each. Registering stores only a pointer; a type's describer runs when its fields are
 * first needed, and InheritFrom then describes the base before merging. One recursive mutex covers
 * the list, the describing and the defaults.
 */
#include "engine/data/ComponentInfo.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

struct Registry {
    std::vector<ComponentInfo*> types;
    // Describing a type may describe its bases first, from the same thread.
    std::recursive_mutex mutex;
};

Registry& registry() {
    // Built on first use, so the order of static initialisers does not matter, and never deleted,
    // so it outlives static destruction.
    static Registry* r = new Registry();  // used during static initialisation
    return *r;
}

}  // namespace

void ComponentInfo::Setup(std::string name, Factory factory, InstanceTest isInstance, Describer describer) {
    name_ = std::move(name);
    factory_ = factory;
    isInstance_ = isInstance;
    describer_ = describer;
}

void ComponentInfo::Register(ComponentInfo* info) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // A clash is only reported. Both types stay listed, and Find returns the earlier one.
    for (ComponentInfo* t : r.types)
        if (t != info && t->name_ == info->name_)
            Log::Error("Two component types register the data name '" + info->name_ + "'; files will load the first");
    if (std::find(r.types.begin(), r.types.end(), info) == r.types.end()) r.types.push_back(info);
}

void ComponentInfo::EnsureDescribed() const {
    std::lock_guard lock(registry().mutex);
    // describing_ is seen set only by the describing thread coming back in, which would otherwise
    // recurse forever. Other threads wait at the lock until the fields are complete.
    if (described_ || describing_) return;
    describing_ = true;
    if (describer_) describer_(const_cast<ComponentInfo&>(*this));
    describing_ = false;
    described_ = true;
}

void ComponentInfo::AddField(Field field) {
    for (auto& f : fields_)
        if (f.name == field.name) {
            Log::Error("Component " + name_ + " registers the field '" + field.name + "' twice; the later one wins");
            // Replaced in place, so the field keeps its position.
            f = std::move(field);
            return;
        }
    fields_.push_back(std::move(field));
}

void ComponentInfo::InheritFrom(const ComponentInfo& base) {
    if (base.name_.empty()) {
        Log::Error("Component " + name_ + " inherits from a base type that has no ENG_COMPONENT registration");
        return;
    }
    base.EnsureDescribed();
    // Base fields come first, and an own field replaces its namesake there: base speed, mass with
    // own mass, colour gives speed, own mass, colour.
    std::vector<Field> merged = base.fields_;
    for (auto& own : fields_) {
        auto same = std::find_if(merged.begin(), merged.end(), [&](const Field& f) { return f.name == own.name; });
        if (same != merged.end())
            *same = own;
        else
            merged.push_back(own);
    }
    fields_ = std::move(merged);
}

const std::vector<Field>& ComponentInfo::fields() const {
    EnsureDescribed();
    return fields_;
}

const Field* ComponentInfo::FindField(std::string_view fieldName) const {
    // The pointer refers into fields_, so it holds only while no field is added.
    for (auto& f : fields())
        if (f.name == fieldName) return &f;
    return nullptr;
}

std::unique_ptr<Component> ComponentInfo::Create() const { return factory_ ? factory_() : nullptr; }

const Component* ComponentInfo::defaults() const {
    std::lock_guard lock(registry().mutex);
    // Created once and then shared by all callers; null when there is no factory.
    if (!defaults_ && factory_) defaults_ = factory_();
    return defaults_.get();
}

const ComponentInfo* ComponentInfo::Find(std::string_view typeName) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (ComponentInfo* t : r.types)
        if (t->name_ == typeName) return t;
    return nullptr;
}

const ComponentInfo* ComponentInfo::Of(const Component* c) {
    if (!c) return nullptr;
    const ComponentInfo* info = Find(c->typeName());
    // A matching name is not enough: the object must also pass the type's own instance test.
    return info && info->IsInstance(c) ? info : nullptr;
}

std::vector<const ComponentInfo*> ComponentInfo::All() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<const ComponentInfo*> out(r.types.begin(), r.types.end());
    // Sorted by name, since registration order may vary with static initialisation.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name_ < b->name_; });
    return out;
}

}  // namespace eng
