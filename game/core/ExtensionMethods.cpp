/*
 * Moves transforms along one axis, finds descendants by name and manages pointer-event listeners.
 * AddListener appends an entry only when none has the kind, so a list built through it alone holds
 * one entry per kind; the remove methods stop at the first match accordingly.
 */
#include "game/core/ExtensionMethods.h"

namespace {
eng::Vector3 ChangeAxis(eng::Transform* t, int axis, float value) {
    eng::Vector3 p = t->position();
    p[axis] = value;
    t->SetPosition(p);
    return p;
}
}  // namespace

eng::Vector3 ExtensionMethods::ChangeX(eng::Transform* t, float x) { return ChangeAxis(t, 0, x); }
eng::Vector3 ExtensionMethods::ChangeY(eng::Transform* t, float y) { return ChangeAxis(t, 1, y); }
eng::Vector3 ExtensionMethods::ChangeZ(eng::Transform* t, float z) { return ChangeAxis(t, 2, z); }

// Compares only what lies below `t`, not `t` itself. If A and B are siblings and A holds another
// B, a search for B returns the inner one, because A's whole subtree comes first.
eng::Transform* ExtensionMethods::FindBelow(eng::Transform* t, std::string_view name) {
    if (!t) return nullptr;
    for (eng::Transform* c : t->children()) {
        if (c->name() == name) return c;
        if (eng::Transform* deeper = FindBelow(c, name)) return deeper;
    }
    return nullptr;
}

void ExtensionMethods::AddListener(eng::EventTrigger* trigger, eng::EventTriggerType kind,
                                   const eng::TriggerEvent::Handler& action) {
    for (auto& entry : trigger->triggers)
        if (entry.eventID == kind) {
            entry.callback.AddListener(action);
            return;
        }
    eng::EventTrigger::Entry entry;
    entry.eventID = kind;
    entry.callback.AddListener(action);
    trigger->triggers.push_back(std::move(entry));
}

void ExtensionMethods::RemoveListener(eng::EventTrigger* trigger, eng::EventTriggerType kind,
                                      const eng::TriggerEvent::Handler& action) {
    for (auto& entry : trigger->triggers)
        if (entry.eventID == kind) {
            // The entry stays even when its last listener goes, and a later AddListener reuses it.
            entry.callback.RemoveListener(action);
            return;
        }
}

void ExtensionMethods::RemoveAllListeners(eng::EventTrigger* trigger, eng::EventTriggerType kind) {
    for (auto& entry : trigger->triggers)
        if (entry.eventID == kind) {
            entry.callback.RemoveAllListeners();
            return;
        }
}
