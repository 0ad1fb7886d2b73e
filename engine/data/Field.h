#pragma once
#include <functional>
#include <string>

#include "engine/data/FieldLimit.h"
#include "engine/data/FieldType.h"

namespace eng {

class Component;

/// One designer-set field of a registered component: its name in data files,
/// its type and where it lives inside a component instance.
struct Field {
    std::string name;
    const FieldType* type = nullptr;
    /// Address of the member inside `c`, which must be of the registering type (or derived).
    std::function<void*(Component* c)> address;
    /// What a file may set it to.
    FieldLimit limit;

    void* In(Component* c) const { return address(c); }
    const void* In(const Component* c) const { return address(const_cast<Component*>(c)); }
};

}  // namespace eng
