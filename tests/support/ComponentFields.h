#pragma once
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/ComponentInfo.h"

namespace test {

/// A designer-set field of a component, by its registered type and field
/// name, for fixtures that wire components the way a scene file would.
/// Throws when the type has no such field, so a renamed field fails loudly.
template <class T>
T& FieldOf(eng::Component* c, const char* type, const char* name) {
    const eng::ComponentInfo* info = eng::ComponentInfo::Find(type);
    const eng::Field* f = info ? info->FindField(name) : nullptr;
    if (!f) throw std::runtime_error(std::string("no field ") + type + "." + name);
    return *static_cast<T*>(f->address(c));
}

}  // namespace test
