#pragma once

namespace eng {

/// The shading a material asks for.
enum class ShaderKind {
    Lit,          ///< sun, shadows, point and spot lights, ambient, emission
    Unlit,        ///< colour × texture, no lighting
    Transparent,  ///< lit, alpha blended, drawn after the opaque objects
    Additive,     ///< unlit, added to what is behind (glows, sparks)
};

}  // namespace eng
