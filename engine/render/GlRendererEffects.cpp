// The camera-facing and screen-space parts of the GL renderer: particles,
// lines, world texts, outlines and the 2-D canvas.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace eng {

// Builds camera-facing particles, line ribbons, world texts and canvas rectangles as plain
// triangle lists of SpriteVertex, which DrawSprites uploads and draws with one texture and one
// blend mode. Outlines take another path: they redraw whole meshes through the instance buffer and
// use the stencil to keep only a rim. DrawSprites picks the blend function but does not enable
// blending. DrawCanvas enables it for itself, while particles, lines and texts need it on
// beforehand, and DrawOutlines leaves it off. The per-camera methods skip objects whose layer bit
// is missing from the view's culling mask.
void GlRenderer::Quad(std::vector<SpriteVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, float u0, float v0, float u1, float v1,
                      Color col) {
    SpriteVertex va{a.x, a.y, a.z, u0, v0, col.r, col.g, col.b, col.a};
    SpriteVertex vb{b.x, b.y, b.z, u1, v0, col.r, col.g, col.b, col.a};
    SpriteVertex vc{c.x, c.y, c.z, u1, v1, col.r, col.g, col.b, col.a};
    SpriteVertex vd{d.x, d.y, d.z, u0, v1, col.r, col.g, col.b, col.a};
    // Two triangles share the diagonal from a to c, so the corners must go round the perimeter.
    // Six full vertices per quad let DrawSprites draw without an index buffer.
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

void GlRenderer::DrawSprites(const std::vector<SpriteVertex>& verts, GLuint texture, bool textMask, bool additive, const Matrix4x4& viewProj) {
    if (verts.empty() || !sprite_.valid()) return;
    sprite_.Use();
    sprite_.Set("uViewProj", viewProj);
    sprite_.Set("uTex", 0);
    sprite_.Set("uTextMask", textMask ? 1 : 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    // Additive quads leave the target's colour at full weight, so their order among themselves
    // does not matter. The other mode gives alpha its own factors to keep an opaque target opaque:
    // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    if (additive) gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
    else gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Quads can be seen from either side, for example a world text viewed from behind. Culling
    // stays off on return.
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(spriteVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    // Replaces the whole buffer store on each call, so one buffer can serve many draws in a frame
    // without disturbing those already issued.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex)), verts.data(), GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    gl::BindVertexArray(0);
    if (frameSystem_) ++frameSystem_->mutableStats().drawCalls;
}

void GlRenderer::DrawParticles(RenderSystem& rs, const View& view) {
    std::vector<SpriteVertex> verts;
    for (ParticleSystem* ps : rs.particleSystems()) {
        // The mask holds one bit per layer: a mask of 5 (binary 101) admits layers 0 and 2.
        if (ps->particleCount() == 0 || !((view.cullingMask >> ps->gameObject()->layer()) & 1)) continue;
        std::shared_ptr<Material> mat = ps->material.empty() ? nullptr : Material::Find(ps->material);
        Color tint = mat ? mat->color : Color::white();
        std::shared_ptr<Texture2D> tex = mat && mat->mainTexture ? mat->mainTexture : particleTexture_;
        bool additive = mat && mat->shader == ShaderKind::Additive;
        bool world = ps->simulationSpace == ParticleSimulationSpace::World;
        Transform* t = ps->transform();
        verts.clear();
        for (const Particle& p : ps->particles()) {
            // Only the centre goes through the transform, and only for locally simulated
            // particles. The corners are added in world space afterwards, so the transform's
            // rotation and scale do not reach them here.
            Vector3 c = world ? p.position : t->TransformPoint(p.position);
            float half = ps->CurrentSize(p) * 0.5f;
            float a = p.rotation * Mathf::Deg2Rad;
            // Turns the camera's right and up axes by the particle's angle, which spins the quad
            // while it keeps facing the camera. At 90 degrees r becomes up * half and u becomes
            // -right * half.
            Vector3 r = (view.right * std::cos(a) + view.up * std::sin(a)) * half;
            Vector3 u = (view.up * std::cos(a) - view.right * std::sin(a)) * half;
            Quad(verts, c - r - u, c + r - u, c + r + u, c - r + u, 0, 0, 1, 1, ps->CurrentColor(p) * tint);
        }
        DrawSprites(verts, textures_.Get(tex), false, additive, view.viewProj);
        rs.mutableStats().particles += ps->particleCount();
    }
}

void GlRenderer::DrawLines(RenderSystem& rs, const View& view) {
    std::vector<SpriteVertex> verts;
    for (LineRenderer* line : rs.lines()) {
        // A ribbon needs two points, and a single one would also make the divisor n - 1 below
        // zero.
        int n = line->positionCount();
        if (n < 2 || !((view.cullingMask >> line->gameObject()->layer()) & 1)) continue;
        std::shared_ptr<Material> mat = line->material.empty() ? nullptr : Material::Find(line->material);
        std::vector<Vector3> p(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) p[static_cast<size_t>(i)] = line->WorldPosition(i);
        std::vector<Vector3> side(p.size());
        for (size_t i = 0; i < p.size(); ++i) {
            // Inner points take the direction between both neighbours, end points that of their
            // only segment. With three points these are p1 - p0, p2 - p0 and p2 - p1. Each point
            // has one side vector, shared by the segments that meet there, so the ribbon has no
            // gaps at bends.
            Vector3 tangent = (p[std::min(i + 1, p.size() - 1)] - p[i == 0 ? 0 : i - 1]).normalized();
            Vector3 toCam = (view.position - p[i]).normalized();
            Vector3 s = Vector3::Cross(tangent, toCam);
            // The cross product vanishes where the line points at the camera or the tangent is
            // zero because points coincide. The camera's up then stands in, as a near-zero vector
            // has no usable direction.
            if (s.sqrMagnitude() < 1e-10f) s = view.up;
            float f = static_cast<float>(i) / static_cast<float>(n - 1);
            // The fraction f runs by point index, not by distance. Half the width goes to each
            // side: widths 1 to 3 give 2 at the middle of three points, so an offset of 1.
            side[i] = s.normalized() * (Mathf::LerpUnclamped(line->startWidth, line->endWidth, f) * 0.5f);
        }
        verts.clear();
        Color tint = mat ? mat->color : Color::white();
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            float f0 = static_cast<float>(i) / static_cast<float>(n - 1), f1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            Color c0 = Color::Lerp(line->startColor, line->endColor, f0) * tint;
            Color c1 = Color::Lerp(line->startColor, line->endColor, f1) * tint;
            SpriteVertex a{(p[i] - side[i]).x, (p[i] - side[i]).y, (p[i] - side[i]).z, f0, 0, c0.r, c0.g, c0.b, c0.a};
            SpriteVertex b{(p[i] + side[i]).x, (p[i] + side[i]).y, (p[i] + side[i]).z, f0, 1, c0.r, c0.g, c0.b, c0.a};
            // The far end starts on the plus side, so that a, b, c, d go round the segment.
            // Swapping q0 and q1 would fold the quad over itself.
            Vector3 q0 = p[i + 1] + side[i + 1], q1 = p[i + 1] - side[i + 1];
            SpriteVertex c{q0.x, q0.y, q0.z, f1, 1, c1.r, c1.g, c1.b, c1.a};
            SpriteVertex d{q1.x, q1.y, q1.z, f1, 0, c1.r, c1.g, c1.b, c1.a};
            verts.insert(verts.end(), {a, b, c, a, c, d});
        }
        DrawSprites(verts, textures_.Get(mat ? mat->mainTexture : nullptr), false, mat && mat->shader == ShaderKind::Additive, view.viewProj);
    }
}

void GlRenderer::DrawTexts(RenderSystem& rs, const View& view) {
    if (rs.texts().empty()) return;
    auto font = Font::Default();
    std::vector<SpriteVertex> verts;
    for (TextMesh* text : rs.texts()) {
        if (text->text.empty() || !((view.cullingMask >> text->gameObject()->layer()) & 1)) continue;
        const Matrix4x4& m = text->transform()->localToWorldMatrix();
        for (const GlyphQuad& q : text->LocalQuads()) {
            // Glyph rectangles lie in the object's z = 0 plane and take its full matrix, so texts
            // keep their own orientation instead of turning to the camera.
            Vector3 a = m.MultiplyPoint3x4({q.x0, q.y0, 0}), b = m.MultiplyPoint3x4({q.x1, q.y0, 0});
            Vector3 c = m.MultiplyPoint3x4({q.x1, q.y1, 0}), d = m.MultiplyPoint3x4({q.x0, q.y1, 0});
            Quad(verts, a, b, c, d, q.u0, q.v0, q.u1, q.v1, text->color);
        }
    }
    // All texts share the default font's atlas, so they go out in a single draw.
    DrawSprites(verts, textures_.Get(font->atlas()), true, false, view.viewProj);
}

void GlRenderer::DrawOutlines(RenderSystem& rs, const View& view) {
    OutlineEffect* effect = rs.activeOutlineEffect();
    if (!effect || rs.outlines().empty() || !outline_.valid()) return;
    struct Item {
        const GpuMesh* mesh;
        Color color;
    };
    std::vector<Item> items;
    std::vector<Batch> instances;
    for (Outline* o : rs.outlines()) {
        for (Renderer* r : o->GetComponents<Renderer>()) {
            if (!r->isActiveAndEnabled() || !((view.cullingMask >> r->gameObject()->layer()) & 1)) continue;
            auto mesh = r->drawnMesh();
            if (!mesh || !view.frustum.Intersects(r->bounds())) continue;
            const GpuMesh* g = meshes_.Get(mesh);
            if (!g) continue;
            items.push_back({g, effect->ColorForSlot(o->slot())});
            // One single-matrix batch per item keeps both lists in step: offsets[i] is later bound
            // for items[i]. Submesh 0 is only a filler, since drawAll goes through all submeshes
            // itself.
            instances.push_back(Batch{g, 0, nullptr, false, {r->transform()->localToWorldMatrix()}, 0});
        }
    }
    if (items.empty()) return;
    std::vector<size_t> offsets;
    UploadInstances(instances, offsets);
    outline_.Use();
    outline_.Set("uViewProj", view.viewProj);
    outline_.Set("uViewport", static_cast<float>(view.width), static_cast<float>(view.height));
    // Without the depth test, outlines also show through geometry in front of the object.
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_STENCIL_TEST);
    // The stencil clear obeys this mask, so it has to be set first.
    gl::StencilMask(0xff);
    gl::Clear(GL_STENCIL_BUFFER_BIT);
    auto drawAll = [&](float thickness, bool colour) {
        // A thickness of 4 at scale 0.5 becomes 2 pixels in the smaller scene, which is 4 again
        // once stretched.
        outline_.Set("uThickness", thickness * sceneScale_);  // thickness is in pixels of the full-size picture
        for (size_t i = 0; i < items.size(); ++i) {
            if (colour) outline_.Set("uColor", items[i].color);
            gl::BindVertexArray(items[i].mesh->vao);
            BindInstances(offsets[i]);
            for (auto& range : items[i].mesh->submeshes)
                gl::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                                          reinterpret_cast<const void*>(static_cast<uintptr_t>(range.offset) * sizeof(uint32_t)), 1);
            ++rs.mutableStats().drawCalls;
        }
    };
    // The silhouettes mark the stencil; the pushed-out shells then colour only around them.
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl::StencilFunc(GL_ALWAYS, 1, 0xff);
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    drawAll(0.0f, false);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The marks of all items are written before any shell is drawn, so overlapping objects get one
    // joint contour and no rim inside each other's silhouette.
    gl::StencilFunc(GL_NOTEQUAL, 1, 0xff);
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    drawAll(std::max(0.5f, effect->lineThickness), true);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_STENCIL_TEST);
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_DEPTH_TEST);
}

void GlRenderer::DrawCanvas(RenderSystem& rs, int width, int height) {
    const auto& commands = rs.canvas().commands();
    if (commands.empty()) return;
    gl::BindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    // One unit is one pixel with the origin at the bottom left, the same space glScissor uses, so
    // clip rectangles need no flip.
    Matrix4x4 proj = Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    std::vector<SpriteVertex> verts;
    size_t i = 0;
    while (i < commands.size()) {
        const Draw2DCommand& first = commands[i];
        verts.clear();
        size_t j = i;
        // Consecutive commands with the same texture and clip go out together.
        for (; j < commands.size(); ++j) {
            const Draw2DCommand& c = commands[j];
            // Only neighbours are merged, because later commands must paint over earlier ones:
            // textures A, B, A take three draws. The clip rectangle counts only when clipping is
            // on.
            if (c.texture != first.texture || c.textMask != first.textMask || c.clipped != first.clipped || (c.clipped && !(c.clip == first.clip)))
                break;
            // A skipped quad does not end the run, so commands on both sides of it still share a
            // draw.
            const ScreenRect& r = c.rect;
            // Invisible quads (a transparent button's hit area) and quads off the screen cost fill for nothing.
            if (c.color.a < 1.0f / 512.0f || r.xMax() <= 0 || r.yMax() <= 0 || r.x >= width || r.y >= height) continue;
            Quad(verts, {r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.yMax(), 0}, c.uv.x, c.uv.y, c.uv.xMax(), c.uv.yMax(),
                 c.color);
        }
        if (first.clipped) {
            gl::Enable(GL_SCISSOR_TEST);
            // glScissor rejects negative sizes, so they become 0, which clips everything away.
            gl::Scissor(static_cast<GLint>(std::floor(first.clip.x)), static_cast<GLint>(std::floor(first.clip.y)),
                        static_cast<GLsizei>(std::max(0.0f, std::ceil(first.clip.width))), static_cast<GLsizei>(std::max(0.0f, std::ceil(first.clip.height))));
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
        if (!verts.empty()) DrawSprites(verts, textures_.Get(first.texture), first.textMask, false, proj);
        i = j;
    }
    // Scissor and depth mask also limit glClear, so a later clear would be incomplete if they
    // stayed as the canvas set them.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
}

}  // namespace eng
