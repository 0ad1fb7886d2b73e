#pragma once
#include <unordered_map>

namespace eng {

class Component;
class Object;

/// Points the registered reference fields of a copied component at the copies
/// of their targets; references to objects outside the copy stay as they are.
class ReferenceRemap {
public:
    using Map = std::unordered_map<Object*, Object*>;
    /// Rewrites the reference fields (and lists of them) of `copy` through `originalToCopy`.
    static void Apply(Component* copy, const Map& originalToCopy);
};

}  // namespace eng
