// `excavator validate` on the level scenes: the game's own content passes,
// and each way a designer can leave a zone unplayable is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "engine/data/ContentValidator.h"
#include "game/flow/LevelSceneCheck.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/support/TextFiles.h"

using namespace eng;
using nlohmann::json;

namespace {

const std::string kContent = std::string(EXCAVATOR_SOURCE_DIR) + "/content";

// Runs the validator on the current content root and joins its findings, one per line; an empty
// string means that it found nothing.
std::string Problems() {
    std::string out;
    for (const DataProblem& p : ContentValidator::Run()) out += p.ToString() + "\n";
    return out;
}

// Returns a reference into the scene, so a case that edits the result edits the scene itself. It
// relies on StageManager being the object's first component, and throws if the object is absent so
// that a case can't pass by changing nothing.
json& StageFields(json& scene) {
    for (json& o : scene["objects"])
        if (o["name"] == "StageManager") return o["components"][0]["fields"];
    throw std::runtime_error("the scene has no StageManager object");
}

struct Broken {
    const char* name;
    std::function<void(json&)> change;  ///< applied to the second zone's scene
    const char* expected;
};
// Lets googletest print a case by its name instead of dumping the bytes of the struct.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

class LevelSceneCheck_ : public testing::TestWithParam<Broken> {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        LevelSceneCheck::Register();
    }
    // The content root and the layer table are shared by the process, so both go back to their
    // defaults for the tests that follow.
    void TearDown() override {
        Content::SetRoot("content");
        Layers::ResetDefaults();
    }
};

TEST(LevelSceneCheck, TheGamesSixZonesAreCompleteAndWired) {
    Log::SetQuiet(true);
    LevelSceneCheck::Register();
    Content::SetRoot(kContent);
    EXPECT_EQ(Problems(), "");
    Content::SetRoot("content");
    Layers::ResetDefaults();
}

// Works on a full copy of the real content with one scene changed, so every reported problem comes
// from that one change and the source folder stays untouched.
TEST_P(LevelSceneCheck_, NamesTheSceneAndWhatIsMissing) {
    test::TempFolder copy;
    std::filesystem::copy(kContent, copy.path(), std::filesystem::copy_options::recursive);
    const std::string file = copy.File("scenes/Level2.json");
    json scene = json::parse(test::ReadFile(file));
    GetParam().change(scene);
    // The temporary stream closes at the end of this statement, so the whole scene is on disk
    // before validation.
    std::ofstream(file) << scene.dump(1);
    Content::SetRoot(copy.path());
    const std::string problems = Problems();
    EXPECT_NE(problems.find(std::string("scenes/Level2.json: ")), std::string::npos) << problems;
    EXPECT_NE(problems.find(GetParam().expected), std::string::npos) << problems;
    EXPECT_EQ(problems.find("Level3.json"), std::string::npos) << "only the broken scene is named:\n" << problems;
}

// The JSON lists count from 0 while the messages count stages from 1: changing stageTypeses[2] is
// reported as stage 3. Tool slots are reported from 0, so slot 5 is the sixth.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSceneCheck_,
    testing::Values(
        Broken{"FourStages", [](json& s) { StageFields(s)["stageTypeses"].erase(4); }, "4 stages; a zone has exactly 5"},
        Broken{"SiteNotWired", [](json& s) { StageFields(s).erase("collectArea2"); },
               "stage 2 (Scoop2) needs collectArea2: its site is not wired"},
        Broken{"SiteMissing",
               [](json& s) {
                   auto& objects = s["objects"];
                   // After an erase the next object slides into place i, so the index steps back
                   // to avoid skipping it. At i = 0 the unsigned value wraps and the loop's
                   // increment brings it back to 0.
                   for (size_t i = 0; i < objects.size(); ++i)
                       if (objects[i]["name"] == "RockField") objects.erase(i--);
               },
               "stage 4 (Hilti) needs shatterToolManager"},
        Broken{"MagnetBesideCrane", [](json& s) { StageFields(s)["stageTypeses"][2] = "Crane"; StageFields(s)["stageTypeses"][0] = "Magnet"; },
               "stage 3 (Crane) shares its site with an earlier stage"},
        Broken{"ToolSlotEmpty",
               [](json& s) {
                   for (json& o : s["objects"])
                       if (o["name"] == "Digger") {
                           // The override replaces the hand's tool list with five paths instead of
                           // six, which leaves the last slot, index 5, without a tool.
                           const std::string hand = "ShaftPivot/MainShaft/PrimalArm/SecondaryArm/Mount/Hand";
                           json list = json::array();
                           for (const char* tool : {"Drill", "Scoop", "Magnet", "Hilti", "Concrate"}) list.push_back(hand + "/" + tool);
                           o["overrides"] = json::array({{{"path", hand}, {"fields", {{"Hand", {{"handList", list}}}}}}});
                       }
               },
               "the rig's tool slot 5 (crane claw) is empty"},
        Broken{"NoSequencer",
               [](json& s) {
                   auto& objects = s["objects"];
                   for (size_t i = 0; i < objects.size(); ++i)
                       if (objects[i]["name"] == "StageManager") objects.erase(i--);
               },
               "a level scene needs a StageManager"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

}  // namespace
