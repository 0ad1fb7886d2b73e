/*
 * Checks how a renderer turns material names into Material objects and how material text is
 * parsed. Tests put named materials into a library shared by the whole process, build renderers
 * that list those names, and then ask each renderer for its material. Because the renderers hold
 * names, lookup, fallback and private copies are all seen through sharedMaterial(). The parsing
 * test needs neither a world nor the library.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace eng;

namespace {
struct MaterialFixture : ::testing::Test {
    World world;
    // The library is static, so a name registered by one test would still resolve in the next.
    // Clearing on both sides also keeps these names away from other suites in the same process.
    void SetUp() override { Material::ClearLibrary(); }
    void TearDown() override { Material::ClearLibrary(); }
    // Returns a plain pointer to a component inside the fixture's world, so it must not be used
    // after the fixture is gone.
    MeshRenderer* Make(const char* name, std::vector<std::string> materials) {
        auto* go = world.CreateGameObject(name);
        go->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        auto* r = go->AddComponent<MeshRenderer>();
        r->materials = std::move(materials);
        return r;
    }
};
}  // namespace

TEST_F(MaterialFixture, RenderersNamingOneMaterialShareIt) {
    auto yellow = std::make_shared<Material>("Yellow");
    Material::Register(yellow);
    MeshRenderer* a = Make("A", {"Yellow"});
    MeshRenderer* b = Make("B", {"Yellow"});
    ASSERT_EQ(a->sharedMaterial(), yellow);
    ASSERT_EQ(b->sharedMaterial(), yellow);
    // A colour manager recolouring the shared material reaches both.
    Material::Find("Yellow")->color = Color(0.9f, 0.7f, 0.1f, 1);
    EXPECT_EQ(b->sharedMaterial()->color, Color(0.9f, 0.7f, 0.1f, 1));
    // An own copy is private to its renderer.
    a->material()->color = Color::red();
    // Once material() has been called, sharedMaterial() on the same renderer returns the copy,
    // which is why it no longer equals yellow below.
    EXPECT_EQ(a->sharedMaterial()->color, Color::red());
    EXPECT_EQ(b->sharedMaterial()->color, Color(0.9f, 0.7f, 0.1f, 1));
    EXPECT_NE(a->sharedMaterial(), yellow);
}

TEST_F(MaterialFixture, NoNameMeansTheDefaultAndAMissingNameTheMagentaPlaceholder) {
    MeshRenderer* plain = Make("Plain", {});
    EXPECT_EQ(plain->sharedMaterial(), Material::Default());
    // The capture has to exist before the first lookup of the missing name, since that lookup is
    // what logs.
    LogCapture log;
    MeshRenderer* missing = Make("Missing", {"NoSuchMaterial"});
    EXPECT_EQ(missing->sharedMaterial(), Material::Placeholder());
    EXPECT_EQ(missing->sharedMaterial()->color, Color::magenta());
    EXPECT_TRUE(log.Contains("Material NoSuchMaterial"));
    // Asked again, it is not reported again.
    Make("Missing2", {"NoSuchMaterial"})->sharedMaterial();
    // The second lookup came from a different renderer, so the report is made once per name and
    // not once per renderer.
    EXPECT_EQ(log.Count("Material NoSuchMaterial"), 1);
}

TEST_F(MaterialFixture, ChangingTheNamesResolvesAgain) {
    Material::Register(std::make_shared<Material>("Red"));
    Material::Register(std::make_shared<Material>("Blue"));
    MeshRenderer* r = Make("R", {"Red"});
    EXPECT_EQ(r->sharedMaterial()->name, "Red");
    r->materials = {"Blue", "Red"};
    EXPECT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterial()->name, "Blue");
}

TEST(MaterialParse, ReadsFieldsAndNamesBadOnes) {
    Material m;
    std::string error;
    ASSERT_TRUE(Material::Parse(R"({"shader": "Transparent", "color": [1, 0.5, 0, 0.5], "emission": [0.2, 0.2, 0], "smoothness": 2})", m, error)) << error;
    EXPECT_EQ(m.shader, ShaderKind::Transparent);
    EXPECT_FLOAT_EQ(m.color.a, 0.5f);
    EXPECT_FLOAT_EQ(m.emission.g, 0.2f);
    // The text gives 2, and parsing clamps it to 1 instead of rejecting it.
    EXPECT_FLOAT_EQ(m.smoothness, 1.0f);
    EXPECT_TRUE(m.isTransparent());
    struct Case {
        const char* text;
        const char* fault;
    } cases[] = {
        {"nope", "not valid JSON"},
        {R"({"shader": "Toon"})", "\"shader\" must be"},
        {R"({"color": [1, 2]})", "\"color\" must be"},
        {R"({"color": [1, "x", 0]})", "\"color\"[1] is not a number"},
        {R"({"smoothness": "high"})", "\"smoothness\" must be a number"},
        {R"({"texture": 5})", "\"texture\" must be a content name"},
    };
    for (const Case& c : cases) {
        Material bad;
        EXPECT_FALSE(Material::Parse(c.text, bad, error)) << c.text;
        // The fault is matched as a substring, so the wording around it may change freely.
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " gave " << error;
    }
}
