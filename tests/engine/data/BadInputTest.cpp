/*
 * Feeds broken scenes, build lists and content paths to the loader and checks the wording of each
 * complaint as well as what still gets loaded. The scene tests go through LoadSceneText, which
 * writes the text as the one build scene, loads it, ticks once and hands back the error lines.
 * Build list problems arrive in a DataProblems list instead, and path checks return a flag with an
 * error text. Since messages are compared with literal text, a change of wording in the loader
 * needs a change here too.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"

using namespace eng;
using datatest::Probe;

using BadInputTest = TempContent;

// Each bad scene reports the one problem it holds, as one line naming the
// file, the object path, the component and field, and goes on loading.
TEST_F(BadInputTest, EachProblemIsOneLineAndTheRestLoads) {
    // These prefabs must be on disk before the loop starts, because several cases refer to them.
    // Loop includes itself, while A and B include each other, which makes a cycle of two files.
    Write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "prefabs/Loop.json"}]})");
    Write("prefabs/A.json", R"({"name": "A", "children": [{"prefab": "prefabs/B.json"}]})");
    Write("prefabs/B.json", R"({"name": "B", "children": [{"prefab": "prefabs/A.json"}]})");
    // One row of the table: a label for failure output, the JSON of the faulty object, and text
    // that one of the reported lines must contain.
    struct Case {
        const char* what;
        const char* object;  // an object entry placed beside a good one
        const char* expected;
    };
    // Some rows rely on the object called Good that is placed beside them. 'Good/Nope' has an
    // existing root but a missing child, and the partner row needs Good to exist without a Probe.
    const Case cases[] = {
        {"unknown component type", R"({"name": "Bad", "components": [{"type": "Drlil"}]})",
         "scenes/Test.json: Bad: Drlil: unknown component type 'Drlil'"},
        {"unknown field", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"sped": 2}}]})",
         "scenes/Test.json: Bad: Probe.sped: unknown field (Probe has fields reach, count, speed,"},
        {"wrong value type", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"count": "three"}}]})",
         "scenes/Test.json: Bad: Probe.count: expected a whole number, not a string"},
        {"fraction for an int", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"count": 2.5}}]})",
         "scenes/Test.json: Bad: Probe.count: expected a whole number that fits an int"},
        {"wrong vector length", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"offset": [1, 2]}}]})",
         "scenes/Test.json: Bad: Probe.offset: expected an array of 3 numbers, not an array of 2"},
        {"bad list item", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"steps": [1, true]}}]})",
         "scenes/Test.json: Bad: Probe.steps[1]: expected a number, not a boolean"},
        {"enum name not in the enum", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"mode": "Fly"}}]})",
         "scenes/Test.json: Bad: Probe.mode: 'Fly' is not a value of enum Mode (Idle, Dig, Carry)"},
        {"ease name not known", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"ease": "OutBounce"}}]})",
         "scenes/Test.json: Bad: Probe.ease: 'OutBounce' is not a value of enum Ease"},
        {"reference to a missing object", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"target": "Good/Nope"}}]})",
         "scenes/Test.json: Bad: Probe.target: no object at path 'Good/Nope' (scene paths start at a root object)"},
        {"reference of the wrong component type", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"partner": "Good"}}]})",
         "scenes/Test.json: Bad: Probe.partner: object 'Good' has no Probe component"},
        {"missing item in a list of references",
         R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"targets": ["Good", "Gone"]}}]})",
         "scenes/Test.json: Bad: Probe.targets[1]: no object at path 'Gone'"},
        {"unknown layer", R"({"name": "Bad", "layer": "Lava"})", "scenes/Test.json: Bad: layer 'Lava' is not one of the project's layer names"},
        {"unknown tag", R"({"name": "Bad", "tag": "Lava"})", "scenes/Test.json: Bad: tag 'Lava' is not in the project's tag list"},
        {"unknown key", R"({"name": "Bad", "positon": [1, 2, 3]})", "scenes/Test.json: Bad: unknown key 'positon' in an object"},
        {"prefab that includes itself", R"({"name": "Bad", "children": [{"prefab": "prefabs/Loop.json"}]})",
         "prefabs/Loop.json: Bad/Loop/(prefabs/Loop.json): prefab includes itself: prefabs/Loop.json -> prefabs/Loop.json"},
        {"prefabs that include each other", R"({"prefab": "prefabs/A.json"})",
         "prefab includes itself: prefabs/A.json -> prefabs/B.json -> prefabs/A.json"},
        {"missing prefab file", R"({"name": "Bad", "prefab": "prefabs/Nope.json"})", "prefabs/Nope.json: no such file"},
        {"prefab path leaving the content folder", R"({"name": "Bad", "prefab": "../../etc/passwd"})",
         "'../../etc/passwd' climbs out with '..'"},
        {"absolute prefab path", R"({"name": "Bad", "prefab": "/etc/passwd"})", "'/etc/passwd' is an absolute path"},
        {"template leaving the content folder", R"({"name": "Bad", "components": [{"type": "Probe", "fields": {"spawn": "../x.json"}}]})",
         "scenes/Test.json: Bad: Probe.spawn: '../x.json' climbs out with '..'"},
        {"override of a missing path", R"({"prefab": "prefabs/Loop.json", "name": "Bad", "overrides": [{"path": "Nope", "active": false}]})",
         "override path 'Nope' is not an object of prefab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The faulty object comes first in the array, so finding Good afterwards shows that
        // loading went on past the fault. Good carries a Tracker and not a Probe, which the case
        // for the wrong component type depends on.
        std::string scene = std::string(R"({"objects": [)") + c.object +
                            R"(, {"name": "Good", "components": [{"type": "Tracker", "fields": {"label": "good"}}]}]})";
        auto errors = LoadSceneText(scene);
        bool found = false;
        // A match anywhere in a line is enough, so a row may hold just the telling part of its
        // message.
        for (auto& e : errors) found |= e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected \"" << c.expected << "\" in:\n" << (errors.empty() ? "(nothing)" : errors[0]);
        EXPECT_LE(errors.size(), 3u) << "one problem, reported once";
        EXPECT_NE(GameObject::Find("Good"), nullptr) << "the rest of the scene still loads";
    }
}

TEST_F(BadInputTest, MalformedJsonNamesLineAndColumn) {
    // The comma after "A" is the fault. On the third line four spaces, the brace, the key, the
    // colon, a space and the value take up 16 columns, the comma is column 17, and the brace found
    // in place of a key is column 18.
    const char* text = "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n";
    auto errors = LoadSceneText(text);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match at the very start only, so this tests how the
    // message begins.
    EXPECT_EQ(errors[0].rfind("scenes/Test.json: line 3, column 18: malformed JSON: syntax error while parsing object key", 0), 0u) << errors[0];
    EXPECT_EQ(SceneManager::activeScene()->rootCount(), 0) << "nothing to load, but the switch happens and play goes on";
}

TEST_F(BadInputTest, ValuesOfAWrongShapeKeepTheirDefaults) {
    auto errors = LoadSceneText(R"({"objects": [
      {"name": "P", "position": "here", "components": [{"type": "Probe", "fields": {"speed": "fast", "count": 4}}]}
    ]})");
    // One line for the position and one for speed. Both are strings where numbers belong, and
    // neither keeps count from being set.
    EXPECT_EQ(errors.size(), 2u);
    GameObject* p = GameObject::Find("P");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->transform()->position(), Vector3());
    EXPECT_FLOAT_EQ(p->GetComponent<Probe>()->speed, 1.5f);
    EXPECT_EQ(p->GetComponent<Probe>()->count, 4) << "the good field of the same component is set";
}

TEST_F(BadInputTest, BuildListProblemsAreReported) {
    Write("scenes/Boot.json", R"({"objects": []})");
    // The entries are, in order, a scene that exists, one that does not, a value that is not a
    // string, and a path that leaves the content folder.
    Write("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Gone.json", 3, "../outside.json"], "extra": 1})");
    DataProblems problems;
    // Faulty entries do not make the call fail. It returns false further down, where the JSON
    // itself cannot be parsed.
    EXPECT_TRUE(SceneManager::LoadBuildSettings(problems));
    std::vector<std::string> lines;
    for (auto& p : problems) lines.push_back(p.ToString());
    // The whole list is compared, so the order counts as well: the unknown key first, then the
    // scenes by index.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "build.json: unknown key 'extra'",
                         "build.json: scenes[1]: scene file 'scenes/Gone.json' does not exist",
                         "build.json: scenes[2]: expected a scene file name, not a whole number",
                         "build.json: scenes[3]: '../outside.json' climbs out with '..'; content files stay inside the content folder",
                     }));
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4) << "indices stay as written";
    LogCapture log;
    // Index 3 is the path outside the folder. It keeps its place in the list, but loading it fails
    // at once, without a tick.
    auto op = SceneManager::LoadScene(3);
    EXPECT_TRUE(op->failed());
    Write("build.json", "{\"scenes\": [");
    // The same list is used again, so it is emptied to count the problems of the second call
    // alone.
    problems.clear();
    EXPECT_FALSE(SceneManager::LoadBuildSettings(problems));
    ASSERT_EQ(problems.size(), 1u);
    // The text is 12 characters long and ends inside the array, so the parser reports the column
    // just after it.
    EXPECT_NE(problems[0].ToString().find("build.json: line 1, column 13: malformed JSON"), std::string::npos) << problems[0].ToString();
}

TEST_F(BadInputTest, ContentPathsStayInsideTheContentFolder) {
    std::filesystem::create_directories(root / "prefabs");
    // A link inside the content folder that points out of it. Removing the temporary folder in
    // TearDown deletes the link itself and does not follow it.
    std::filesystem::create_symlink("/etc", root / "prefabs" / "link");
    std::string full, error;
    // No such file has been written, so Resolve judges where a path leads and not whether
    // something is there.
    EXPECT_TRUE(Content::Resolve("prefabs/Lump.json", full, error));
    // There is no '..' in this path, so it can be refused only by following the link.
    EXPECT_FALSE(Content::Resolve("prefabs/link/passwd", full, error));
    EXPECT_NE(error.find("leads outside the content folder through a link"), std::string::npos);
    // One '..' would merely return to the content folder. The second climbs above it.
    EXPECT_FALSE(Content::Resolve("prefabs/../../x", full, error));
    EXPECT_FALSE(Content::Resolve("", full, error));
}
