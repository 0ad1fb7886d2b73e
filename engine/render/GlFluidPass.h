#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/render/GlFunctions.h"
#include "engine/render/GlProgram.h"

namespace eng {

class FluidSplats;

/// Draws FluidSplats clouds into a camera's view as a smooth liquid surface:
///  1. the scene's depth is copied so the splats hide behind what is in front;
///  2. every point is a camera-facing quad whose fragments write the depth of
///     a sphere (the nearest sphere wins);
///  3. that depth is smoothed by a separable bilateral blur (two passes), so
///     the spheres merge into one surface but the edges against the scene stay;
///  4. the smoothed depth is turned back into view-space positions, normals are
///     taken from neighbouring pixels, and the surface is lit and written, with
///     its depth, into the scene.
/// Passes 3 and 4 touch only the clouds' box on screen. The shaders keep to
/// GLSL ES 3.00 (WebGL2): depth textures sampled without comparison, RGBA8
/// colour targets, no float render targets.
class GlFluidPass {
public:
    GlFluidPass() = default;
    ~GlFluidPass();
    GlFluidPass(const GlFluidPass&) = delete;
    GlFluidPass& operator=(const GlFluidPass&) = delete;

    /// Builds the programs; false (logged) when the driver refuses them.
    bool Initialize(bool gles);

    struct ViewInfo {
        GLuint sceneFbo = 0;  ///< bound again at the end; its depth is read and written
        int x = 0, y = 0, width = 0, height = 0;
        int surfaceW = 0, surfaceH = 0;  ///< size of the scene target
        Matrix4x4 view, proj;
        Vector3 sunDir;  ///< world direction the sunlight travels
        Color sunColor, ambientSky, ambientGround;
        GLuint emptyVao = 0;
    };
    /// Draws every enabled cloud of the current world; returns the draw calls made.
    int Draw(const std::vector<FluidSplats*>& clouds, const ViewInfo& view);

private:
    bool EnsureTargets(int width, int height);
    bool ScreenBox(const std::vector<FluidSplats*>& clouds, const ViewInfo& v, int box[4]) const;
    void DrawSplats(FluidSplats& cloud, const ViewInfo& v);

    bool ok_ = false;
    GlProgram splat_, blur_, shade_;
    GLuint vao_ = 0, vbo_ = 0;
    // Target 0 holds the splats' depth; 1 and 2 the two blur passes.
    GLuint fbo_[3] = {0, 0, 0}, color_[3] = {0, 0, 0}, depth_[3] = {0, 0, 0};
    int w_ = 0, h_ = 0;
    std::vector<float> vertices_;
};

}  // namespace eng
