/*
 * Tests plain record types used as component fields: how they load from scene JSON, how they are
 * written back, how Instantiate copies them and how the content validator follows them. The tests
 * fill an Emitter's puffs list and its single main record, either through JSON text or directly in
 * C++, and then compare the values or the reported lines. References inside records are written as
 * object paths, so the loading tests place objects with known paths next to the component.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/SceneWriter.h"

using namespace eng;
using datatest::Emitter;
using datatest::Puff;

namespace {

// Returns null both when no object has the name and when the object has no Emitter, so one
// ASSERT_NE on the result covers both cases.
Emitter* EmitterOn(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<Emitter>() : nullptr;
}

// The path starts below go and leaves out its name: Child(site, "Pad") finds what the scene JSON
// calls "Site/Pad". A path that leads nowhere gives null, but go itself must not be null.
GameObject* Child(GameObject* go, const char* path) {
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Gives the tests the paths Site, Site/Pad and Site/Flag. It is a bare object with no trailing
// comma, because LoadWithSite supplies the comma when it joins the array.
const char* kSite = R"({"name": "Site", "children": [{"name": "Pad"}, {"name": "Flag"}]})";

}  // namespace

class RecordTest : public TempContent {
protected:
    // Layers and the fixed time step are set through static calls, so a value changed in one test
    // would otherwise carry over into the next.
    void TearDown() override {
        Layers::ResetDefaults();
        Time::SetFixedDeltaTime(0.02f);
        TempContent::TearDown();
    }
    // Wraps the fields in a scene with two roots, Site and then Fx. The argument must be a
    // complete JSON object because it is pasted straight after "fields":, so {"main": {"count":
    // 7}} becomes the Emitter's whole field block. The result holds the reported problems and is
    // empty when the scene loaded without complaint.
    std::vector<std::string> LoadWithSite(const std::string& emitterFields) {
        return LoadSceneText(std::string(R"({"objects": [)") + kSite + R"(, {"name": "Fx", "components": [{"type": "Emitter", "fields": )" +
                             emitterFields + "}]}]}");
    }
};

// The first puff sets every field of the record, the second only its name, and main only its
// count. Together they show that given values arrive and that omitted ones keep their defaults, in
// a list item as well as in a single record.
TEST_F(RecordTest, RecordsAndListsOfThemLoadFieldByField) {
    // The effect field below names this file, so it is written before the scene loads.
    Write("prefabs/Puff.json", R"({"name": "Puff"})");
    auto errors = LoadWithSite(R"({
      "puffs": [
        {"name": "Dust", "count": 4, "mode": "Carry", "tint": "#806040", "effect": "prefabs/Puff.json", "anchor": "Site/Pad",
         "marks": ["Site", "Site/Flag"], "nozzle": {"length": 2.5, "marker": "Site/Flag"}},
        {"name": "Dust2"}
      ],
      "main": {"count": 7}
    })");
    // The streamed part is evaluated only when the assertion fails, so front() is never called on
    // an empty vector.
    ASSERT_TRUE(errors.empty()) << errors.front();
    Emitter* e = EmitterOn("Fx");
    ASSERT_NE(e, nullptr);
    GameObject* site = GameObject::Find("Site");
    ASSERT_EQ(e->puffs.size(), 2u);
    const Puff& dust = e->puffs[0];
    EXPECT_EQ(dust.name, "Dust");
    EXPECT_EQ(dust.count, 4);
    EXPECT_EQ(dust.mode, datatest::Mode::Carry);
    // The green byte of "#806040" is 0x60, which is 96, so the channel should be 96 / 255, about
    // 0.376.
    EXPECT_NEAR(dust.tint.g, 0x60 / 255.0f, 1e-6f);
    EXPECT_EQ(dust.effect.path, "prefabs/Puff.json");
    // The anchor resolves to the object's Transform, while the marks below resolve to the
    // GameObject itself; the JSON spells both as the same kind of path.
    EXPECT_EQ(dust.anchor.get(), Child(site, "Pad")->transform());
    ASSERT_EQ(dust.marks.size(), 2u);
    EXPECT_EQ(dust.marks[0].get(), site);
    EXPECT_EQ(dust.marks[1].get(), Child(site, "Flag"));
    EXPECT_FLOAT_EQ(dust.nozzle.length, 2.5f);
    EXPECT_EQ(dust.nozzle.marker.get(), Child(site, "Flag"));
    const Puff& second = e->puffs[1];
    EXPECT_EQ(second.name, "Dust2");
    EXPECT_EQ(second.count, 2) << "fields left out keep the record's defaults";
    EXPECT_FALSE(second.anchor);
    EXPECT_EQ(e->main.name, "main") << "a single record starts from the component's own default";
    EXPECT_EQ(e->main.count, 7);
}

// Each bad record value reports one line, "file: object: Component.field[i].sub: message",
// and the rest of the scene loads.
TEST_F(RecordTest, BadRecordValuesNameTheirPlace) {
    // The expected text is only the start of the line, so a row can stop before a long tail such
    // as the full list of field names.
    struct Case {
        const char* fields;
        const char* expected;
    };
    // Indexes in the reported place count from zero and nest: a bad count in the third puff is
    // puffs[2].count, and a bad second mark in the first puff is puffs[0].marks[1].
    const Case cases[] = {
        {R"({"puffs": [{"nmae": "x"}]})",
         "scenes/Test.json: Bad: Emitter.puffs[0].nmae: unknown field (Puff has fields name, count, mode, tint, effect, anchor, marks, nozzle)"},
        {R"({"puffs": [{}, {}, {"count": "three"}]})", "scenes/Test.json: Bad: Emitter.puffs[2].count: expected a whole number, not a string"},
        {R"({"main": {"nozzle": {"length": "long"}}})", "scenes/Test.json: Bad: Emitter.main.nozzle.length: expected a number, not a string"},
        {R"({"main": {"nozzle": {"lenght": 2}}})", "scenes/Test.json: Bad: Emitter.main.nozzle.lenght: unknown field (Nozzle has fields length, marker)"},
        {R"({"puffs": [5]})", "scenes/Test.json: Bad: Emitter.puffs[0]: expected an object of Puff fields (fields name, count,"},
        {R"({"puffs": {"name": "x"}})", "scenes/Test.json: Bad: Emitter.puffs: expected an array (list of record Puff), not a"},
        {R"({"main": [1]})", "scenes/Test.json: Bad: Emitter.main: expected an object of Puff fields"},
        {R"({"puffs": [{"mode": "Fly"}]})", "scenes/Test.json: Bad: Emitter.puffs[0].mode: 'Fly' is not a value of enum Mode (Idle, Dig, Carry)"},
        {R"({"puffs": [{"anchor": "Good/Nope"}]})", "scenes/Test.json: Bad: Emitter.puffs[0].anchor: no object at path 'Good/Nope'"},
        {R"({"puffs": [{"marks": ["Good", "Gone"]}]})", "scenes/Test.json: Bad: Emitter.puffs[0].marks[1]: no object at path 'Gone'"},
        {R"({"main": {"nozzle": {"marker": 3}}})", "scenes/Test.json: Bad: Emitter.main.nozzle.marker: expected a path to an object (a string)"},
        {R"({"puffs": [{"effect": "../x.json"}]})", "scenes/Test.json: Bad: Emitter.puffs[0].effect: '../x.json' climbs out with '..'"},
        {R"({"loose": {"x": 1}})", "scenes/Test.json: Bad: Emitter.loose: record type Loose has no registered fields (ENG_RECORD is missing)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Good comes after Bad in the array, so finding it proves that loading went on past the
        // refused value. It also serves the path rows: 'Good/Nope' fails on its last part only,
        // and in ["Good", "Gone"] only the second entry is refused.
        std::string scene = std::string(R"({"objects": [{"name": "Bad", "components": [{"type": "Emitter", "fields": )") + c.fields +
                            R"(}]}, {"name": "Good", "components": [{"type": "Tracker", "fields": {"label": "good"}}]}]})";
        auto errors = LoadSceneText(scene);
        // One mistake must give exactly one line, with no follow-up errors. The conditional keeps
        // the failure message from indexing an empty vector.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "(nothing)" : errors[0]);
        // With a start position of 0, rfind can match only at the beginning, so this is a
        // starts-with check.
        EXPECT_EQ(errors[0].rfind(c.expected, 0), 0u) << errors[0];
        EXPECT_NE(GameObject::Find("Good"), nullptr) << "the rest of the scene still loads";
        EXPECT_NE(EmitterOn("Bad"), nullptr) << "the component itself is placed";
    }
}

// Paths are looked up before the builder reads the values; a refused item or
// field must not shift the references that come after it.
TEST_F(RecordTest, RefusedPartsDoNotShiftTheReferencesAfterThem) {
    // Five parts are refused: the unknown nmae, the 7 that is no object, the marks given as a
    // string instead of a list, the unknown bogus, and the path Nowhere. The value of bogus looks
    // like a valid path on purpose: if it were counted as a reference, the marker after it would
    // receive the wrong object.
    auto errors = LoadWithSite(R"({"puffs": [
      {"nmae": 1, "anchor": "Site/Pad"},
      7,
      {"marks": "Site"},
      {"anchor": "Site/Flag", "nozzle": {"bogus": "Site", "marker": "Site"}, "marks": ["Site/Pad", "Nowhere", "Site"]}
    ]})");
    EXPECT_EQ(errors.size(), 5u);
    Emitter* e = EmitterOn("Fx");
    GameObject* site = GameObject::Find("Site");
    // The refused 7 still takes up its slot, so the list has four entries and the last puff stays
    // at index 3.
    ASSERT_EQ(e->puffs.size(), 4u);
    EXPECT_EQ(e->puffs[0].anchor.get(), Child(site, "Pad")->transform());
    EXPECT_EQ(e->puffs[3].anchor.get(), Child(site, "Flag")->transform());
    EXPECT_EQ(e->puffs[3].nozzle.marker.get(), site);
    ASSERT_EQ(e->puffs[3].marks.size(), 3u);
    EXPECT_EQ(e->puffs[3].marks[0].get(), Child(site, "Pad"));
    // A path that finds nothing leaves an empty reference in its place instead of dropping the
    // entry, which keeps Site at index 2.
    EXPECT_FALSE(e->puffs[3].marks[1]);
    EXPECT_EQ(e->puffs[3].marks[2].get(), site);
}

// Builds the records in C++, writes them, loads the text and writes it again. Equal text both
// times shows that nothing was lost or added on the way.
TEST_F(RecordTest, WrittenRecordsLeaveOutDefaultsAndLoadBackTheSame) {
    GameObject* fx = GameObject::Create("Fx");
    GameObject* pad = GameObject::Create("Pad");
    // Only fx is handed to the writer, so Pad has to be its child to be in the text and to get the
    // path "Fx/Pad".
    pad->transform()->SetParent(fx->transform(), false);
    auto* e = fx->AddComponent<Emitter>();
    e->puffs.resize(3);
    e->puffs[0].name = "Dust";
    e->puffs[0].anchor = pad->transform();
    e->puffs[0].marks = {pad, fx};
    e->puffs[0].nozzle.length = 3;
    e->puffs[2].mode = datatest::Mode::Idle;
    e->puffs[2].nozzle.marker = pad;
    e->main.count = 9;
    std::string text = SceneWriter::Write({fx}, "Test");
    // Spacing and field order are part of this check. The untouched second puff must appear as {},
    // because leaving it out would move the third one to index 1.
    EXPECT_NE(text.find(R"("fields": {
            "puffs": [
              {
                "name": "Dust",
                "anchor": "Fx/Pad",
                "marks": ["Fx/Pad", "Fx"],
                "nozzle": {
                  "length": 3.0
                }
              },
              {},
              {
                "mode": "Idle",
                "nozzle": {
                  "marker": "Fx/Pad"
                }
              }
            ],
            "main": {
              "count": 9
            }
          })"),
              std::string::npos)
        << text;

    auto errors = LoadSceneText(text);
    ASSERT_TRUE(errors.empty()) << errors.front();
    Emitter* loaded = EmitterOn("Fx");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SceneWriter::Write({loaded->gameObject()}, "Test"), text) << "load and write are each other's inverse";
    GameObject* loadedPad = Child(loaded->gameObject(), "Pad");
    ASSERT_EQ(loaded->puffs.size(), 3u);
    EXPECT_EQ(loaded->puffs[0].anchor.get(), loadedPad->transform());
    EXPECT_EQ(loaded->puffs[2].nozzle.marker.get(), loadedPad);
    EXPECT_EQ(loaded->main.name, "main");
    EXPECT_EQ(loaded->main.count, 9);

    // The scene load destroyed the first copy: reset the loaded one.
    loaded->puffs.clear();
    // main is compared with the Emitter's own default, whose count is 1, and not with a plain
    // Puff, whose count is 2.
    loaded->main.count = 1;
    EXPECT_EQ(SceneWriter::Write({loaded->gameObject()}).find("\"fields\""), std::string::npos) << "records equal to the defaults are not written at all";
}

// Places references at each depth a record allows: directly in a list item, in a list inside that
// item, and in a nested record under both puffs and main.
TEST_F(RecordTest, InstantiatePointsReferencesInsideRecordsAtTheCopies) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* fx = GameObject::Create("Fx");
    GameObject* pad = GameObject::Create("Pad");
    pad->transform()->SetParent(fx->transform(), false);
    auto* e = fx->AddComponent<Emitter>();
    e->puffs.resize(2);
    e->puffs[0].anchor = pad->transform();
    // One list mixes a child, an outsider and the root, so each entry has to be decided by itself:
    // {pad, outside, fx} must become {copyPad, outside, copy}.
    e->puffs[0].marks = {pad, outside, fx};
    e->puffs[1].nozzle.marker = pad;
    e->main.nozzle.marker = outside;

    GameObject* copy = Instantiate(fx);
    Emitter* c = copy->GetComponent<Emitter>();
    GameObject* copyPad = Child(copy, "Pad");
    // Makes sure the checks below compare against a new object; if copyPad were the original pad,
    // they would pass without any remapping.
    ASSERT_NE(copyPad, pad);
    ASSERT_EQ(c->puffs.size(), 2u);
    EXPECT_EQ(c->puffs[0].anchor.get(), copyPad->transform());
    EXPECT_EQ(c->puffs[0].marks[0].get(), copyPad);
    EXPECT_EQ(c->puffs[0].marks[1].get(), outside) << "objects outside the copy stay as they are";
    EXPECT_EQ(c->puffs[0].marks[2].get(), copy);
    EXPECT_EQ(c->puffs[1].nozzle.marker.get(), copyPad);
    EXPECT_EQ(c->main.nozzle.marker.get(), outside);
    EXPECT_EQ(e->puffs[0].anchor.get(), pad->transform()) << "the original is untouched";
}

// The validator starts from the scene in build.json and has to reach fx/Puff.json through an
// effect path held inside a record.
TEST_F(RecordTest, ValidatorFollowsTemplatesInsideRecords) {
    // The empty names are placeholders that keep later names at their index: Terrain is at 8 and
    // Vehicle at 11.
    Write("project.json", R"({"layers": ["Default", "", "", "", "", "", "", "", "Terrain", "Rock", "Lump", "Vehicle", "Handle"], "tags": ["Untagged"]})");
    Write("build.json", R"({"scenes": ["scenes/Level.json"]})");
    // Of the three effects only fx/Puff.json exists; the other two must each be reported at their
    // own place, one in the list and one in main.
    Write("scenes/Level.json", R"({"objects": [{"name": "Spawner", "components": [{"type": "Emitter", "fields": {
      "puffs": [{"effect": "fx/Puff.json"}, {"effect": "prefabs/Missing.json"}], "main": {"effect": "fx/Gone.json"}}}]}]})");
    // Outside "prefabs/", and with no prefab folder at all: only the templates lead the validator on.
    Write("fx/Puff.json", R"({"name": "Puff", "components": [{"type": "Emitter", "fields": {"puffs": [{"count": "x"}]}}]})");
    std::vector<std::string> lines;
    for (auto& p : ContentValidator::Run()) lines.push_back(p.ToString());
    // Comparing the whole vector also fixes the order and rules out extra lines. The last line can
    // appear only if the validator opened the template and checked the records inside it.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "scenes/Level.json: Spawner: Emitter.puffs[1].effect: template file 'prefabs/Missing.json' does not exist",
                         "scenes/Level.json: Spawner: Emitter.main.effect: template file 'fx/Gone.json' does not exist",
                         "fx/Puff.json: Puff: Emitter.puffs[0].count: expected a whole number, not a string",
                     }));
}
