#pragma once
#include <string>
#include <vector>

#include "engine/render/Color32.h"

namespace eng {

class RenderSystem;

/// What draws a RenderSystem's frame (the OpenGL backend; none when headless).
class GraphicsBackend {
public:
    virtual ~GraphicsBackend() = default;
    /// Draws every camera's view into a `width` × `height` surface.
    virtual void RenderFrame(RenderSystem& system, int width, int height) = 0;
    /// Reads the picture just drawn, rows bottom up; false when it cannot.
    virtual bool ReadPixels(std::vector<Color32>& out, int& width, int& height) = 0;
    /// Waits until the GPU has done everything asked of it (benchmarks, timing).
    virtual void Finish() {}
    /// A short description for the log ("OpenGL 4.5 (Core Profile) Mesa ...").
    virtual std::string description() const = 0;
};

}  // namespace eng
