#pragma once
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace eng {

/// Procedural meshes for the built-in shapes, low-poly on purpose.
class Primitives {
public:
    /// The shared mesh of a shape (built once); null for PrimitiveType::None.
    static std::shared_ptr<Mesh> Get(PrimitiveType type);
    /// A new mesh of a shape, for callers that edit it.
    static std::shared_ptr<Mesh> Build(PrimitiveType type);
    /// Shape from its name ("Box", "Sphere", ...); None when unknown.
    static PrimitiveType FromName(const std::string& name);
    static const char* Name(PrimitiveType type);
};

}  // namespace eng
