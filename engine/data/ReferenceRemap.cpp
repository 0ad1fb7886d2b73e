/*
 * Redirects references inside copied components from the originals to their copies. The installed
 * hook hands RemapPairs the original and copy pairs, which become one map; Apply then walks a
 * copy's registered fields, and RemapValue descends through lists and records to the references.
 */
#include "engine/data/ReferenceRemap.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentInfo.h"

namespace eng {
namespace {

// Checked before a field's address is looked up: most fields hold no reference.
bool MayHoldRefs(const FieldType& type) {
    if (type.isRef() || type.kind == FieldKind::Record) return true;
    return type.kind == FieldKind::List && (type.element->isRef() || type.element->kind == FieldKind::Record);
}

// Rewrites in place. If the map holds A to A2, a list [A, X] becomes [A2, X]; X has no entry and
// stays as it is.
void RemapValue(const FieldType& type, void* value, const ReferenceRemap::Map& map) {
    if (type.isRef()) {
        auto it = map.find(type.getRef(value));
        if (it != map.end()) type.setRef(value, it->second);
    } else if (type.kind == FieldKind::List && MayHoldRefs(type)) {
        for (size_t i = 0, n = type.size(value); i < n; ++i) RemapValue(*type.element, type.at(value, i), map);
    } else if (type.kind == FieldKind::Record) {
        for (const RecordField& f : type.record->fields())
            if (MayHoldRefs(*f.type)) RemapValue(*f.type, f.In(value), map);
    }
}

void RemapPairs(const std::vector<std::pair<Object*, Object*>>& pairs) {
    // The map is complete before the first component is rewritten, so a reference may lead to a
    // copy that comes later in `pairs`.
    ReferenceRemap::Map map(pairs.begin(), pairs.end());
    for (auto& [original, copy] : pairs)
        if (auto* c = dynamic_cast<Component*>(copy)) ReferenceRemap::Apply(c, map);
}

// Every Instantiate in a program that links the data layer remaps references.
const bool hookInstalled = (SetInstantiateHook(&RemapPairs), true);

}  // namespace

void ReferenceRemap::Apply(Component* copy, const Map& originalToCopy) {
    const ComponentInfo* info = ComponentInfo::Of(copy);
    if (!info) return;
    for (const Field& f : info->fields())
        if (MayHoldRefs(*f.type)) RemapValue(*f.type, f.In(copy), originalToCopy);
}

}  // namespace eng
