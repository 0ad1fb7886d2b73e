#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace eng {

/// Holds the mesh a MeshRenderer on the same object draws: a built-in shape
/// (`primitive`), a mesh file (`meshPath`) or a mesh set from code.
class MeshFilter : public Component {
    ENG_REFLECTED(MeshFilter);

public:
    PrimitiveType primitive = PrimitiveType::None;
    std::string meshPath;  ///< content name of a mesh file, used when `primitive` is None

    /// The mesh (resolved on first use; a grey placeholder when the file is unreadable); may be null.
    std::shared_ptr<Mesh> sharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// An own copy of the mesh, made on first call, for code that edits it.
    std::shared_ptr<Mesh> mesh();

private:
    mutable std::shared_ptr<Mesh> mesh_;
    mutable PrimitiveType resolvedPrimitive_ = PrimitiveType::None;
    mutable std::string resolvedPath_;
    bool explicit_ = false;
    bool own_ = false;
};

}  // namespace eng
