/*
 * Loads scenes that are too large, too deep or out of range and checks that each is refused with a
 * message instead of exhausting the process. Small helpers build deeply nested JSON as text, and
 * LoadSceneText from the fixture loads it and returns the error lines. Some limits reject the file
 * as a whole, others drop one object, field or prefab instance and keep the rest, and the checks
 * tell the two apart. Sizes are chosen to cross one limit without touching another.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/core/Limits.h"
#include "engine/data/ContentValidator.h"

using namespace eng;

namespace {

// Repeats open and close the same number of times around inner, so the result stays balanced: two
// levels of "[" and "]" around "x" give "[[x]]".
std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string out;
    for (int i = 0; i < levels; ++i) out += open;
    out += inner;
    for (int i = 0; i < levels; ++i) out += close;
    return out;
}

/// An object entry nesting `levels` children inside each other.
std::string ChildChain(int levels) { return Nested(levels, R"({"name": "n", "children": [)", R"({"name": "leaf"})", "]}"); }

}  // namespace

using LimitsTest = TempContent;

// Files that would crash, hang or swamp the game are refused with a line naming
// the file and what is wrong, and the rest of the scene still loads.
TEST_F(LimitsTest, OversizedOrDamagedScenesAreRefusedAndTheRestLoads) {
    // The object is a std::string here because some rows are put together at run time by Nested
    // and ChildChain.
    struct Case {
        const char* what;
        std::string object;  // an object entry placed beside a good one
        const char* expected;
    };
    // The depth rows are tuned to different limits. Each child level adds an object and an array,
    // so ChildChain(60) nests 120 levels, plus the leaf and the two around the scene's list: 123,
    // under the file's 128 but over the 48 for children. From 63 levels on it would hit the file
    // limit instead. The grid of 50 by 50 by 1 is alike: each count is within 2000, but the
    // product is 2500.
    const Case cases[] = {
        {"a number beyond a double", R"({"name": "Bad", "position": [1e400, 0, 0]})", "malformed JSON: number overflow parsing '1e400'"},
        {"a position beyond a float", R"({"name": "Bad", "position": [1e300, 0, 0]})", "Bad: 'position': item 0 is beyond the range of a float"},
        {"a position far outside the world", R"({"name": "Bad", "position": [0, 5e6, 0]})", "Bad: 'position': each number must lie within"},
        {"arrays nested under an unknown key", R"({"name": "Bad", "junk": )" + Nested(200000, "[", "", "]") + "}",
         "arrays and objects nest deeper than 128 levels"},
        {"children nested past the file limit", ChildChain(10000), "arrays and objects nest deeper than 128 levels"},
        {"children nested past the object limit", ChildChain(60), "children nest deeper than 48 levels; the deeper ones are left out"},
        {"a grid of the parser's old maximum", R"({"name": "Bad", "grid": {"count": [100000, 1, 1]}})",
         "'grid.count' must hold three whole numbers from 0 to 2000"},
        {"a grid multiplying past the copy limit", R"({"name": "Bad", "grid": {"count": [50, 50, 1]}})", "'grid' places more than 2000 copies"},
        {"a scatter past the copy limit", R"({"name": "Bad", "scatter": {"count": 100000}})", "'scatter.count' must be a whole number from 0 to 2000"},
        {"a particle pool of two billion", R"({"name": "Bad", "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 2000000000}}]})",
         "Bad: ParticleSystem.maxParticles: value 2000000000 is outside 0 to 10000; the field keeps its default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string scene = R"({"objects": [)" + c.object + R"(, {"name": "Good"}]})";
        auto errors = LoadSceneText(scene);
        bool found = false;
        for (auto& e : errors) found |= e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected \"" << c.expected << "\" in:\n" << (errors.empty() ? "(nothing)" : errors[0]);
        // Whatever else is reported, the first line has to name the scene file.
        EXPECT_NE(errors.front().find("scenes/Test.json"), std::string::npos) << errors.front();
        // Decides from the expected text whether parsing fails as a whole. In that case no object
        // is created, so Good cannot be asked for. A new row whose message contains "JSON" also
        // skips that check.
        bool wholeFileRefused = std::string(c.expected).find("JSON") != std::string::npos || std::string(c.expected).find("nest deeper than 128") != std::string::npos;
        if (!wholeFileRefused) {
            EXPECT_NE(GameObject::Find("Good"), nullptr) << "the rest of the scene still loads";
        }
    }
}

TEST_F(LimitsTest, ListsAreHeldToTheItemLimit) {
    std::string steps;
    // The loop runs up to and including the limit, which makes one item too many: 4097 where 4096
    // are allowed.
    for (size_t i = 0; i <= limits::kMaxListItems; ++i) steps += (i ? ", " : "") + std::to_string(i);
    auto errors = LoadSceneText(R"({"objects": [{"name": "Bad", "components": [{"type": "Probe", "fields": {"steps": [)" + steps + "]}}]}]}");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Probe.steps: holds 4097 items; it takes 0 to 4096"), std::string::npos) << errors[0];
}

TEST_F(LimitsTest, PrefabsNestedPastTheLimitAreLeftOut) {
    // p0 holds p1 holds p2 ... each a file of its own, so no file alone is deep.
    for (int i = 0; i < 20; ++i)
        Write("prefabs/p" + std::to_string(i) + ".json",
              R"({"name": "p)" + std::to_string(i) + R"(", "children": [{"prefab": "prefabs/p)" + std::to_string(i + 1) + R"(.json"}]})");
    // Ends the chain, since p19 refers to p20. With 21 prefabs inside each other the limit of 16
    // is passed, and no missing file adds an error of its own.
    Write("prefabs/p20.json", R"({"name": "end"})");
    auto errors = LoadSceneText(R"({"objects": [{"prefab": "prefabs/p0.json"}, {"name": "Good"}]})");
    bool found = false;
    for (auto& e : errors) found |= e.find("prefabs nest more than 16 deep; this instance is left out") != std::string::npos;
    EXPECT_TRUE(found) << (errors.empty() ? "(nothing)" : errors[0]);
    // The outer prefabs stay. What is left out is the instance beyond the limit, not the chain
    // that leads to it.
    EXPECT_NE(GameObject::Find("p0"), nullptr);
    EXPECT_NE(GameObject::Find("Good"), nullptr);
}
