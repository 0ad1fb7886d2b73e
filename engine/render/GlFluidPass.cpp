/*
 * Renders point clouds as one lit liquid skin, passing the surface from step to step in a pair of
 * textures: depth holds its shape, and colour alpha says which pixels are fluid. Initialize must
 * succeed before Draw does anything; a failed build or incomplete target clears ok_, and Draw then
 * returns 0. Draw sizes the targets, bounds the clouds on screen, and uses that box as the scissor
 * for the copy, clears and passes that follow. Targets are chained 0, 1, 2, so no pass samples the
 * target it writes.
 */
#include "engine/render/GlFluidPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Vector4.h"
#include "engine/render/FluidSplats.h"

namespace eng {

namespace {

// Attribute locations 0 and 2 must match the vertex array set up in Initialize. The corner runs
// from -1 to 1 and is passed on unscaled, so the fragment shader can use it as a position within a
// unit disc.
const char* const kSplatVertex = R"GLSL(
layout(location = 0) in vec3 aCenter;
layout(location = 2) in vec2 aCorner;
uniform mat4 uView;
uniform mat4 uProj;
uniform float uRadius;
out vec2 vCorner;
out vec3 vCenter;
void main() {
    vec3 c = (uView * vec4(aCenter, 1.0)).xyz;
    vCorner = aCorner;
    vCenter = c;
    // The quad stands at the sphere's front (view space looks down +z), so its fragments are never behind it.
    gl_Position = uProj * vec4(c + vec3(aCorner * uRadius, -uRadius), 1.0);
}
)GLSL";

// Cuts the quad to a disc and lifts each fragment onto the near half of the sphere. At corner
// (0.6, 0), d2 is 0.36 and the root is 0.8, so the surface lies 0.8 radii in front of the centre.
// The alpha of 1 marks the pixel as fluid for the passes that follow, which test it against 0.5.
const char* const kSplatFragment = R"GLSL(
in vec2 vCorner;
in vec3 vCenter;
uniform mat4 uProj;
uniform float uRadius;
out vec4 oColor;
void main() {
    float d2 = dot(vCorner, vCorner);
    if (d2 > 1.0) discard;
    vec3 p = vCenter + vec3(vCorner * uRadius, -sqrt(1.0 - d2) * uRadius);
    vec4 clip = uProj * vec4(p, 1.0);
    gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
    oColor = vec4(1.0);
}
)GLSL";

// One triangle over the whole target; the passes read by pixel.
const char* const kScreenVertex = R"GLSL(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// Bilateral: neighbours at a very different depth (another part of the stream,
// the scene behind an edge) do not pull the surface towards them.
const char* const kBlurFragment = R"GLSL(
uniform highp sampler2D uDepth;
uniform sampler2D uMask;
uniform vec2 uInvSize;
uniform vec2 uDir;
uniform float uPxPerUnit;
uniform float uWorldBlur;
uniform float uA;
uniform float uB;
uniform float uFalloff;
out vec4 oColor;
float Linear(float d) { return uB / ((d * 2.0 - 1.0) - uA); }
void main() {
    vec2 uv = gl_FragCoord.xy * uInvSize;
    if (texture(uMask, uv).a < 0.5) discard;
    float z0 = Linear(texture(uDepth, uv).r);
    // The filter keeps its size in the world: wide up close, narrow far away.
    // Capped so the taps stay two pixels apart at most: wider gaps alias into a fine checker.
    float px = min(uPxPerUnit * uWorldBlur / max(z0, 1e-3), 12.0);
    vec2 step = uDir * uInvSize * (px / 6.0);
    float sum = 0.0;
    float wsum = 0.0;
    for (int i = -6; i <= 6; ++i) {
        vec2 t = uv + step * float(i);
        if (texture(uMask, t).a < 0.5) continue;
        float z = Linear(texture(uDepth, t).r);
        float r = float(i) / 6.0;
        float dz = z - z0;
        float w = exp(-2.0 * r * r - dz * dz * uFalloff);
        sum += z * w;
        wsum += w;
    }
    float z = sum / wsum;
    gl_FragDepth = (uA + uB / z) * 0.5 + 0.5;
    oColor = vec4(1.0);
}
)GLSL";

// Rebuilds view positions from depth and lights the surface. Texture reads divide by the whole
// surface size, while NDC is measured within the view rectangle, so a view that fills only part of
// the target still unprojects correctly. Slope avoids averaging across a jump: at z = 10 with
// depth steps of 0.01 and 0.5, the limit is 0.03 + 0.1 = 0.13, so it uses the 0.01 side alone.
const char* const kShadeFragment = R"GLSL(
uniform highp sampler2D uDepth;
uniform sampler2D uMask;
uniform vec2 uInvSize;
uniform vec4 uViewRect;
uniform mat4 uInvProj;
uniform vec3 uSunDirView;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uUpView;
uniform vec3 uColor;
uniform float uGloss;
out vec4 oColor;
vec3 ViewPos(vec2 frag) {
    float d = texture(uDepth, frag * uInvSize).r;
    vec2 ndc = (frag - uViewRect.xy) / uViewRect.zw * 2.0 - 1.0;
    vec4 p = uInvProj * vec4(ndc, d * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}
bool Fluid(vec2 frag) { return texture(uMask, frag * uInvSize).a >= 0.5; }
// Central where both neighbours lie on the surface; at an edge (no fluid, or a
// jump in depth) the one-sided difference towards the side that stays on it.
vec3 Slope(vec3 p, vec3 plus, vec3 minus, bool hasPlus, bool hasMinus) {
    float dp = abs(plus.z - p.z), dm = abs(p.z - minus.z);
    if (!hasPlus && !hasMinus) return vec3(0.0);  // a sliver one pixel wide: no slope to read
    if (hasPlus && hasMinus && max(dp, dm) < 3.0 * min(dp, dm) + 0.01 * p.z) return (plus - minus) * 0.5;
    bool usePlus = hasPlus && (!hasMinus || dp < dm);
    return usePlus ? plus - p : p - minus;
}
void main() {
    vec2 f = gl_FragCoord.xy;
    if (!Fluid(f)) discard;
    vec3 p = ViewPos(f);
    vec3 xp = ViewPos(f + vec2(1.0, 0.0)), xm = ViewPos(f - vec2(1.0, 0.0));
    vec3 yp = ViewPos(f + vec2(0.0, 1.0)), ym = ViewPos(f - vec2(0.0, 1.0));
    vec3 dx = Slope(p, xp, xm, Fluid(f + vec2(1.0, 0.0)), Fluid(f - vec2(1.0, 0.0)));
    vec3 dy = Slope(p, yp, ym, Fluid(f + vec2(0.0, 1.0)), Fluid(f - vec2(0.0, 1.0)));
    vec3 c0 = cross(dx, dy);
    // Slivers (a thin run over the floor, a drop seen edge on) are lit as if they faced up.
    vec3 n = dot(c0, c0) > 1e-20 ? normalize(c0) : uUpView;
    if (n.z > 0.0) n = -n;  // towards the camera
    vec3 l = -uSunDirView;
    // Wrapped: a matte body with soft shading, so a stray normal at an edge does not show as a dark speck.
    float diffuse = clamp((dot(n, l) + 0.5) / 1.5, 0.0, 1.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, dot(n, uUpView) * 0.5 + 0.5);
    vec3 v = normalize(-p);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * uGloss;
    // A little darker where the surface turns away: a wet, heavy body rather than a flat disc.
    float rim = 1.0 - 0.2 * pow(1.0 - max(dot(n, v), 0.0), 2.0);
    vec3 c = uColor * (ambient * 0.8 + uSunColor * diffuse * 0.7) * rim + uSunColor * highlight;
    oColor = vec4(c, 1.0);
    gl_FragDepth = texture(uDepth, f * uInvSize).r;
}
)GLSL";

// Acts on the texture bound at the moment, and serves the colour masks as well as the depth
// textures. There are no mipmaps, so the default minifying filter would leave the textures
// incomplete. Compare mode off lets a plain sampler2D read the stored depth, and clamping makes
// taps past the border repeat the edge pixel.
void DepthTextureParams() {
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
}

}  // namespace

// A zero handle was never created, so for a pass that was never initialised this body makes no GL
// call. Otherwise the GL context must still be current here.
GlFluidPass::~GlFluidPass() {
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    for (int i = 0; i < 3; ++i) {
        if (fbo_[i]) gl::DeleteFramebuffers(1, &fbo_[i]);
        if (color_[i]) gl::DeleteTextures(1, &color_[i]);
        if (depth_[i]) gl::DeleteTextures(1, &depth_[i]);
    }
}

// The programs build in order and the first failure stops the rest. The vertex array and buffer
// are made only after all three succeed.
bool GlFluidPass::Initialize(bool gles) {
    ok_ = splat_.Build("FluidSplat", kSplatVertex, kSplatFragment, gles) && blur_.Build("FluidBlur", kScreenVertex, kBlurFragment, gles) &&
          shade_.Build("FluidShade", kScreenVertex, kShadeFragment, gles);
    if (!ok_) {
        Log::Error("Renderer: the fluid surface programs did not build; fluids are not drawn");
        return false;
    }
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindVertexArray(vao_);
    // The attribute pointers record whichever buffer is bound when they are set, so this bind has
    // to come first.
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A vertex is 20 bytes: the centre at offset 0 and the corner at offset 12. DrawSplats must
    // write its floats in the same order.
    const GLsizei stride = 5 * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    gl::BindVertexArray(0);
    return true;
}

// Makes the handles once and reallocates their storage when the surface size changes. The new
// storage has undefined contents, so Draw has to fill or clear a target before reading it.
bool GlFluidPass::EnsureTargets(int width, int height) {
    if (fbo_[0] && width == w_ && height == h_) return true;
    for (int i = 0; i < 3; ++i) {
        if (!fbo_[i]) {
            gl::GenFramebuffers(1, &fbo_[i]);
            gl::GenTextures(1, &color_[i]);
            gl::GenTextures(1, &depth_[i]);
        }
        gl::BindTexture(GL_TEXTURE_2D, color_[i]);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        DepthTextureParams();
        // The scene's depth buffer is DEPTH24_STENCIL8: the same format lets it be copied in.
        gl::BindTexture(GL_TEXTURE_2D, depth_[i]);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, width, height, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, nullptr);
        DepthTextureParams();
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_[i], 0);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth_[i], 0);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Renderer: the fluid surface targets cannot be made; fluids are not drawn");
            // Forgets the size and switches the pass off, so later Draw calls return early instead
            // of retrying and logging each frame.
            w_ = h_ = 0;
            ok_ = false;
            return false;
        }
    }
    gl::BindTexture(GL_TEXTURE_2D, 0);
    w_ = width;
    h_ = height;
    return true;
}

// Gives the clouds' bounds as x, y, width and height in target pixels, or false when nothing can
// show. The margin leaves room for a sphere's radius plus the blur's reach, so the taps stay
// within pixels refreshed this frame.
bool GlFluidPass::ScreenBox(const std::vector<FluidSplats*>& clouds, const ViewInfo& v, int box[4]) const {
    const Matrix4x4 viewProj = v.proj * v.view;
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    float margin = 0.0f;
    bool any = false;
    for (FluidSplats* c : clouds) {
        for (Vector3 p : c->points) {
            Vector4 clip = viewProj * Vector4(p, 1.0f);
            if (clip.w <= 1e-4f) {
                // Behind the camera: the box cannot be bounded, take the whole view.
                lo[0] = lo[1] = -1.0f;
                hi[0] = hi[1] = 1.0f;
                any = true;
                // Leaves only this cloud's loop. Other clouds may still push the bounds past the
                // view, which the clamps below undo.
                break;
            }
            float x = clip.x / clip.w, y = clip.y / clip.w;
            lo[0] = std::min(lo[0], x);
            lo[1] = std::min(lo[1], y);
            hi[0] = std::max(hi[0], x);
            hi[1] = std::max(hi[1], y);
            // A sphere's size on screen, for the nearest point the largest.
            margin = std::max(margin, c->radius * (1.0f + c->smoothing) * v.proj(1, 1) / clip.w * 0.5f * static_cast<float>(v.height) + 2.0f);
            any = true;
        }
    }
    if (!any) return false;
    auto toPx = [](float ndc, int origin, int size) { return origin + (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    // With a view 800 wide at x = 0, bounds of -0.5 to 0.5 and a margin of 20 give 180 to 620. A
    // cloud wholly off to the right at NDC 3 gives x0 = 1580 against x1 = 800, which the emptiness
    // test below rejects.
    int x0 = static_cast<int>(std::floor(toPx(std::max(lo[0], -1.0f), v.x, v.width) - margin));
    int y0 = static_cast<int>(std::floor(toPx(std::max(lo[1], -1.0f), v.y, v.height) - margin));
    int x1 = static_cast<int>(std::ceil(toPx(std::min(hi[0], 1.0f), v.x, v.width) + margin));
    int y1 = static_cast<int>(std::ceil(toPx(std::min(hi[1], 1.0f), v.y, v.height) + margin));
    x0 = std::max(x0, v.x);
    y0 = std::max(y0, v.y);
    x1 = std::min(x1, v.x + v.width);
    y1 = std::min(y1, v.y + v.height);
    if (x1 <= x0 || y1 <= y0) return false;
    box[0] = x0;
    box[1] = y0;
    box[2] = x1 - x0;
    box[3] = y1 - y0;
    return true;
}

// Expands each point into two triangles: 6 vertices of 5 floats, hence the 30. The scratch vector
// keeps its capacity between clouds and frames. Target, scissor and depth test are expected to be
// set by Draw.
void GlFluidPass::DrawSplats(FluidSplats& cloud, const ViewInfo& v) {
    static const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    vertices_.clear();
    vertices_.reserve(cloud.points.size() * 30);
    for (Vector3 p : cloud.points)
        for (const auto& c : corners) vertices_.insert(vertices_.end(), {p.x, p.y, p.z, c[0], c[1]});
    splat_.Use();
    splat_.Set("uView", v.view);
    splat_.Set("uProj", v.proj);
    splat_.Set("uRadius", cloud.radius);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 5));
}

int GlFluidPass::Draw(const std::vector<FluidSplats*>& clouds, const ViewInfo& v) {
    if (!ok_ || clouds.empty() || !EnsureTargets(v.surfaceW, v.surfaceH)) return 0;
    int box[4];
    if (!ScreenBox(clouds, v, box)) return 0;
    int calls = 0;
    // Culling is turned off so that the winding of the quads and the screen triangle does not
    // matter. It is the one setting read here and put back; blending stays off and the scissor
    // test stays on afterwards.
    GLint cull = 0;
    gl::GetIntegerv(GL_CULL_FACE, &cull);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(box[0], box[1], box[2], box[3]);
    gl::Viewport(v.x, v.y, v.width, v.height);
    // Clears obey the write masks, so both must be open before the targets are cleared.
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);

    // 1-2: the scene's depth, then the spheres in front of it.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, v.sceneFbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_[0]);
    // The scissor limits this copy to the box. Source and destination rectangles are equal, so
    // nothing is scaled, and depth can only be blitted with GL_NEAREST.
    gl::BlitFramebuffer(v.x, v.y, v.x + v.width, v.y + v.height, v.x, v.y, v.x + v.width, v.y + v.height,
                        GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_[0]);
    gl::ClearColor(0, 0, 0, 0);
    // Only colour is cleared, to alpha 0 for "no fluid". Clearing depth too would lose the scene
    // just copied in, and spheres behind walls would show.
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    // The clouds merge into one surface that is blurred and shaded once, so the widest blur
    // applies to all of them, and colour and gloss come from the first cloud.
    float worldBlur = 0.0f;
    Color color = clouds.front()->color;
    float gloss = clouds.front()->gloss;
    for (FluidSplats* c : clouds) {
        if (c->points.empty()) continue;
        DrawSplats(*c, v);
        worldBlur = std::max(worldBlur, c->smoothing * c->radius);
        ++calls;
    }

    // 3: two blur passes, across then down, each into its own target.
    const float a = v.proj(2, 2), b = v.proj(2, 3);
    const float invW = 1.0f / static_cast<float>(v.surfaceW), invH = 1.0f / static_cast<float>(v.surfaceH);
    // The smoothed depth must be stored whatever the target holds. Disabling the depth test
    // instead would also stop depth writes.
    gl::DepthFunc(GL_ALWAYS);
    // The screen triangle is built from gl_VertexID and has no attributes, but a core profile
    // still needs a vertex array bound to draw.
    gl::BindVertexArray(v.emptyVao);
    blur_.Use();
    blur_.Set("uDepth", 0);
    blur_.Set("uMask", 1);
    blur_.Set("uInvSize", invW, invH);
    // Pixels covered by one world unit at depth 1. A projection scale of 1.5 and a height of 800
    // give 600, so a blur of 0.1 units at depth 10 reaches 6 pixels, with taps one pixel apart.
    blur_.Set("uPxPerUnit", v.proj(1, 1) * 0.5f * static_cast<float>(v.height));
    blur_.Set("uWorldBlur", worldBlur);
    // Under perspective, NDC depth is a + b / z, which the shader inverts. With near 1 and far 3,
    // a is 2 and b is -3: z = 2 maps to 0.5, and -3 / (0.5 - 2) gives 2 back.
    blur_.Set("uA", a);
    blur_.Set("uB", b);
    // Depth differences beyond about a sphere's diameter count as an edge.
    blur_.Set("uFalloff", 1.0f / (2.0f * std::pow(2.0f * clouds.front()->radius, 2.0f)));
    for (int pass = 0; pass < 2; ++pass) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_[pass + 1]);
        gl::ClearColor(0, 0, 0, 0);
        // Pixels the shader discards keep alpha 0, so the next pass still sees them as empty.
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, depth_[pass]);
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, color_[pass]);
        blur_.Set("uDir", pass == 0 ? 1.0f : 0.0f, pass == 0 ? 0.0f : 1.0f);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        ++calls;
    }

    // 4: the smooth surface, lit, into the scene with its depth.
    gl::BindFramebuffer(GL_FRAMEBUFFER, v.sceneFbo);
    // Tests the surface against the scene again, since smoothing may have moved it behind
    // something nearer.
    gl::DepthFunc(GL_LEQUAL);
    shade_.Use();
    shade_.Set("uDepth", 0);
    shade_.Set("uMask", 1);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, depth_[2]);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, color_[2]);
    shade_.Set("uInvSize", invW, invH);
    shade_.Set("uViewRect", static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.width), static_cast<float>(v.height));
    shade_.Set("uInvProj", v.proj.inverse());
    // The shader lights in view space, so the world sun and up directions are converted to match.
    shade_.Set("uSunDirView", v.view.MultiplyVector(v.sunDir).normalized());
    shade_.SetRgb("uSunColor", v.sunColor);
    shade_.SetRgb("uAmbientSky", v.ambientSky);
    shade_.SetRgb("uAmbientGround", v.ambientGround);
    shade_.Set("uUpView", v.view.MultiplyVector(Vector3::up()).normalized());
    shade_.SetRgb("uColor", color);
    shade_.Set("uGloss", gloss);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;

    // Unit 1 is still active here, so it is unbound first; unit 0 is then left selected.
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::BindVertexArray(0);
    // Widens the scissor from the clouds' box back to the whole view, so later drawing is not
    // clipped to it.
    gl::Scissor(v.x, v.y, v.width, v.height);
    if (cull) gl::Enable(GL_CULL_FACE);
    return calls;
}

}  // namespace eng
