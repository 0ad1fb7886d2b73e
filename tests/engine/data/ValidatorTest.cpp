/*
 * Writes small content trees into a temporary folder, runs the content validator or the project
 * settings loader on them, and compares the exit code and the reported problems with what is
 * expected. Validate catches the command's output in temporary files and hands back what went to
 * stdout. Loading project.json changes process-wide layers and the fixed time step, so the fixture
 * resets both after each of its tests. Some tests compare the whole output and so pin the order
 * and wording of messages; the last one only looks for fragments.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "DataFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/ProjectSettings.h"

using namespace eng;

namespace {

// Rewinding first is required: the stream was just written, so its position is at the end, and C
// demands a repositioning between writing and reading.
std::string ReadAll(std::FILE* f) {
    std::rewind(f);
    std::string out;
    char buf[4096];
    // Only the n bytes really read are appended, so a short last block adds nothing stale; a read
    // of 0 ends the loop.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    return out;
}

}  // namespace

class ValidatorTest : public TempContent {
protected:
    void TearDown() override {
        // Layers and time are static state, so without these two lines one test's project.json
        // would leak into the next.
        Layers::ResetDefaults();
        Time::SetFixedDeltaTime(0.02f);
        TempContent::TearDown();
    }
    /// Runs the command on the temporary content; returns the exit code, `out` gets stdout.
    int Validate(std::string& out) {
        // A tmpfile disappears when it is closed, so the output has to be read before fclose. The
        // stderr file keeps error text out of the test log and its content is dropped.
        std::FILE* o = std::tmpfile();
        std::FILE* e = std::tmpfile();
        int rc = ContentValidator::RunCommand(root.string(), o, e);
        out = ReadAll(o);
        std::fclose(o);
        std::fclose(e);
        return rc;
    }
    void WriteProject() {
        // A layer's number is its place in the list: the seven empty names put Terrain at 8, and
        // Bucket ends up at 13. The ignored pair is therefore 13 and 8.
        Write("project.json", R"({"layers": ["Default", "", "", "", "", "", "", "", "Terrain", "Rock", "Lump", "Vehicle", "Handle", "Bucket"],
          "tags": ["Untagged", "Crate"], "collisionMatrix": {"ignore": [["Bucket", "Terrain"]]}, "fixedTimeStep": 0.01})");
    }
};

// Scenes opened by file name (the yard) are content too.
TEST_F(ValidatorTest, SceneFilesOutsideTheBuildListAreChecked) {
    WriteProject();
    Write("build.json", R"({"scenes": ["scenes/Boot.json"]})");
    Write("scenes/Boot.json", R"({"objects": [{"name": "Managers"}]})");
    // Not in the build list, and "Fly" is not a registered Mode, so the one expected line proves
    // that the file was opened.
    Write("scenes/Side.json", R"({"objects": [{"name": "Spawner", "components": [{"type": "Probe", "fields": {"mode": "Fly"}}]}]})");
    // A file that is no scene must add no line; the exact comparison below would show one.
    Write("scenes/notes.txt", "not a scene");
    std::string out;
    EXPECT_EQ(Validate(out), 1);
    EXPECT_EQ(out, "scenes/Side.json: Spawner: Probe.mode: 'Fly' is not a value of enum Mode (Idle, Dig, Carry)\n");
}

TEST_F(ValidatorTest, CleanContentExitsZeroAndPrintsNothing) {
    WriteProject();
    Write("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Level.json"]})");
    Write("scenes/Boot.json", R"({"objects": [{"name": "Managers", "tag": "Crate", "layer": "Bucket"}]})");
    Write("scenes/Level.json", R"({"objects": [{"name": "Spawner", "components": [{"type": "Probe", "fields": {"spawn": "prefabs/Lump.json"}}]}]})");
    // The target path starts at the prefab's root, so "Model" finds the child of that name.
    Write("prefabs/Lump.json", R"({"name": "Lump", "components": [{"type": "Probe", "fields": {"target": "Model"}}], "children": [{"name": "Model"}]})");
    std::string out;
    EXPECT_EQ(Validate(out), 0);
    EXPECT_EQ(out, "");
    // Validate leaves the project's layers in force, which lets the test read them back: 13
    // ignores Terrain (8) but still meets Rock (9).
    EXPECT_EQ(Layers::NameToLayer("Bucket"), 13);
    EXPECT_FALSE(Layers::Collides(13, 8));
    EXPECT_TRUE(Layers::Collides(13, 9));
    EXPECT_TRUE(Layers::HasTag("Crate"));
    DataProblems problems;
    ProjectSettings::Load(problems);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
}

TEST_F(ValidatorTest, EveryProblemOfEveryFileIsPrintedOnce) {
    WriteProject();
    Write("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Gone.json"]})");
    // Broken.json is used twice, yet its problem must appear once and under the prefab's own name,
    // not once for each instance.
    Write("scenes/Boot.json", R"({"objects": [
      {"name": "Spawner", "components": [{"type": "Probe", "fields": {"spawn": "prefabs/Missing.json", "mode": "Fly"}}]},
      {"prefab": "prefabs/Broken.json"},
      {"prefab": "prefabs/Broken.json", "name": "Second"}
    ]})");
    Write("prefabs/Broken.json", R"({"name": "Broken", "components": [{"type": "Probe", "fields": {"partner": "Nowhere"}}]})");
    // No scene or prefab refers to this file; it is checked simply because it lies in the content
    // folder.
    Write("prefabs/Unused.json", R"({"name": "Unused", "components": [{"type": "Nope"}]})");
    std::string out;
    EXPECT_EQ(Validate(out), 1);
    // The order is part of the check. The missing template comes last, after the unused prefab,
    // although it belongs to the same object as the bad mode two lines above it.
    EXPECT_EQ(out,
              "build.json: scenes[1]: scene file 'scenes/Gone.json' does not exist\n"
              "prefabs/Broken.json: Broken: Probe.partner: no object at path 'Nowhere' (paths in prefabs/Broken.json start at its root)\n"
              "scenes/Boot.json: Spawner: Probe.mode: 'Fly' is not a value of enum Mode (Idle, Dig, Carry)\n"
              "prefabs/Unused.json: Unused: Nope: unknown component type 'Nope'\n"
              "scenes/Boot.json: Spawner: Probe.spawn: template file 'prefabs/Missing.json' does not exist\n");
}

TEST_F(ValidatorTest, ProjectSettingsProblemsAreReported) {
    // One fault for each rule: 8 is not Terrain, Rock stands at both 9 and 13, a tag is a number,
    // Lava is no layer, 2 s lies outside 0.001 to 0.1, and gravity is no known key.
    Write("project.json", R"({"layers": ["Default", "", "", "", "", "", "", "", "Ground", "Rock", "Lump", "Vehicle", "Handle", "Rock"],
      "tags": ["Untagged", 5], "collisionMatrix": {"ignore": [["Lava", "Rock"]]}, "fixedTimeStep": 2, "gravity": 9.8})");
    DataProblems problems;
    // Load returns true even with six problems, so its result alone does not tell whether the
    // settings are right; the list does.
    EXPECT_TRUE(ProjectSettings::Load(problems));
    std::vector<std::string> lines;
    for (auto& p : problems) lines.push_back(p.ToString());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "project.json: layers[13]: layer name 'Rock' is also layer 9",
                         "project.json: layers[8]: layer 8 must be \"Terrain\" (code relies on its number)",
                         "project.json: tags[1]: expected a tag name",
                         "project.json: collisionMatrix.ignore[0]: 'Lava' is not a layer name",
                         "project.json: fixedTimeStep: expected seconds from 0.001 to 0.1",
                         "project.json: unknown key 'gravity'",
                     }));
}

TEST(ValidatorMissingFolder, NamesTheFolder) {
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    EXPECT_EQ(ContentValidator::RunCommand("/nonexistent/content", o, e), 1);
    EXPECT_NE(ReadAll(e).find("content folder '/nonexistent/content' does not exist"), std::string::npos);
    std::fclose(o);
    std::fclose(e);
    // The content root is static and outlives this test, which has no fixture to restore it.
    Content::SetRoot("content");
}

// What the game would log or draw as a placeholder fails validation: terrain
// descriptions, height maps, textures and materials are loaded as the game does.
TEST_F(ValidatorTest, EveryFileTheGameLoadsIsChecked) {
    WriteProject();
    Write("build.json", R"({"scenes": ["scenes/Boot.json"]})");
    // 1e300 is a valid JSON number that fits a double but not a float, whose largest value is
    // about 3.4e38.
    Write("scenes/Boot.json", R"({"objects": [{"name": "Far", "position": [1e300, 0, 0]}]})");
    std::ifstream png(std::string(EXCAVATOR_SOURCE_DIR) + "/content/terrain/site_height.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string image((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // Guards the cut below: if the picture could not be opened, image would be empty and "cut.png"
    // would not be a shortened picture at all.
    ASSERT_GT(image.size(), 200u);
    Write("terrain/ok.png", image);
    Write("terrain/cut.png", image.substr(0, 200));
    Write("terrain/huge.json", R"({"resolution": 100000000, "heightmap": "ok.png"})");
    Write("terrain/negative.json", R"({"resolution": -1, "heightmap": "ok.png"})");
    // 33 is 2^5 + 1 and so a valid resolution, which leaves the truncated image as the fault. The
    // fine file's 257 is 2^8 + 1.
    Write("terrain/cut.json", R"({"resolution": 33, "heightmap": "cut.png"})");
    Write("terrain/fine.json", R"({"resolution": 257, "size": [10, 2, 10], "heightmap": "ok.png"})");
    Write("textures/garbage.png", "this is not a picture");
    Write("materials/unknownShader.json", R"({"shader": "Glow"})");
    Write("materials/broken.json", R"({"color": [1, 0)");
    Write("materials/fine.json", R"({"shader": "Lit", "color": [1, 0, 0]})");
    std::string out;
    EXPECT_EQ(Validate(out), 1);
    for (const char* expected : {
             "scenes/Boot.json: Far: 'position': item 0 is beyond the range of a float",
             "terrain/huge.json: Terrain terrain/huge.json: \"resolution\" 100000000 is not 2^n + 1",
             "terrain/negative.json: Terrain terrain/negative.json: \"resolution\" -1 is not 2^n + 1",
             "terrain/cut.json: Terrain terrain/cut.json: height map",
             "terrain/cut.png: not a readable image",
             "textures/garbage.png: not a readable image",
             "materials/unknownShader.json: \"shader\" must be",
             "materials/broken.json: not valid JSON",
         }) {
        // Fragments are searched for, so other lines, their order and the ends of these messages
        // stay free to change.
        EXPECT_NE(out.find(expected), std::string::npos) << "expected \"" << expected << "\" in:\n" << out;
    }
    // A file counts as reported only where its name starts a line: rfind from position 0 tests the
    // first line, the search with a leading newline tests the rest. A mention inside another
    // file's message does not count.
    for (std::string fine : {"terrain/fine.json", "terrain/ok.png", "materials/fine.json"})
        EXPECT_FALSE(out.rfind(fine + ":", 0) == 0 || out.find("\n" + fine + ":") != std::string::npos) << fine << " is fine, yet:\n" << out;
}
