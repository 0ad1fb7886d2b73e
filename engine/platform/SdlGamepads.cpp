/*
 * Owns the open controller handles, opening them on GamepadAdded and closing them on the matching
 * GamepadRemoved. Events of other kinds pass through with true. If the controller subsystem did
 * not start, added pads are refused and the destructor has no subsystem to release.
 */
#include "engine/platform/SdlGamepads.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace eng {

SdlGamepads::SdlGamepads() {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) Log::Warning(std::string("No game controllers: ") + SDL_GetError());
}

SdlGamepads::~SdlGamepads() {
    // Handles have to be closed while the subsystem is still running, so this comes before the
    // quit.
    for (auto& [id, pad] : open_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    open_.clear();
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Handle(const PlatformEvent& e) {
    using K = PlatformEvent::Kind;
    if (e.kind == K::GamepadAdded) {
        if (!ready_) return false;
        SDL_GameController* pad = SDL_GameControllerOpen(static_cast<int>(e.fingerId));
        if (!pad) {
            Log::Warning("Game controller " + std::to_string(e.fingerId) + " cannot be opened: " + SDL_GetError());
            return false;
        }
        // Device indices shift as pads come and go, while the instance id stays with the pad and
        // is what a removal names, so it serves as the key.
        int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (open_.count(id)) {
            // SDL reports pads present at start-up twice at times; one handle is enough.
            SDL_GameControllerClose(pad);
            return false;
        }
        open_[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("Game controller opened: ") + (name ? name : "unnamed"));
        return true;
    }
    if (e.kind == K::GamepadRemoved) {
        auto it = open_.find(static_cast<int>(e.fingerId));
        if (it == open_.end()) return false;
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
        open_.erase(it);
        Log::Info("Game controller closed");
        return true;
    }
    return true;
}

}  // namespace eng
