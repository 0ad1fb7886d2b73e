/*
 * Checks that a terrain's heights and a list of scene objects survive being saved and loaded
 * again, and that a dug terrain goes back to the state it was loaded in. The Save fixture wires a
 * saver to four objects, and its tests step the save sequence over several frames before calling
 * Load. Partial or damaged saves are written straight through SaveFile, then loaded to see what is
 * applied and what is logged. The Reset fixture copies the terrain before digging, and its tests
 * disable the reset component, unload the scene or quit, then compare.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/physics/TerrainData.h"
#include "engine/data/Content.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/Storage.h"
#include "game/terrain/SceneSaver.h"
#include "game/terrain/TerrainReset.h"
#include "tests/game/terrain/TerrainScene.h"
#include "tests/support/Recorder.h"

using namespace eng;

namespace {

/// A level scene with a saver over four objects, each in the data folder of its own test.
class Save : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Process id plus test name keeps tests apart when several test processes share the temp
        // directory. The folder is removed next in case an earlier run left one behind.
        dir = std::filesystem::temp_directory_path() / ("excavator-terrain-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        Storage::SetDataDir(dir.string());

        truck = GameObject::Create("Truck");
        crate = GameObject::Create("MovableObject_Crate");
        // The crate is the only one of the four objects with a parent, which the tests on parents
        // rely on.
        crate->transform()->SetParent(truck->transform());
        crate->transform()->SetPositionAndRotation({3, 1, 2}, Quaternion::Euler(0, 45, 0));
        barrel = GameObject::Create("Barrel");
        barrel->transform()->SetPosition({-2, 0, 7});
        pipe = GameObject::Create("MovableObject_Pipe");
        gone = GameObject::Create("Plank");
        saverObject = GameObject::Create("SceneSaver");
        saverObject->SetActive(false);  // wired before its Awake, as a scene file does
        saver = saverObject->AddComponent<SceneSaver>();
        // This order is also the order of the saved records: 0 is the crate, 1 the barrel, 2 the
        // pipe and 3 the plank. The tests address records by these numbers.
        saver->loadedObjects = {crate->transform(), barrel->transform(), pipe->transform(), gone->transform()};
        // Waking the saver makes it take the names of the listed objects, so the list has to be
        // filled by now. An object renamed later is still saved under the name it has here.
        saverObject->SetActive(true);
    }
    void TearDown() override {
        Storage::Reset();
        std::filesystem::remove_all(dir);
    }
    void Dig(int x, int z, float h) {
        // x and z are the low corner of the block in samples, not its centre: Dig(40, 40, h) also
        // sets (41, 41).
        HeightBlock b(3, 2, h);
        scene.data->SetHeights(x, z, b);
    }
    /// Starts the save on the saver and steps until it is done.
    void SaveNow() {
        saver->StartSequence(saver->SaveAsync());
        // The sequence ends on the third frame after its start, so four frames leave one to spare.
        scene.Frames(4);
    }
    std::vector<MySaveObjects> SavedRecords() { return SaveFile::Load<std::vector<MySaveObjects>>(SceneSaver::kObjectsKey, {}); }

    // As a member, the scene exists before SetUp creates any object and is destroyed only after
    // TearDown has deleted the folder.
    test::TerrainScene scene;
    std::filesystem::path dir;
    GameObject *truck, *crate, *barrel, *pipe, *gone, *saverObject;
    SceneSaver* saver;
};

TEST_F(Save, NamesAreCapturedWhenTheSceneLoads) {
    EXPECT_EQ(saver->savedNames(), (std::vector<std::string>{"MovableObject_Crate", "Barrel", "MovableObject_Pipe", "Plank"}));
}

// StartSequence runs the sequence up to its first wait at once, so the heights are stored before a
// frame has passed. The list follows on frame 2 and the sequence ends on frame 3. A process that
// stops in between leaves heights without a list, a state that Load has to recognise.
TEST_F(Save, HeightsGoFirstAndTheObjectListTwoFramesLater) {
    saver->StartSequence(saver->SaveAsync());
    EXPECT_TRUE(SaveFile::KeyExists(SceneSaver::kHeightsKey, SceneSaver::kHeightsFile));
    EXPECT_FALSE(SaveFile::KeyExists(SceneSaver::kObjectsKey));
    scene.Frames(1);
    EXPECT_FALSE(SaveFile::KeyExists(SceneSaver::kObjectsKey));
    scene.Frames(1);
    EXPECT_TRUE(SaveFile::KeyExists(SceneSaver::kObjectsKey));
    EXPECT_EQ(saver->runningSequences(), 1) << "one more frame before it ends";
    scene.Frames(1);
    EXPECT_EQ(saver->runningSequences(), 0);
}

// The sequence runs on another object here, so destroying the saver does not stop it from outside.
// It has to notice by itself that its saver is gone and end without writing the list, which would
// otherwise appear on the second of the four frames.
TEST_F(Save, SaverGoneMidwayEndsTheSaveRunByAnother) {
    auto* sequencer = GameObject::Create("StageManager")->AddComponent<test::Recorder>();
    sequencer->StartSequence(saver->SaveAsync());
    Destroy(saverObject);
    scene.Frames(4);
    EXPECT_FALSE(SaveFile::KeyExists(SceneSaver::kObjectsKey));
    EXPECT_EQ(sequencer->runningSequences(), 0);
}

TEST_F(Save, RecordsHoldPoseParentAndActivity) {
    gone->SetName("Plank (broken)");
    Destroy(gone);
    pipe->SetName("MovableObject_Pipe_Bent");
    pipe->SetActive(false);
    // This frame lets the Destroy above take effect before the save goes through the list.
    scene.Frames(1);
    SaveNow();

    auto records = SavedRecords();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].name, "MovableObject_Crate");
    EXPECT_TRUE(records[0].active);
    EXPECT_EQ(records[0].parentName, "Truck");
    EXPECT_EQ(records[0].pos, crate->transform()->position());
    EXPECT_EQ(records[0].rot, crate->transform()->rotation());
    // A missing parent is stored as the text "null", not as an empty name.
    EXPECT_EQ(records[1].parentName, "null") << "no parent";
    EXPECT_EQ(records[1].pos, Vector3(-2, 0, 7));
    // Inactive and destroyed objects go under the names they had when the scene loaded.
    for (int i : {2, 3}) {
        EXPECT_FALSE(records[static_cast<size_t>(i)].active);
        EXPECT_EQ(records[static_cast<size_t>(i)].pos, Vector3::zero());
        EXPECT_EQ(records[static_cast<size_t>(i)].parentName, "null");
    }
    EXPECT_EQ(records[2].name, "MovableObject_Pipe");
    EXPECT_EQ(records[3].name, "Plank");
}

TEST_F(Save, ResumingRestoresTheLastSavedHeightsAndObjects) {
    Dig(10, 20, 0.1f);
    SaveNow();
    Dig(40, 40, 0.2f);  // a second crater, saved by the second save
    pipe->SetActive(false);
    SaveNow();
    // Taken after the second save, this copy holds both craters, 0.1 at (10, 20) and 0.2 at (40,
    // 40). The second save must therefore contain the whole field and not just what changed since
    // the first.
    HeightBlock expected = scene.data->GetHeights(0, 0, 65, 65);

    // From here on, what the save covers is set to something else, so values that match after Load
    // can only have come from the save.
    scene.Fill(0.9f);
    pipe->SetActive(true);
    crate->transform()->SetParent(nullptr);
    crate->transform()->SetPosition({50, 0, 50});
    barrel->transform()->SetPosition({9, 9, 9});
    GameObject* trailer = GameObject::Create("Trailer");
    // The barrel was saved without a parent. Load sets its pose but leaves it under the trailer,
    // whereas the crate is put back under the parent its record names.
    barrel->transform()->SetParent(trailer->transform());
    saver->Load();

    EXPECT_EQ(scene.data->GetHeights(0, 0, 65, 65).values, expected.values);
    EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(10, 20), 0.1f);
    EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(41, 41), 0.2f);
    EXPECT_FALSE(pipe->activeSelf());
    EXPECT_EQ(crate->transform()->parent(), truck->transform()) << "movable objects go back to their parent";
    // Setting a position below a parent goes through the parent's transform, so a small rounding
    // error is allowed.
    EXPECT_NEAR((crate->transform()->position() - Vector3(3, 1, 2)).magnitude(), 0, 1e-5f);
    EXPECT_EQ(barrel->transform()->parent(), trailer->transform()) << "other objects only get their pose";
    EXPECT_NEAR((barrel->transform()->position() - Vector3(-2, 0, 7)).magnitude(), 0, 1e-5f);
}

// The crate's record still names "Truck", but no object has that name when Load runs. The crate
// stays without a parent and is still moved to its saved position.
TEST_F(Save, UnknownParentLeavesTheObjectWhereItIs) {
    SaveNow();
    crate->transform()->SetParent(nullptr);
    Destroy(truck);
    scene.Frames(1);
    saver->Load();
    EXPECT_EQ(crate->transform()->parent(), nullptr);
    EXPECT_NEAR((crate->transform()->position() - Vector3(3, 1, 2)).magnitude(), 0, 1e-5f);
}

TEST_F(Save, MissingPartsAreNotApplied) {
    scene.Fill(0.3f);
    saver->Load();  // nothing saved yet
    EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(5, 5), 0.3f);
    EXPECT_TRUE(pipe->activeSelf());

    // Only the object list, with more records than objects: the extra ones are ignored.
    std::vector<MySaveObjects> records(6);
    records[1].active = true;
    records[1].name = "Barrel";
    records[1].pos = {1, 2, 3};
    records[1].rot = Quaternion::identity();
    records[0].active = true;
    records[0].name = "MovableObject_Crate";
    records[0].pos = {4, 4, 4};
    records[0].rot = Quaternion::identity();
    SaveFile::Save(SceneSaver::kObjectsKey, records);
    saver->Load();
    EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(5, 5), 0.3f);
    EXPECT_EQ(barrel->transform()->position(), Vector3(1, 2, 3));
    EXPECT_FALSE(pipe->activeSelf()) << "records 2 and 3 were saved inactive";
}

// A field of the wrong size is refused as a whole, neither cropped nor stretched: sample (0, 0)
// would be 0 if the 33x33 grid were copied in, yet it keeps the ground height.
TEST_F(Save, HeightFieldOfAnotherSizeIsNotApplied) {
    SaveFile::Save(SceneSaver::kHeightsKey, FloatGrid(33, 33, 0.0f), SceneSaver::kHeightsFile);
    LogCapture log;
    saver->Load();
    EXPECT_TRUE(log.Contains("holds a 33x33 height field but the terrain has 65x65"));
    EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(0, 0), test::TerrainScene::kGround);
}

// A save whose header and checksum are right can still hold values no terrain has.
TEST_F(Save, HeightsThatAreNotNormalisedAreNotApplied) {
    // NaN fails every ordered comparison, so a check for below 0 or above 1 would let it through.
    // The last two values lie just outside the range on either side.
    const float kBad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f, -1e30f, -0.01f, 1.01f};
    const int r = test::TerrainScene::kResolution;
    for (float bad : kBad) {
        SCOPED_TRACE(bad);
        FloatGrid grid(r, r, 0.2f);
        // One bad sample is enough to refuse the whole grid: (0, 0) holds a valid 0.2 in the save
        // and still stays at the ground height.
        grid.at(7, 9) = bad;
        SaveFile::Save(SceneSaver::kHeightsKey, grid, SceneSaver::kHeightsFile);
        LogCapture log;
        saver->Load();
        EXPECT_TRUE(log.Contains("holds 1 heights that are not numbers from 0 to 1; the saved terrain is not applied"));
        EXPECT_FLOAT_EQ(scene.data->GetNormalizedHeight(0, 0), test::TerrainScene::kGround);
    }
}

// A bad record is skipped on its own, unlike a bad height, which rejects the whole field: the
// crate stays put while the barrel after it is still moved.
TEST_F(Save, ObjectRecordsThatAreNotUsableNumbersAreSkipped) {
    std::vector<MySaveObjects> records(2);
    for (auto& r : records) r.active = true, r.rot = Quaternion::identity();
    records[0].name = "MovableObject_Crate";
    records[0].pos = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    records[1].name = "Barrel";
    records[1].pos = {1, 2, 3};
    SaveFile::Save(SceneSaver::kObjectsKey, records);
    Vector3 before = crate->transform()->position();
    LogCapture log;
    saver->Load();
    EXPECT_EQ(crate->transform()->position(), before);
    EXPECT_EQ(barrel->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(log.Contains("saved object 0 (\"MovableObject_Crate\") has a position or rotation that is not a usable number"));
}

// Every way a resume finds less than a whole save says so in the log.
TEST_F(Save, EveryMissingPartOfAResumeIsLogged) {
    // The two flags choose which parts are written before Load, and logged lists texts that must
    // all turn up. With neither part present, two messages are expected.
    struct Case {
        const char* what;
        bool heights, objects;
        std::vector<const char*> logged;
    };
    const Case cases[] = {
        {"nothing saved (a failed terrain save on a full disk)", false, false,
         {"the terrain save is missing (no \"TerrainHeightMap\" in terrainHeightFile.vkf)", "the save has no object list"}},
        {"killed between the two writes", true, false, {"only part of the stage's save was found"}},
        {"heights lost, objects saved", false, true, {"the terrain save is missing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files go before each case, or a part written by the previous case would be found
        // again.
        SaveFile::DeleteFile(SceneSaver::kHeightsFile);
        SaveFile::DeleteFile();
        if (c.heights) SaveFile::Save(SceneSaver::kHeightsKey, FloatGrid(test::TerrainScene::kResolution, test::TerrainScene::kResolution, 0.2f), SceneSaver::kHeightsFile);
        if (c.objects) SaveFile::Save(SceneSaver::kObjectsKey, std::vector<MySaveObjects>(4));
        LogCapture log;
        saver->Load();
        for (const char* line : c.logged) EXPECT_TRUE(log.Contains(line)) << line;
    }
    // Both parts there: nothing to say.
    SaveNow();
    LogCapture log;
    saver->Load();
    // This counts any line that mentions SceneSaver, not just the messages listed above.
    EXPECT_EQ(log.Count("SceneSaver"), 0);
}

TEST_F(Save, WithoutTerrainOnlyTheObjectListIsWritten) {
    // Under another name the terrain is not found by a saver that wakes from now on. The fixture's
    // own saver is already awake, which is why a second one is made.
    scene.terrainObject->SetName("Ground");
    GameObject* other = GameObject::Create("SceneSaver2");
    other->SetActive(false);
    auto* bare = other->AddComponent<SceneSaver>();
    bare->loadedObjects = {barrel->transform()};
    other->SetActive(true);
    bare->StartSequence(bare->SaveAsync());
    // With no heights to write, the two-frame wait falls away as well.
    EXPECT_TRUE(SaveFile::KeyExists(SceneSaver::kObjectsKey)) << "in the same frame";
    EXPECT_FALSE(SaveFile::FileExists(SceneSaver::kHeightsFile));
}

/// A level scene whose terrain was dug and painted after it loaded.
class Reset : public testing::Test {
protected:
    void SetUp() override {
        Dig(4, 4, 0.25f);  // part of the scene as loaded
        holder = GameObject::Create("TerrainReset");
        // The component wakes as it is added and takes its copy then. The crater at (4, 4) belongs
        // to that copy and must survive, while the one at (30, 30) and the mud come later and must
        // vanish.
        reset = holder->AddComponent<TerrainReset>();
        pristine = scene.data->GetHeights(0, 0, 65, 65);
        // The field has 65 height samples a side but 64 weight cells, so the two blocks differ in
        // size.
        pristineWeights = scene.data->GetAlphamaps(0, 0, 64, 64);
        Dig(30, 30, 0.0f);
        AlphaBlock mud(5, 5, 2, 0.0f);
        // Half for each of the two layers keeps the weights of a cell adding up to 1.
        for (float& v : mud.values) v = 0.5f;
        scene.data->SetAlphamaps(10, 10, mud);
    }
    void Dig(int x, int z, float h) { scene.data->SetHeights(x, z, HeightBlock(4, 4, h)); }
    void ExpectPristine() {
        // The comparison is exact, because the terrain is to be written back from a copy. Undoing
        // the digs by arithmetic could leave rounding errors.
        EXPECT_EQ(scene.data->GetHeights(0, 0, 65, 65).values, pristine.values);
        EXPECT_EQ(scene.data->GetAlphamaps(0, 0, 64, 64).values, pristineWeights.values);
    }

    test::TerrainScene scene;
    GameObject* holder = nullptr;
    TerrainReset* reset = nullptr;
    HeightBlock pristine;
    AlphaBlock pristineWeights;
};

TEST_F(Reset, DisablingPutsTheLoadedTerrainBack) {
    EXPECT_FALSE(reset->restored());
    // No frame runs before the check, so the restore has to be finished when this call returns.
    reset->SetEnabled(false);
    ExpectPristine();
    EXPECT_TRUE(reset->restored());
}

TEST_F(Reset, LeavingTheSceneShowsTheTerrainAsBeforeAnyDigging) {
    // The terrain data can still be read after its scene is unloaded, so the test sees what the
    // reset wrote on the way out.
    scene.world.UnloadScene(scene.world.activeScene());
    ExpectPristine();
}

TEST_F(Reset, QuittingPutsTheLoadedTerrainBack) {
    scene.world.NotifyQuit();
    ExpectPristine();
}

TEST(ResetOrder, TerrainThatWakesLaterIsKeptToo) {
    // Scene objects wake in file order; the terrain may come after the reset.
    Log::SetQuiet(true);
    World world;
    Content::SetRoot(EXCAVATOR_SOURCE_DIR "/content");
    GameObject* holder = GameObject::Create("TerrainReset");
    holder->SetActive(false);
    auto* reset = holder->AddComponent<TerrainReset>();
    GameObject* ground = GameObject::Create("DeformableTerrain");
    ground->SetActive(false);
    auto* terrain = ground->AddComponent<Terrain>();
    terrain->dataFile = "terrain/site.json";
    // Both objects wake in this call, the reset first, so the terrain is not awake yet when the
    // reset is. The copy must still be complete when the call returns, because the dig follows
    // without a frame in between.
    world.ActivateTogether({holder, ground});
    ASSERT_TRUE(terrain->terrainData);
    HeightBlock before = terrain->terrainData->GetHeights(0, 0, 257, 257);
    terrain->terrainData->SetHeights(100, 100, HeightBlock(8, 8, 0.0f));
    reset->SetEnabled(false);
    EXPECT_EQ(terrain->terrainData->GetHeights(0, 0, 257, 257).values, before.values);
    // The content root is shared by the whole process, so the source folder's path is not left
    // behind for later tests.
    Content::SetRoot("content");
}

TEST(ResetWeights, MapsOfTheirOwnSizeComeBackWhole) {
    test::TerrainScene scene;
    scene.data->SetAlphamapResolution(128);  // not one cell smaller than the 65-sample field
    auto* reset = GameObject::Create("TerrainReset")->AddComponent<TerrainReset>();
    AlphaBlock before = scene.data->GetAlphamaps(0, 0, 128, 128);
    AlphaBlock mud(8, 8, 2, 0.5f);
    // The mud covers cells 120 to 127, the far corner of the map. A copy sized after the height
    // field, 64 cells a side, would miss them and the mud would stay.
    scene.data->SetAlphamaps(120, 120, mud);
    reset->SetEnabled(false);
    EXPECT_EQ(scene.data->GetAlphamaps(0, 0, 128, 128).values, before.values);
}

}  // namespace
