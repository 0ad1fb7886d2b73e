/*
 * Checks how PlayerPrefs keeps typed values in prefs.json, inside the temporary folder that
 * TempDataDir sets up. Without a World a change is in the file by the time the call returns; with
 * one it waits for a Tick or for the World's destructor. The tests go behind the store's back by
 * writing, deleting or blocking the file, then compare what is read, what is logged and what lies
 * on disk. Storage::SetDataDir makes the store forget its values, so the next read comes from the
 * file.
 */
#include <gtest/gtest.h>

#include "TempDataDir.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"

using namespace eng;

using PlayerPrefsTest = TempDataDir;

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAndDefaultsCoverTheRest) {
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 1);
    // The key is absent here, so the default comes back; the set below uses a different digit
    // order, so the later read cannot pass by returning this default.
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLevelSet", "412536"), "412536");
    PlayerPrefs::SetInt("Level", 13);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("CurrentLevelSet", "142536");
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 13);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLevelSet"), "142536");
    // A key read as another type gives the default, as the stored type is part of the value.
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("Level", "none"), "none");
    EXPECT_TRUE(PlayerPrefs::HasKey("Level"));
    PlayerPrefs::DeleteKey("Level");
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    // DeleteAll leaves a file with an empty object and a newline; it does not remove the file.
    EXPECT_EQ(Read("prefs.json"), "{}\n");
}

TEST_F(PlayerPrefsTest, FileIsOneFlatObjectWithTypedNumbers) {
    PlayerPrefs::SetInt("Level", 4);
    PlayerPrefs::SetFloat("whole", 2.0f);
    PlayerPrefs::SetFloat("tiny", 1e-20f);
    PlayerPrefs::SetString("name", "quote \" and\nnewline");
    // Keys come out sorted, not in the order they were set: "whole" was set second and stands
    // last. The float 2.0 keeps its ".0", because a bare 2 would read back as an int and GetFloat
    // would then see another type.
    EXPECT_EQ(Read("prefs.json"),
              "{\n  \"Level\": 4,\n  \"name\": \"quote \\\" and\\nnewline\",\n  \"tiny\": 1e-20,\n  \"whole\": 2.0\n}\n");
    // A new folder reads its own file; the old one reads back the same values.
    std::string old = dir.string();
    Storage::SetDataDir((dir / "other").string());
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    Storage::SetDataDir(old);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 4);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("whole"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "quote \" and\nnewline");
}

TEST_F(PlayerPrefsTest, RefusesNonFiniteFloats) {
    LogCapture log;
    PlayerPrefs::SetFloat("speed", 1.0f);
    PlayerPrefs::SetFloat("speed", std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("speed"), 1.0f);
    EXPECT_TRUE(log.Contains("not a finite number"));
}

TEST_F(PlayerPrefsTest, WithAWorldChangesAreWrittenOncePerFrame) {
    World world;
    PlayerPrefs::SetInt("Level", 2);
    PlayerPrefs::SetInt("SceneIndex", 1);
    EXPECT_FALSE(Exists("prefs.json")) << "nothing is written inside the frame";
    world.Tick(1.0f / 60);
    EXPECT_EQ(Read("prefs.json"), "{\n  \"Level\": 2,\n  \"SceneIndex\": 1\n}\n");
    // Deleting the file by hand turns it into a probe: it can only come back if the store writes
    // again. The same probe then serves for setting an equal value, and the change from 2 to 3
    // shows that writing still works.
    std::filesystem::remove(PathOf("prefs.json"));
    world.Tick(1.0f / 60);
    EXPECT_FALSE(Exists("prefs.json")) << "an unchanged store is not written again";
    PlayerPrefs::SetInt("Level", 2);
    world.Tick(1.0f / 60);
    EXPECT_FALSE(Exists("prefs.json")) << "setting the same value is no change";
    PlayerPrefs::SetInt("Level", 3);
    world.Tick(1.0f / 60);
    EXPECT_TRUE(Exists("prefs.json"));
}

// No Tick runs in the inner block, so the value can reach the file only through the end of the
// World's life. Read gives an empty string for a missing file, which would make the find fail.
TEST_F(PlayerPrefsTest, PendingChangesAreWrittenWhenTheWorldEnds) {
    {
        World world;
        PlayerPrefs::SetString("CurrentLevelSet", "412536");
    }
    EXPECT_NE(Read("prefs.json").find("412536"), std::string::npos);
}

// A key nobody reads holding 200000 arrays inside each other.
const std::string kDeepPrefs = "{\"Level\": 2, \"x\": " + std::string(200000, '[') + std::string(200000, ']') + "}";

// Each damaged file must give one log line, an exact copy in prefs.json.bad and a store that still
// works. The positions count from 1: the truncated text has six characters on its third line, so
// the parser stops at column 7, and 1e400 begins at column 11. In the last case the file is valid
// JSON, so Level 3 survives while the three unusable entries are named in one message, in key
// order; 99999999999 is there because it exceeds a 32-bit int.
TEST_F(PlayerPrefsTest, DamagedFilesAreKeptAsideAndPlayGoesOn) {
    struct Case {
        const char* what;
        const char* content;
        const char* logged;
        int level;  // what "Level" reads afterwards (1 is the default)
    };
    const Case cases[] = {
        {"truncated", "{\n  \"Level\": 3,\n  \"Sce", "line 3, column 7: not valid JSON", 1},
        {"not JSON", "level=3", "line 1, column 1: not valid JSON", 1},
        {"not an object", "[1, 2]", "expected one JSON object", 1},
        {"number beyond a double", "{\"Level\": 1e400, \"SceneIndex\": 1}", "line 1, column 11: not valid JSON (number overflow parsing '1e400')", 1},
        {"nesting past the limit", kDeepPrefs.c_str(), "not valid JSON (arrays and objects nest deeper than 128 levels)", 1},
        {"bad value types", "{\"Level\": 3, \"flag\": true, \"list\": [1], \"huge\": 99999999999}",
         "\"flag\" (boolean), \"huge\" (number), \"list\" (array)", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Storage::SetDataDir(dir.string());  // forget what was read before
        // Without this the copy left by the previous case could satisfy the check for this one.
        std::filesystem::remove(PathOf("prefs.json.bad"));
        // Written after SetDataDir and still seen, because the file is read at the first access
        // and not when the folder is set.
        Write("prefs.json", c.content);
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), c.level);
        ASSERT_EQ(log.entries().size(), 1u) << "one line per damaged file";
        EXPECT_NE(log.messages()[0].find(PathOf("prefs.json")), std::string::npos) << log.messages()[0];
        EXPECT_NE(log.messages()[0].find(c.logged), std::string::npos) << log.messages()[0];
        EXPECT_EQ(Read("prefs.json.bad"), c.content) << "the damaged file is kept for inspection";
        // There is no World, so this rewrites prefs.json at once. The checks after it show that
        // the rewrite neither loses a good value nor touches the copy put aside.
        PlayerPrefs::SetInt("Rated", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), c.level) << "good values survive the next write";
        EXPECT_EQ(Read("prefs.json.bad"), c.content);
        std::filesystem::remove(PathOf("prefs.json"));
    }
}

// The number's spelling decides its type: 1.0 is a float even though its value is whole, and it is
// not converted to an int. The wrong type gives the default each time but is logged at the first
// read only.
TEST_F(PlayerPrefsTest, AValueOfAnotherScalarTypeIsReportedOncePerKey) {
    struct Case {
        const char* content;
        const char* logged;
    };
    const Case cases[] = {
        {"{\"Level\": \"5\"}", "\"Level\" holds a string, not an int; using the default"},
        {"{\"Level\": 2.5}", "\"Level\" holds a float, not an int"},
        {"{\"Level\": 1.0}", "\"Level\" holds a float, not an int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Write("prefs.json", c.content);
        // This also clears the memory of which keys were reported; all three cases use "Level", so
        // the second and third would otherwise log nothing.
        Storage::SetDataDir(dir.string());  // forget what was read before
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Level", 1), 1);
        EXPECT_EQ(log.Count(c.logged), 1) << (log.entries().empty() ? "(nothing logged)" : log.messages()[0]);
        EXPECT_EQ(log.entries().size(), 1u);
    }
    Write("prefs.json", "{\"Name\": 3}");
    Storage::SetDataDir(dir.string());
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetString("Name", "x"), "x");
    EXPECT_TRUE(log.Contains("\"Name\" holds an int, not a string"));
}

TEST_F(PlayerPrefsTest, ALongFailingStreakBacksOffInsteadOfRetryingEveryFrame) {
    World world;
    std::filesystem::create_directories(dir / "prefs.json" / "in-the-way");  // a full disk fails the same way
    PlayerPrefs::SetInt("Level", 5);
    // A folder that is not empty cannot be replaced by a file, so saving fails throughout these
    // 100 frames, 2 seconds of game time.
    for (int i = 0; i < 100; ++i) world.Tick(0.02f);
    std::filesystem::remove_all(dir / "prefs.json");
    world.Tick(0.02f);
    EXPECT_FALSE(Exists("prefs.json")) << "the write is not tried again on every frame";
    // Waits at most 600 frames, 12 seconds of game time, and stops as soon as the file appears.
    // The limit keeps a store that gave up from hanging the test.
    for (int i = 0; i < 600 && !Exists("prefs.json"); ++i) world.Tick(0.02f);
    EXPECT_NE(Read("prefs.json").find("\"Level\": 5"), std::string::npos) << "but it is tried again";
}

TEST_F(PlayerPrefsTest, AFailedWriteIsReportedOnceAndRetried) {
    World world;
    std::filesystem::create_directories(dir / "prefs.json" / "in-the-way");  // a folder where the file should be
    LogCapture log;
    PlayerPrefs::SetInt("Level", 5);
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_EQ(log.Count("Preferences not saved"), 1);
    std::filesystem::remove_all(dir / "prefs.json");
    // After a short failure the very next frame saves, unlike after the long streak in the test
    // above. SetInt is not called again, so the change must have stayed pending.
    world.Tick(0.02f);
    EXPECT_NE(Read("prefs.json").find("\"Level\": 5"), std::string::npos);
}
