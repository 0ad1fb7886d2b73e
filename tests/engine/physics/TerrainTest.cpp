/*
 * Tests terrain together with physics, and terrain loaded from files. The ground tests edit the
 * height data through the Terrain component and then check that rays, sampled heights and bodies
 * follow the new shape. A parameterised test checks when a body found below the surface is lifted
 * back. The file tests write descriptions and images into a temporary content folder, load them
 * through a Terrain component, and check both the resulting field and the logged messages.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/data/Content.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainDataFile.h"

using namespace eng;
using phys_test::PhysicsFixture;

namespace {

class TerrainGround : public PhysicsFixture {};

/// Lowers a square block of the field by `depth` (normalised), as a digging brush does.
void Dig(TerrainData& d, int x0, int z0, int w, float depth) {
    HeightBlock b = d.GetHeights(x0, z0, w, w);
    // May go below 0 for a deep cut; SetHeights clamps the result, so the ground stops at the
    // bottom of its range.
    for (float& h : b.values) h -= depth;
    d.SetHeights(x0, z0, b);
}

TEST_F(TerrainGround, ACraterIsSeenByTheNextRay) {
    Terrain* terrain = MakeTerrain({-16, 0, -16}, {32, 10, 32}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.25f, 20, 0.25f}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
    Dig(*terrain->terrainData, 14, 14, 5, 0.2f);  // samples 14..18 around the centre (16, 16)
    // No sync or step comes between the digging and this ray, so the height change must reach the
    // collider by itself. The floor is now at (0.5 - 0.2) * 10 = 3.
    ASSERT_TRUE(Physics::Raycast({0.25f, 20, 0.25f}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
    EXPECT_NEAR(terrain->SampleHeight({0.25f, 0, 0.25f}), 3.0f, 1e-3f);
    // On the crater wall the ray and the sampled height agree.
    ASSERT_TRUE(Physics::Raycast({-2.3f, 20, 0.6f}, Vector3::down(), hit));
    // Sample 13 lies at x = -3 with height 5 and sample 14 at x = -2 with height 3, so at x = -2.3
    // the wall stands at 5 - 0.7 * 2 = 3.6.
    EXPECT_NEAR(hit.point.y, terrain->SampleHeight({-2.3f, 0, 0.6f}), 1e-3f);
    EXPECT_GT(hit.point.y, 3.0f);
    EXPECT_LT(hit.point.y, 5.0f);
    EXPECT_LT(hit.normal.y, 0.99f);
}

TEST_F(TerrainGround, ARestingBoxFallsIntoACraterDugUnderIt) {
    Terrain* terrain = MakeTerrain({-16, 0, -16}, {32, 10, 32}, 0.5f);
    BoxCollider* box = MakeBox("box", {0.1f, 5.6f, 0.1f}, {1, 1, 1}, 1);
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    Step(300);
    // The box must be asleep first. The test shows that digging wakes a resting body, since
    // nothing here wakes it by hand.
    ASSERT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(box->transform()->position().y, 5.5f, 0.03f);
    // Samples 12 to 20 cover x and z from -4 to 4, wide enough for the unit box to drop to the
    // floor at 3 and rest with its centre at 3.5.
    Dig(*terrain->terrainData, 12, 12, 9, 0.2f);
    Step(150);
    EXPECT_NEAR(box->transform()->position().y, 3.5f, 0.05f);
}

TEST_F(TerrainGround, ANewResolutionRebuildsTheField) {
    Terrain* terrain = MakeTerrain({-16, 0, -16}, {32, 10, 32}, 0.5f);
    TerrainData& d = *terrain->terrainData;
    d.SetHeightmapResolution(65);
    // The field now has 65 samples a side over the same 32 units, so a block of 65 x 65 is needed
    // to set all of it.
    d.SetHeights(0, 0, HeightBlock(65, 65, 0.8f));
    terrain->Flush();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 20, 3}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 8.0f, 1e-3f);
    // A terrain collider without data joins once data arrives.
    GameObject* bare = GameObject::Create("bare");
    bare->transform()->SetPosition({100, 0, 100});
    auto* collider = bare->AddComponent<TerrainCollider>();
    // The collider has no height data yet, so there is nothing to hit.
    EXPECT_FALSE(Physics::Raycast({110, 20, 110}, Vector3::down()));
    // Both colliders now share one TerrainData. The bare object's corner is at 100, so the ray at
    // 110 falls 10 units inside its field.
    collider->terrainData = terrain->terrainData;
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({110, 20, 110}, Vector3::down()));
}

/// Who gets lifted back onto the ground when its centre is found under it.
struct UnderGroundCase {
    // Shown in failure messages only; the generated test name uses the case index.
    const char* what;
    // Copied to the terrain collider's switch of the same name, while the next two fields set up
    // the body.
    bool keepBodiesAbove;
    bool kinematic;
    bool gravity;
    bool meetsTerrain;  // its layer collides with "Terrain"
    // Expected outcome: true if the body must end on the surface, false if it must stay below it.
    bool lifted;
};

class BodiesUnderTheGround : public PhysicsFixture, public testing::WithParamInterface<UnderGroundCase> {};

TEST_P(BodiesUnderTheGround, OnlyFallingBodiesThatMeetTheGroundAreLifted) {
    const UnderGroundCase& c = GetParam();
    Terrain* terrain = MakeTerrain({-16, 0, -16}, {32, 10, 32}, 0.5f);
    terrain->GetComponent<TerrainCollider>()->keepBodiesAbove = c.keepBodiesAbove;
    BoxCollider* box = MakeBox("lump", {0.3f, 4.7f, 0.2f}, {0.4f, 0.4f, 0.4f}, 1);  // centre 0.3 under the surface at 5
    if (!c.meetsTerrain) {
        // Moves the box to a layer of its own and switches off that layer's collision with the
        // terrain, leaving other layers alone.
        box->gameObject()->SetLayer(9);
        Layers::SetCollides(9, Layers::NameToLayer("Terrain"), false);
    }
    Rigidbody* rb = box->GetComponent<Rigidbody>();
    rb->isKinematic = c.kinematic;
    rb->useGravity = c.gravity;
    // The downward part must be stopped by the lift, while the sideways part must survive it; the
    // checks below look at each one.
    rb->SetVelocity(Vector3(0.5f, -3, 0));
    Step();
    float y = box->transform()->position().y;
    if (c.lifted) {
        // The surface is at 5 and the box is 0.4 high, so its centre rests at 5.2.
        EXPECT_NEAR(y, 5.2f, 0.06f) << c.what << ": resting on the surface";
        EXPECT_GE(rb->velocity().y, -0.3f) << c.what << ": the fall was stopped";
        EXPECT_GT(rb->velocity().x, 0.2f) << c.what << ": sideways motion kept";
        // A second's worth of lifts and falls would show here: the body must settle, not sink
        // again after the first step.
        Step(60);
        EXPECT_NEAR(box->transform()->position().y, 5.2f, 0.05f) << c.what << ": stays up";
    } else {
        // The box started at 4.7, so anything under 4.8 means that it was not raised.
        EXPECT_LT(y, 4.8f) << c.what << ": left where physics put it";
    }
}

// The first case meets every condition and is lifted; each of the others changes exactly one
// condition and is not. Names come from the index because the descriptions contain spaces, which
// GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodiesUnderTheGround,
    testing::Values(UnderGroundCase{"a falling lump", true, false, true, true, true},
                    UnderGroundCase{"the ground told not to", false, false, true, true, false},
                    UnderGroundCase{"a kinematic body", true, true, true, true, false},
                    UnderGroundCase{"a body without gravity", true, false, false, true, false},
                    UnderGroundCase{"a layer that passes the ground", true, false, true, false, false}),
    [](const testing::TestParamInfo<UnderGroundCase>& info) { return std::to_string(info.index); });

/// A temporary content folder holding terrain descriptions and height maps.
class TerrainFiles : public PhysicsFixture {
protected:
    TerrainFiles() {
        // The process id keeps test programs that run at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("excavator-terrain-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "terrain");
        Content::SetRoot(root.string());
    }
    ~TerrainFiles() override {
        // The content root is shared by the whole program, so it is set back before the folder it
        // points to is deleted.
        Content::SetRoot("content");
        std::filesystem::remove_all(root);
    }
    // Opening a stream creates the file but no folders, so the name must lie in the root or in its
    // terrain folder.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    /// A grey ramp, dark at the bottom row of the image and white at the top.
    void WritePng(const std::string& name, int w, int h) {
        std::vector<unsigned char> px(static_cast<size_t>(w * h));
        // Image rows run from the top down, so y = 0 gets 255 and the last row gets 0. The height
        // must be at least 2, as h - 1 is the divisor.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = static_cast<unsigned char>(255 * (h - 1 - y) / (h - 1));
        stbi_write_png((root / name).string().c_str(), w, h, 1, px.data(), w);
    }
    /// A Terrain on an object named `name` reading `file`.
    Terrain* Load(const std::string& name, const std::string& file) {
        GameObject* go = GameObject::Create(name);
        // The object stays inactive until dataFile is set, so the component already knows its file
        // when it is switched on.
        go->SetActive(false);
        auto* t = go->AddComponent<Terrain>();
        t->dataFile = file;
        go->SetActive(true);
        return t;
    }
    std::filesystem::path root;
};

TEST_F(TerrainFiles, ADescriptionWithAGreyMap) {
    WritePng("terrain/hill.png", 33, 33);
    // The height map is named relative to the description's own folder, while the texture path is
    // kept as written.
    Write("terrain/hill.json", R"({"resolution": 33, "size": [64, 12, 32], "heightmap": "hill.png",
        "layers": [{"name": "grass", "color": [0.2, 0.6, 0.2]}, {"name": "clay", "texture": "textures/clay.png", "tileSize": [4, 4]}]})");
    LogCapture log;
    Terrain* t = Load("Hill", "terrain/hill.json");
    ASSERT_TRUE(t->terrainData);
    const TerrainData& d = *t->terrainData;
    EXPECT_TRUE(log.entries().empty()) << log.messages().front();
    EXPECT_EQ(d.heightmapResolution(), 33);
    EXPECT_EQ(d.size(), (Vector3{64, 12, 32}));
    EXPECT_EQ(d.alphamapResolution(), 32);
    ASSERT_EQ(d.alphamapLayers(), 2);
    EXPECT_EQ(d.terrainLayers()[1].texturePath, "textures/clay.png");
    EXPECT_FLOAT_EQ(d.terrainLayers()[0].color.g, 0.6f);
    // The image's bottom row is the first row along z.
    EXPECT_NEAR(d.GetNormalizedHeight(5, 0), 0.0f, 1e-3f);
    EXPECT_NEAR(d.GetNormalizedHeight(5, 32), 1.0f, 1e-3f);
    // The middle row of 33 holds 255 * 16 / 32, cut to 127, which is 0.498 of full height and
    // explains the wider tolerance.
    EXPECT_NEAR(d.GetNormalizedHeight(5, 16), 0.5f, 0.01f);
}

TEST_F(TerrainFiles, BadFilesGiveALineAndASafeField) {
    WritePng("terrain/small.png", 20, 20);
    Write("terrain/mismatch.json", R"({"resolution": 33, "size": [32, 8, 32], "heightmap": "small.png"})");
    Write("terrain/broken.json", R"({"resolution": 33, "size": [32, 8)");
    Write("terrain/escape.json", R"({"heightmap": "../../secret.png"})");
    // Three wrong values in one file. Each has its own expected message, so loading must go on
    // after the first problem.
    Write("terrain/odd.json", R"({"resolution": 100, "size": [0, 8, 32], "layers": []})");
    struct Case { const char* file; const char* expected; };
    // Each row checks one message, so a file with several messages appears more than once and is
    // loaded afresh each time.
    const Case cases[] = {
        {"terrain/mismatch.json", "Terrain 'Pit': terrain/mismatch.json: height map"},
        {"terrain/mismatch.json", "is 20 x 20 but the resolution is 33; resampled to 33 x 33"},
        {"terrain/broken.json", "Terrain 'Pit': terrain/broken.json: is not valid JSON"},
        {"terrain/escape.json", "\"heightmap\" '../../secret.png'"},
        {"terrain/odd.json", "\"resolution\" 100 is not 2^n + 1"},
        {"terrain/odd.json", "\"size\" must be three positive numbers"},
        {"terrain/odd.json", "\"layers\" must be a non-empty list"},
        {"terrain/missing.json", "Terrain 'Pit': terrain/missing.json:"},
        {"../outside.json", "Terrain 'Pit': ../outside.json:"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Terrain* t = Load("Pit", c.file);
        EXPECT_TRUE(log.Contains(c.expected)) << c.file << " should say " << c.expected;
        ASSERT_TRUE(t->terrainData) << c.file;
        const TerrainData& d = *t->terrainData;
        EXPECT_TRUE(TerrainData::IsValidHeightmapResolution(d.heightmapResolution()));
        // Whatever was wrong with the file, the terrain must still have a field of valid
        // resolution with finite heights along its diagonal.
        for (int i = 0; i < d.heightmapResolution(); ++i) EXPECT_TRUE(std::isfinite(d.GetNormalizedHeight(i, i)));
    }
    // The resampled map still runs from low to high.
    Terrain* t = Load("Pit", "terrain/mismatch.json");
    // Resampling from 20 to 33 rows must keep both ends of the ramp: black at z = 0 and white at z
    // = 32.
    EXPECT_NEAR(t->terrainData->GetNormalizedHeight(0, 0), 0.0f, 1e-3f);
    EXPECT_NEAR(t->terrainData->GetNormalizedHeight(0, 32), 1.0f, 1e-3f);
}

}  // namespace
