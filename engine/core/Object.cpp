/*
 * Keeps a process-wide slot table that turns handles into live object pointers. Construction takes
 * a freed slot or appends one, destruction empties it and raises its generation, and lookup
 * accepts a handle only while the generations match. Freed slots form a linked list in which index
 * 0 marks the end.
 */
#include "engine/core/Object.h"

#include <vector>

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: index 0 means none
    uint32_t freeHead = 0;
};

Table& table() {
    static Table* t = new Table();  // objects may die during static destruction
    return *t;
}

}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    // If slot 3 had generation 1, its next object gets {3, 2}, and old {3, 1} handles resolve to
    // null.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    s.nextFree = t.freeHead;
    t.freeHead = handle_.index;
}

Object* Object::Resolve(Handle h) {
    if (h.index == 0) return nullptr;
    Table& t = table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace eng
