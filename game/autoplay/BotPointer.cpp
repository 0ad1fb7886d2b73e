/*
 * Turns a scene object into a screen place and queues the mouse events that press, drag and
 * release there. A press fixes the anchor and marks the pointer as held, and moves and releases
 * are ignored until then.
 */
#include "game/autoplay/BotPointer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptTargets.h"

namespace {
eng::InputSystem& Input() { return eng::World::Current().GetSystem<eng::InputSystem>(); }
}  // namespace

bool BotPointer::ScreenPlaceOf(eng::GameObject* object, eng::Vector2& at, std::string& why) {
    if (!object || !object->activeInHierarchy()) {
        why = "not in the scene or not shown";
        return false;
    }
    return eng::ScriptTargets::Find(object, at, why);
}

bool BotPointer::PressOn(eng::GameObject* object, std::string& why) {
    // Only one press can be down, so an earlier hold ends here even if the new aim then fails.
    if (held_) Release();
    eng::Vector2 at;
    if (!ScreenPlaceOf(object, at, why)) return false;
    Input().Queue(eng::InputEvent::MouseMove(at));
    Input().Queue(eng::InputEvent::MouseButton(0, true, at));
    held_ = true;
    pressAt_ = at_ = at;
    heldObject_ = object;
    return true;
}

void BotPointer::MoveBy(eng::Vector2 offset) {
    if (!held_) return;
    // Measured from the press place, so repeating an offset holds the pointer still instead of
    // adding up.
    at_ = pressAt_ + offset;
    Input().Queue(eng::InputEvent::MouseMove(at_));
}

void BotPointer::Release() {
    if (!held_) return;
    Input().Queue(eng::InputEvent::MouseButton(0, false, at_));
    held_ = false;
    heldObject_ = nullptr;
}
