// The renderer's hook for liquid surfaces: the clouds this camera sees go to the fluid pass.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/FluidSplats.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void GlRenderer::DrawFluids(RenderSystem& rs, const View& view, const Matrix4x4& proj, const Matrix4x4& viewMatrix) {
    if (!fluidOk_ || !World::CurrentOrNull()) return;
    std::vector<FluidSplats*> clouds;
    for (FluidSplats* c : FindObjectsOfType<FluidSplats>(false))
        if (c->isActiveAndEnabled() && !c->points.empty() && (view.cullingMask & (1 << c->gameObject()->layer()))) clouds.push_back(c);
    if (clouds.empty()) return;
    GlFluidPass::ViewInfo v;
    v.sceneFbo = sceneFbo_;
    v.x = view.x;
    v.y = view.y;
    v.width = view.width;
    v.height = view.height;
    // The cameras draw into the scene target, below full size when the render scale is under 1.
    const RenderTarget& target = sceneFbo_ == scene_.fbo ? scene_ : frame_;
    v.surfaceW = target.w;
    v.surfaceH = target.h;
    v.view = viewMatrix;
    v.proj = proj;
    v.emptyVao = emptyVao_;
    Light* sun = rs.sun();
    v.sunDir = sun ? sun->transform()->forward() : Vector3{0.3f, -1.0f, 0.2f};
    v.sunColor = sun ? sun->color * std::max(0.0f, sun->intensity) : Color::white();
    const float ambient = rs.settings.ambientIntensity;
    v.ambientSky = rs.settings.ambientSky * ambient;
    v.ambientGround = rs.settings.ambientGround * ambient;
    rs.mutableStats().drawCalls += fluid_.Draw(clouds, v);
    // Back to the state the camera's later passes expect.
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    gl::Viewport(view.x, view.y, view.width, view.height);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
}

}  // namespace eng
