/*
 * Forwards cursor lock and visibility to the current world's input system. Without one, the reads
 * answer with an unlocked, visible cursor and the setters drop the value, so it is not applied
 * later.
 */
#include "engine/input/Cursor.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace eng {

CursorLockMode Cursor::lockState() {
    InputSystem* s = Input::system();
    return s ? s->cursorLockState() : CursorLockMode::None;
}

void Cursor::SetLockState(CursorLockMode mode) {
    if (InputSystem* s = Input::system()) s->SetCursorLockState(mode);
}

bool Cursor::visible() {
    InputSystem* s = Input::system();
    return s ? s->cursorVisible() : true;
}

void Cursor::SetVisible(bool visible) {
    if (InputSystem* s = Input::system()) s->SetCursorVisible(visible);
}

}  // namespace eng
