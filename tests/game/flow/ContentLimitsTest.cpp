// The game's own fields carry limits too: `excavator validate` and the loader
// refuse a particle pool that would take the machine down and a zone with no
// stages to play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/SceneManager.h"

using namespace eng;

namespace {

// Writes a throwaway content folder whose single scene holds the given objects, runs the validate
// command on it and returns what the command printed to its output stream. The process id in the
// name keeps test processes running side by side apart.
std::string ValidateScene(const std::string& objects) {
    auto root = std::filesystem::temp_directory_path() / ("excavator-limits-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    // Both files are written through temporary streams, which flush and close at the end of their
    // statement, before the validator reads them.
    std::ofstream(root / "build.json") << R"({"scenes": ["scenes/Level.json"]})";
    std::ofstream(root / "scenes/Level.json") << R"({"objects": [)" + objects + "]}";
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Log::SetQuiet(true);
    ContentValidator::RunCommand(root.string(), out, err);
    // The command leaves the file position at the end of its text; without the rewind the loop
    // below would read nothing.
    std::rewind(out);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    std::fclose(out);
    std::fclose(err);
    // The build list and content root outlive this call, so they are put back for later tests.
    SceneManager::SetBuildList({});
    Content::SetRoot("content");
    std::filesystem::remove_all(root);
    return text;
}

TEST(ContentLimits, ValidateRefusesWhatTheGameCouldNotRun) {
    struct Case {
        const char* what;
        const char* objects;
        const char* expected;
    };
    // Two billion still fits a signed 32-bit integer, so it is the range that refuses it. A list
    // left out must be reported just like an empty one.
    const Case cases[] = {
        {"a particle pool of two billion",
         R"({"name": "Pool", "components": [{"type": "ParticleManager", "fields": {"_particleTypes": [{"ParticleName": "Dust", "count": 2000000000}]}}]})",
         "scenes/Level.json: Pool: ParticleManager._particleTypes[0].count: value 2000000000 is outside 0 to 1000"},
        {"an empty stage list", R"({"name": "Stages", "components": [{"type": "StageManager", "fields": {"stageTypeses": []}}]})",
         "scenes/Level.json: Stages: StageManager.stageTypeses: holds 0 items; it takes 1 to 4096"},
        {"a stage list left out", R"({"name": "Stages", "components": [{"type": "StageManager"}]})",
         "scenes/Level.json: Stages: StageManager.stageTypeses: holds 0 items; it takes 1 to 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = ValidateScene(c.objects);
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
}

}  // namespace
