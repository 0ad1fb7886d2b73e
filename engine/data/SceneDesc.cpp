/*
 * Defines the special members of ObjectPatch and ObjectEntry, which contain each other: a patch
 * lists added child entries, and an entry holds patches by value.
 */
#include "engine/data/SceneDesc.h"

namespace eng {

ObjectPatch::ObjectPatch() = default;
ObjectPatch::~ObjectPatch() = default;
ObjectPatch::ObjectPatch(const ObjectPatch&) = default;
// Being noexcept lets a growing vector move its elements instead of copying whole entry trees.
ObjectPatch::ObjectPatch(ObjectPatch&&) noexcept = default;
ObjectPatch& ObjectPatch::operator=(const ObjectPatch&) = default;
ObjectPatch& ObjectPatch::operator=(ObjectPatch&&) noexcept = default;

ObjectEntry::ObjectEntry() = default;
ObjectEntry::~ObjectEntry() = default;
ObjectEntry::ObjectEntry(const ObjectEntry&) = default;
ObjectEntry::ObjectEntry(ObjectEntry&&) noexcept = default;
ObjectEntry& ObjectEntry::operator=(const ObjectEntry&) = default;
ObjectEntry& ObjectEntry::operator=(ObjectEntry&&) noexcept = default;

}  // namespace eng
