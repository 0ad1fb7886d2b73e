#pragma once
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

/// The saved state of one scene object the player may have moved.
struct MySaveObjects {
    /// The object's name.
    std::string name;
    /// World position.
    eng::Vector3 pos;
    /// World rotation; all zero for an object saved inactive.
    eng::Quaternion rot{0, 0, 0, 0};
    /// The object existed and was active in the hierarchy when saved.
    bool active = false;
    /// Name of the object's parent; "null" when it had none.
    std::string parentName = "null";

    /// Field list for the save-file serializer, in declaration order.
    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("pos", pos);
        v("rot", rot);
        v("active", active);
        v("parentName", parentName);
    }
};
