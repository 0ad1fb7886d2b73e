#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace eng;

TEST(Primitives, EveryTriangleFacesOutwards) {
    // Culling keeps only faces seen from outside, so a wrong winding shows as holes.
    for (PrimitiveType type : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule, PrimitiveType::Cone}) {
        auto mesh = Primitives::Get(type);
        ASSERT_TRUE(mesh) << Primitives::Name(type);
        std::string error;
        EXPECT_TRUE(mesh->Validate(error)) << Primitives::Name(type) << ": " << error;
        const auto& v = mesh->vertices();
        const auto& idx = mesh->GetTriangles();
        // Without this, a mesh with no triangles would skip the loop below and pass.
        ASSERT_GT(idx.size(), 0u);
        for (size_t i = 0; i < idx.size(); i += 3) {
            Vector3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
            Vector3 face = Vector3::Cross(b - a, c - a);
            // These shapes are convex and centred on the origin, so the centroid of a triangle
            // points outwards from the middle. On the +x side of the unit box the centroid has x =
            // 0.5, so the face normal must have a positive x to pass.
            Vector3 centroid = (a + b + c) / 3.0f;
            EXPECT_GT(Vector3::Dot(face, centroid), 0.0f) << Primitives::Name(type) << " triangle " << i / 3;
        }
    }
    // A flat mesh through the origin has centroids lying in its own plane, so the dot product used
    // above would be zero. These two are compared with a fixed facing direction instead.
    for (auto [type, facing] : {std::pair{PrimitiveType::Plane, Vector3::up()}, std::pair{PrimitiveType::Quad, Vector3::back()}}) {
        auto mesh = Primitives::Get(type);
        const auto& v = mesh->vertices();
        const auto& idx = mesh->GetTriangles();
        for (size_t i = 0; i < idx.size(); i += 3)
            EXPECT_GT(Vector3::Dot(Vector3::Cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]), facing), 0.0f) << Primitives::Name(type);
    }
}

TEST(Primitives, SizesMatchTheirDescriptions) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    } cases[] = {
        {PrimitiveType::Box, {1, 1, 1}},       {PrimitiveType::Sphere, {1, 1, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
        {PrimitiveType::Capsule, {1, 2, 1}},   {PrimitiveType::Cone, {1, 1, 1}},   {PrimitiveType::Plane, {10, 0, 10}},
        {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        Bounds b = Primitives::Get(c.type)->bounds();
        EXPECT_NEAR(b.size().x, c.size.x, 1e-4f) << Primitives::Name(c.type);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-4f) << Primitives::Name(c.type);
        EXPECT_NEAR(b.size().z, c.size.z, 1e-4f) << Primitives::Name(c.type);
        // The size alone would not notice a shifted mesh; the centre must also sit at the origin.
        EXPECT_NEAR(b.center.magnitude(), 0.0f, 1e-4f) << Primitives::Name(c.type);
    }
    EXPECT_EQ(Primitives::FromName("Cone"), PrimitiveType::Cone);
    // An unknown name gives None, so callers can tell it from a real primitive.
    EXPECT_EQ(Primitives::FromName("Pyramid"), PrimitiveType::None);
}

TEST(MeshLoader, ParsesTrianglesSubmeshesAndBlendShapes) {
    std::string error;
    auto mesh = MeshLoader::Parse(R"({
        "vertices": [0,0,0, 1,0,0, 0,1,0, 1,1,0],
        "submeshes": [[0,2,1], [2,3,1]],
        "blendShapes": [{"name": "Up", "deltaVertices": [0,0,0, 0,0,0, 0,1,0, 0,1,0]}]
    })", error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->subMeshCount(), 2);
    // The count covers all submeshes: one triangle in each of the two lists.
    EXPECT_EQ(mesh->triangleCount(), 2);
    EXPECT_EQ(mesh->normals().size(), 4u);  // made from the triangles when not given
    // Vertex 0 belongs only to triangle 0,2,1. Its edges are (0,1,0) and (1,0,0), whose cross
    // product is (0,0,-1), so the generated normal points along negative z.
    EXPECT_NEAR(mesh->normals()[0].z, -1.0f, 1e-5f);
    EXPECT_EQ(mesh->GetBlendShapeIndex("Up"), 0);
}

TEST(MeshLoader, BadMeshTextNamesTheFault) {
    // Each text breaks one rule, and the expected fault carries the numbers that help find it. In
    // "index 2 is 7", position 2 of the list holds 7 while only vertices 0 to 2 exist. In the uv
    // case two numbers make one pair, hence 1 entry for 3 vertices.
    struct Case {
        const char* text;
        const char* fault;
    } cases[] = {
        {"{", "not valid JSON"},
        {"[1,2]", "top level must be an object"},
        {R"({"triangles": [0,1,2]})", "\"vertices\" is missing"},
        {R"({"vertices": [0,0,0, 1,0], "triangles": [0]})", "not a multiple of 3"},
        {R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1,7]})", "index 2 is 7"},
        {R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1]})", "not a multiple of 3"},
        {R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1,-2]})", "is not a vertex index"},
        {R"({"vertices": [0,0,0, 1,0,0, 0,1,0]})", "neither \"triangles\" nor \"submeshes\""},
        {R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1,2], "uv": [0,0]})", "uv has 1 entries for 3 vertices"},
        {R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1,2], "blendShapes": [{"deltaVertices": [0,0,0]}]})", "1 offsets for 3 vertices"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MeshLoader::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(MeshLoader, MissingFileGivesTheGreyPlaceholder) {
    LogCapture log;
    // A result cached by an earlier load could otherwise answer without writing the log lines
    // checked below.
    MeshLoader::ClearCache();
    auto mesh = MeshLoader::Load("meshes/DoesNotExist.mesh.json");
    ASSERT_TRUE(mesh);
    // This compares pointers: a failed load hands out the one shared placeholder, not a new mesh.
    EXPECT_EQ(mesh, MeshLoader::Placeholder());
    EXPECT_TRUE(log.Contains("meshes/DoesNotExist.mesh.json"));
    EXPECT_TRUE(log.Contains("grey placeholder"));
    EXPECT_FLOAT_EQ(mesh->colors().at(0).r, 0.5f);
}

TEST(SkinnedMesh, BlendWeightsFrom0To100MoveVerticesProportionally) {
    World world;
    auto* go = world.CreateGameObject("Boot");
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 2, 1});
    mesh->RecalculateNormals();
    // A shape needs one offset per vertex, so three here. Equal offsets move the whole triangle,
    // which lets the test look at vertex 0 alone.
    ASSERT_TRUE(mesh->AddBlendShape({"Right", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {}}));
    ASSERT_TRUE(mesh->AddBlendShape({"Up", {{0, 2, 0}, {0, 2, 0}, {0, 2, 0}}, {}}));
    smr->SetSharedMesh(mesh);

    EXPECT_EQ(smr->bakedMesh(), mesh);  // no weight: the mesh itself
    // Offsets are scaled by weight / 100 and added up. For weights 50 and 25, x is 0.5 * 1 = 0.5
    // and y is 0.25 * 2 = 0.5. The last row goes outside the range and must behave like 100 and 0.
    struct Case {
        float right, up;
        Vector3 first;
    } cases[] = {{100, 0, {1, 0, 0}}, {50, 0, {0.5f, 0, 0}}, {50, 25, {0.5f, 0.5f, 0}}, {0, 0, {0, 0, 0}}, {250, -9, {1, 0, 0}}};
    for (const Case& c : cases) {
        smr->SetBlendShapeWeight(0, c.right);
        smr->SetBlendShapeWeight(1, c.up);
        // The mesh is fetched again after each change of weights, because the baked vertices
        // depend on them.
        auto baked = smr->bakedMesh();
        Vector3 v = baked->vertices()[0];
        EXPECT_NEAR(v.x, c.first.x, 1e-5f) << c.right << "," << c.up;
        EXPECT_NEAR(v.y, c.first.y, 1e-5f) << c.right << "," << c.up;
    }
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(0), 100.0f);  // 250 clamped
    EXPECT_FLOAT_EQ(smr->GetBlendShapeWeight(1), 0.0f);    // -9 clamped
    EXPECT_EQ(mesh->vertices()[0], Vector3(0, 0, 0));      // the shared mesh is untouched

    LogCapture log;
    // Two shapes were added, so 2 is the first index out of range; it is reported in the log and
    // not fatal.
    smr->SetBlendShapeWeight(2, 10);
    EXPECT_TRUE(log.Contains("blend shape 2 does not exist"));
}
