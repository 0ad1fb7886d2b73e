/*
 * Turns a string into positioned character quads and keeps the component registered with the
 * RenderSystem while enabled. LocalQuads measures the whole block first, shifts it so that the
 * anchor point lands on the local origin, then lets the font lay out the lines; nothing is cached,
 * so changed fields show in the next call.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"

ENG_ENUM(eng::TextMeshAnchor) {
    value("UpperLeft", eng::TextMeshAnchor::UpperLeft);
    value("UpperCenter", eng::TextMeshAnchor::UpperCenter);
    value("UpperRight", eng::TextMeshAnchor::UpperRight);
    value("MiddleLeft", eng::TextMeshAnchor::MiddleLeft);
    value("MiddleCenter", eng::TextMeshAnchor::MiddleCenter);
    value("MiddleRight", eng::TextMeshAnchor::MiddleRight);
    value("LowerLeft", eng::TextMeshAnchor::LowerLeft);
    value("LowerCenter", eng::TextMeshAnchor::LowerCenter);
    value("LowerRight", eng::TextMeshAnchor::LowerRight);
}

ENG_ENUM(eng::TextMeshAlignment) {
    value("Left", eng::TextMeshAlignment::Left);
    value("Center", eng::TextMeshAlignment::Center);
    value("Right", eng::TextMeshAlignment::Right);
}

ENG_COMPONENT(eng::TextMesh) {
    field("text", &eng::TextMesh::text);
    field("characterSize", &eng::TextMesh::characterSize);
    field("color", &eng::TextMesh::color);
    field("anchor", &eng::TextMesh::anchor);
    field("alignment", &eng::TextMesh::alignment);
}

namespace eng {

std::vector<GlyphQuad> TextMesh::LocalQuads() const {
    std::vector<GlyphQuad> out;
    if (text.empty()) return out;
    auto font = Font::Default();
    float size = characterSize / font->lineHeight();  // metres per "pixel of size"
    Vector2 extent = font->MeasureText(text, size);
    // Relies on the enum's order, three columns per row: MiddleRight is 5, so 5 % 3 = 2 gives fx =
    // 1 and 5 / 3 = 1 gives fy = 0.5. Reordering the anchors would break this.
    int a = static_cast<int>(anchor);
    float fx = (a % 3) * 0.5f;          // 0 left, 0.5 centre, 1 right
    float fy = 1.0f - (a / 3) * 0.5f;   // 1 top, 0.5 middle, 0 bottom
    float left = -extent.x * fx;
    // An upper anchor puts the top at 0 with the text below it; a lower one puts it a full block
    // height up.
    float top = extent.y * (1.0f - fy);
    // Layout starts from the first baseline, which lies one ascent below the top.
    Vector2 origin{left, top - font->ascent() * size};
    float align = alignment == TextMeshAlignment::Left ? 0.0f : (alignment == TextMeshAlignment::Center ? 0.5f : 1.0f);
    font->Layout(text, origin, size, align, [&](const GlyphQuad& q) { out.push_back(q); });
    return out;
}

void TextMesh::OnEnable() { World::Current().GetSystem<RenderSystem>().Add(this); }
void TextMesh::OnDisable() {
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Remove(this);
}

}  // namespace eng
