#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Field.h"

namespace eng {

class Component;

/// What the data layer knows of one registered component type: its name in
/// data files, how to make one, and its designer-set fields (inherited ones
/// first). Registered once per type by ENG_COMPONENT; lives for the program.
class ComponentInfo {
public:
    using Factory = std::unique_ptr<Component> (*)();
    using Describer = void (*)(ComponentInfo& info);
    using InstanceTest = bool (*)(const Component* c);

    /// Data file name of the type ("Drill").
    const std::string& name() const { return name_; }
    /// False for abstract types, which only lend their fields to subclasses.
    bool canCreate() const { return factory_ != nullptr; }
    /// A fresh component with its defaults and its cloner set; null when abstract.
    std::unique_ptr<Component> Create() const;
    /// True when `c` is of this type or derives from it.
    bool IsInstance(const Component* c) const { return isInstance_ && isInstance_(c); }

    /// Fields in registration order, base-class fields first.
    const std::vector<Field>& fields() const;
    const Field* FindField(std::string_view fieldName) const;
    /// A component holding the defaults, made once on first use; null when abstract.
    const Component* defaults() const;

    /// Registered type by data file name; null when unknown.
    static const ComponentInfo* Find(std::string_view typeName);
    /// Registered type of a live component (by its type name); null when unregistered.
    static const ComponentInfo* Of(const Component* c);
    /// Every registered type, sorted by name.
    static std::vector<const ComponentInfo*> All();

    // Registration (ENG_COMPONENT and its field builder).
    void Setup(std::string name, Factory factory, InstanceTest isInstance, Describer describer);
    void AddField(Field field);
    /// Copies the fields of a registered base type in front of the own ones.
    void InheritFrom(const ComponentInfo& base);
    static void Register(ComponentInfo* info);

private:
    void EnsureDescribed() const;

    std::string name_;
    Factory factory_ = nullptr;
    InstanceTest isInstance_ = nullptr;
    Describer describer_ = nullptr;
    mutable bool described_ = false;
    mutable bool describing_ = false;
    mutable std::vector<Field> fields_;
    mutable std::unique_ptr<Component> defaults_;
};

/// The one ComponentInfo of component type T; filled by ENG_COMPONENT(T).
template <class T>
ComponentInfo& ComponentInfoOf() {
    static ComponentInfo info;
    return info;
}

}  // namespace eng
