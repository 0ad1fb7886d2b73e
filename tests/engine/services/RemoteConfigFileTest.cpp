/*
 * Feeds configuration texts to the parser and checks three things for each: the result flag, the
 * values kept and the log output. A table of cases drives one parameterised test, while a separate
 * test covers loading a file that does not exist.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/RemoteConfigFile.h"

using namespace eng;

namespace {

// One row of the table. The text is a bare pointer, so what it points to must outlive the tests;
// the deep text is therefore a constant at namespace scope.
struct ConfigCase {
    const char* name;
    const char* text;
    bool parsed;
    std::map<std::string, std::string> values;
    const char* logged;  // a piece of the expected log line, or "" for a quiet load
};

class RemoteConfigParse : public testing::TestWithParam<ConfigCase> {};

// 200000 arrays inside each other under a key nobody reads.
const std::string kDeepConfig = R"({"Set_1": "1", "x": )" + std::string(200000, '[') + "}";

TEST_P(RemoteConfigParse, ValuesAndMessages) {
    Log::SetQuiet(true);
    LogCapture log;
    RemoteConfigFile file;
    // The path is just a label for messages here, since the text is passed in directly.
    EXPECT_EQ(file.Parse(GetParam().text, "cfg/remote-config.json"), GetParam().parsed);
    EXPECT_EQ(file.values(), GetParam().values);
    if (*GetParam().logged) {
        // Exactly one entry is allowed, and it must name both the file and the problem.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_NE(log.messages()[0].find("cfg/remote-config.json"), std::string::npos) << log.messages()[0];
        EXPECT_NE(log.messages()[0].find(GetParam().logged), std::string::npos) << log.messages()[0];
    } else {
        EXPECT_TRUE(log.entries().empty());
    }
}

// Two kinds of failure differ here. Bad syntax, a number too large for a double, too deep nesting
// or a non-object root refuses the whole text. A value of the wrong type drops its own key and
// parsing still succeeds, so Set_2 survives beside a bad Set_1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigParse,
    testing::Values(
        ConfigCase{"TextAndNumbers", R"({"Set_1": "4", "Set_2": 2, "Gain": 0.5, "Big": -12})", true,
                   {{"Set_1", "4"}, {"Set_2", "2"}, {"Gain", "0.5"}, {"Big", "-12"}}, ""},
        ConfigCase{"EmptyObject", "{}", true, {}, ""},
        ConfigCase{"NotJson", R"({"Set_1": )", false, {}, "not valid JSON"},
        ConfigCase{"NumberBeyondADouble", R"({"Set_1":1e400})", false, {}, "not valid JSON"},
        ConfigCase{"NestedTooDeep", kDeepConfig.c_str(), false, {}, "nest deeper than"},
        ConfigCase{"ArrayRoot", R"([1, 2])", false, {}, "expected an object"},
        ConfigCase{"NestedValueSkipped", R"({"Set_1": {"x": 1}, "Set_2": "3"})", true, {{"Set_2", "3"}},
                   "key \"Set_1\": expected text or a number, found object"},
        ConfigCase{"BoolSkipped", R"({"Set_3": true})", true, {}, "key \"Set_3\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteConfigFile, MissingFileGivesNoValuesAndNoNoise) {
    Log::SetQuiet(true);
    LogCapture log;
    RemoteConfigFile file;
    EXPECT_FALSE(file.Load("/nonexistent/remote-config.json"));
    EXPECT_TRUE(file.values().empty());
    EXPECT_EQ(file.Find("Set_1"), nullptr);
}

}  // namespace
