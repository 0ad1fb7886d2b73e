#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace eng {
class GameObject;
}

/// The autoplay bot's one finger: presses, moves and releases go into the
/// world's input queue as window events would, so the game cannot tell the
/// bot from a player with a mouse. Places are screen pixels, origin bottom left.
class BotPointer {
public:
    /// Presses on the object's screen place; false (and `why`) when it cannot be aimed at.
    bool PressOn(eng::GameObject* object, std::string& why);
    /// Moves the held pointer to the press place plus `offset` pixels.
    void MoveBy(eng::Vector2 offset);
    /// Lets go where the pointer is.
    void Release();
    /// Where `object` shows on screen.
    static bool ScreenPlaceOf(eng::GameObject* object, eng::Vector2& at, std::string& why);

    bool held() const { return held_; }
    /// The object the pointer went down on, while held.
    eng::GameObject* heldObject() const { return held_ ? heldObject_.get() : nullptr; }

private:
    bool held_ = false;
    eng::Vector2 pressAt_, at_;
    eng::Ref<eng::GameObject> heldObject_;
};
