#pragma once
#include <memory>
#include <string>

#include "engine/render/GraphicsBackend.h"

namespace eng {

/// Resolves an OpenGL function by name (the platform passes SDL_GL_GetProcAddress).
using GlLoader = void* (*)(const char* name);

/// Makes the OpenGL renderer for the context current on this thread: desktop
/// GL 3.3 core, or GLES 3.0 when `gles`. Null with `error` set when the
/// context lacks functions or even the fallback shader does not compile.
std::unique_ptr<GraphicsBackend> CreateGlBackend(GlLoader loader, bool gles, std::string& error);

}  // namespace eng
