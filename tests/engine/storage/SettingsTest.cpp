/*
 * Checks Settings, which keeps values by section and key in settings.json. Changing the data
 * folder discards what is in memory, so the tests use it to force a fresh read. A file that cannot
 * be used as a whole is moved to settings.json.bad, while a single value of the wrong type leaves
 * the file in place and gives the default. As with the preferences, a World delays writing to the
 * end of the frame; without one the file is up to date after each set.
 */
#include <gtest/gtest.h>

#include "TempDataDir.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"

using namespace eng;

using SettingsTest = TempDataDir;

TEST_F(SettingsTest, ValuesSurviveAReadOfTheFileAndDefaultsCoverTheRest) {
    EXPECT_FLOAT_EQ(Settings::GetFloat("audio", "master", 0.8f), 0.8f);
    Settings::SetFloat("audio", "master", 0.25f);
    Settings::SetBool("audio", "mute", true);
    Settings::SetInt("controls", "sensitivity", 3);
    Settings::SetString("keys", "lift", "W");
    // Another folder and back: what comes back is what the file holds.
    std::string old = dir.string();
    Storage::SetDataDir((dir / "other").string());
    EXPECT_FALSE(Settings::HasKey("audio", "master"));
    Storage::SetDataDir(old);
    EXPECT_FLOAT_EQ(Settings::GetFloat("audio", "master", 1.0f), 0.25f);
    EXPECT_TRUE(Settings::GetBool("audio", "mute", false));
    EXPECT_EQ(Settings::GetInt("controls", "sensitivity", 1), 3);
    EXPECT_EQ(Settings::GetString("keys", "lift", "Up"), "W");
    // A whole number also reads as a float; sections stay apart.
    EXPECT_FLOAT_EQ(Settings::GetFloat("controls", "sensitivity", 0.0f), 3.0f);
    // "master" exists under "audio" only, so finding it here would mean that sections share their
    // keys.
    EXPECT_FALSE(Settings::HasKey("keys", "master"));
    Settings::Clear("keys");
    EXPECT_FALSE(Settings::HasKey("keys", "lift"));
    EXPECT_TRUE(Settings::HasKey("audio", "mute"));
}

// A section nobody reads holding 200000 arrays inside each other.
const std::string kDeepSettings = "{\"junk\": {\"x\": " + std::string(200000, '[') + std::string(200000, ']') + "}}";

// Each text makes the whole file unusable, including a section that is a bare number. The first
// GetFloat after the folder is set reads the file, logs the reason and names the .bad file.
TEST_F(SettingsTest, DamagedFilesAreKeptAsBadAndDefaultsUsed) {
    struct Case {
        const char* name;
        const char* text;
        const char* says;
    } cases[] = {
        {"syntax", "{\"audio\": {\"master\": 0.5,}", "not valid JSON"},
        {"not an object", "[1, 2]", "expected one JSON object"},
        {"section not an object", "{\"audio\": 0.5}", "section \"audio\""},
        {"number beyond a double", "{\"audio\": {\"master\": 1e400}}", "settings.json"},
        {"nesting that writing back would recurse through", kDeepSettings.c_str(), "nest deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "settings.json.bad");
        Write("settings.json", c.text);
        Storage::SetDataDir(dir.string());  // read the file again
        LogCapture log;
        EXPECT_FLOAT_EQ(Settings::GetFloat("audio", "master", 0.7f), 0.7f);
        EXPECT_TRUE(log.Contains(c.says));
        EXPECT_TRUE(log.Contains("settings.json.bad"));
        EXPECT_TRUE(Exists("settings.json.bad"));
        // The damaged file is moved, not copied, and reading alone does not create a new one.
        EXPECT_FALSE(Exists("settings.json"));
    }
}

// The values are picked so that a silent conversion would show: mute 1 would become true and
// sensitivity 2.5 would become 2, while the defaults are false and 1. Reading "master" twice gives
// one log line.
TEST_F(SettingsTest, AValueOfTheWrongTypeIsReportedOnceAndReadAsTheDefault) {
    Write("settings.json", "{\"audio\": {\"master\": \"loud\", \"mute\": 1}, \"controls\": {\"sensitivity\": 2.5}}");
    LogCapture log;
    EXPECT_FLOAT_EQ(Settings::GetFloat("audio", "master", 0.6f), 0.6f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("audio", "master", 0.6f), 0.6f);
    EXPECT_FALSE(Settings::GetBool("audio", "mute", false));
    EXPECT_EQ(Settings::GetInt("controls", "sensitivity", 1), 1);
    EXPECT_EQ(log.Count("\"audio.master\" should be a finite number"), 1);
    EXPECT_TRUE(log.Contains("\"audio.mute\" should be true or false"));
    EXPECT_TRUE(log.Contains("\"controls.sensitivity\" should be a whole number"));
    EXPECT_TRUE(Exists("settings.json")) << "a wrong value does not cost the player the other settings";
    Settings::SetFloat("audio", "master", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains("refused a value that is not a finite number"));
}

TEST_F(SettingsTest, WithAWorldChangesAreWrittenAtTheEndOfTheFrame) {
    World world;
    unsigned long long before = Settings::generation();
    Settings::SetFloat("audio", "master", 0.5f);
    // The generation grows with the set itself, before the file is written, so code that compares
    // it can see the change within the same frame.
    EXPECT_GT(Settings::generation(), before);
    EXPECT_FALSE(Exists("settings.json")) << "nothing is written inside the frame";
    world.Tick(1.0f / 60.0f);
    EXPECT_NE(Read("settings.json").find("\"master\": 0.5"), std::string::npos) << Read("settings.json");
}

// As a double, 0.9f is about 0.89999998, and writing that out would put "0.89999" in the file. The
// short form 0.9 still reads back as the same float.
TEST_F(SettingsTest, AFloatIsWrittenAsItsShortestDecimal) {
    Settings::SetFloat("audio", "effects", 0.9f);
    Settings::SetFloat("controls", "sensitivity", 1.7f);
    std::string text = Read("settings.json");
    EXPECT_NE(text.find("0.9"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.89999"), std::string::npos) << text;
    EXPECT_NE(text.find("1.7"), std::string::npos) << text;
    EXPECT_FLOAT_EQ(Settings::GetFloat("audio", "effects", 0), 0.9f);
}
