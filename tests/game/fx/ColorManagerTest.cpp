/*
 * Checks that ColorManager colours shared materials, found by name, as soon as it is activated.
 * Names and colours are matched by position, and the result is read back from the material
 * library.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/fx/ColorManager.h"

using namespace eng;

namespace {

class Colors : public testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // The library outlives a test, so it is emptied here and again in TearDown() to keep
        // paints from leaking between tests.
        Material::ClearLibrary();
        for (const char* name : {"TruckPaint", "CabinPaint"}) Material::Register(std::make_shared<Material>(name));
    }
    void TearDown() override { Material::ClearLibrary(); }
    /// A ColorManager set up before it wakes, as a scene file sets it.
    void Make(std::vector<std::string> materials, std::vector<Color> colors) {
        GameObject* go = GameObject::Create("ColorManager");
        // Made inactive so that adding the component does not wake it while its lists are still
        // empty; SetActive(true) then wakes it with both filled.
        go->SetActive(false);
        auto* m = go->AddComponent<ColorManager>();
        m->materials = std::move(materials);
        m->colors = std::move(colors);
        go->SetActive(true);
    }

    World world;
};

TEST_F(Colors, EachSharedMaterialTakesItsColourOnCreation) {
    Make({"TruckPaint", "CabinPaint"}, {Color::yellow(), Color::blue()});
    EXPECT_EQ(Material::Find("TruckPaint")->color, Color::yellow());
    EXPECT_EQ(Material::Find("CabinPaint")->color, Color::blue());
}

TEST_F(Colors, TooFewColoursAreReportedAndTheRestKeepTheirs) {
    LogCapture log;
    Make({"TruckPaint", "CabinPaint"}, {Color::red()});
    EXPECT_TRUE(log.Contains("2 materials but only 1 colours"));
    EXPECT_EQ(Material::Find("TruckPaint")->color, Color::red());
    // White is what a newly registered material starts with.
    EXPECT_EQ(Material::Find("CabinPaint")->color, Color::white());
}

TEST_F(Colors, UnknownMaterialLeavesTheStandInAlone) {
    Color before = Material::Placeholder()->color;
    Make({"NoSuchPaint", "TruckPaint"}, {Color::green(), Color::black()});
    EXPECT_EQ(Material::Placeholder()->color, before);
    // The unknown name is skipped and the entry after it still gets the colour at its own
    // position.
    EXPECT_EQ(Material::Find("TruckPaint")->color, Color::black());
}

}  // namespace
