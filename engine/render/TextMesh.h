#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/Glyph.h"
#include "engine/render/TextMeshAnchor.h"

namespace eng {

/// Text placed in the world (lever labels): drawn in the object's x-y plane,
/// readable from its -z side like a quad, scaled with the object.
class TextMesh : public Behaviour {
    ENG_REFLECTED(TextMesh);

public:
    std::string text;
    float characterSize = 0.25f;  ///< height of one line in metres (before the object's scale)
    Color color = Color::white();
    TextMeshAnchor anchor = TextMeshAnchor::MiddleCenter;
    TextMeshAlignment alignment = TextMeshAlignment::Center;

    /// Character quads in the object's local space (x right, y up, in metres).
    std::vector<GlyphQuad> LocalQuads() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
