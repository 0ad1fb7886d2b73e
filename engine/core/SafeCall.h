#pragma once
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace eng {

/// Runs one of a component's callbacks; an error it throws is logged as
/// "<Type>.<what> failed: ..." with the component as context, and the caller
/// goes on with the next component.
template <class F>
void SafeCall(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(c->typeName()) + "." + what + " failed: " + e.what(), c);
    } catch (...) {
        Log::Error(std::string(c->typeName()) + "." + what + " failed with an unknown error", c);
    }
}

}  // namespace eng
