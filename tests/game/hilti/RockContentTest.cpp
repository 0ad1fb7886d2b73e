// The breakable rocks' content: meshes the shatter toolkit accepts.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/Content.h"
#include "engine/render/MeshLoader.h"
#include "engine/shatter/Solid.h"

using namespace eng;

// Each rock must have at least 300 triangles, pass the closed-solid check once turned into a
// Solid, and enclose a volume above 0.1. The trace names the mesh that failed.
TEST(RockContent, RockMeshesAreClosedSolidsFacingOutwards) {
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    for (const char* name : {"meshes/rock1.mesh.json", "meshes/rock2.mesh.json", "meshes/rock3.mesh.json"}) {
        SCOPED_TRACE(name);
        auto mesh = MeshLoader::Load(name);
        // The mesh is dereferenced below, so a null one ends the whole test and later rocks go
        // unchecked.
        ASSERT_NE(mesh, nullptr);
        EXPECT_GE(mesh->triangleCount(), 300);
        Solid solid = Solid::FromMesh(*mesh);
        std::string why;
        EXPECT_TRUE(IsClosedSolid(solid, &why)) << why;
        EXPECT_GT(SolidVolume(solid), 0.1f);
    }
}
