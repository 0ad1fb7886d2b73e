/*
 * Checks how the stage manager starts from a stored position, closes stages and tears them down.
 * Level builds a small scene from the real HUD and digger prefabs plus sites made in code, fills
 * the manager's fields by name while its object is inactive, then activates it and runs two
 * frames. The tests then call the manager's sequence methods directly and look at the sites, the
 * preferences and the save file. Storage, preferences and the content root are process-wide, so
 * the latest Level made decides what they hold.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/data/ComponentInfo.h"
#include "engine/data/Content.h"
#include "engine/data/Template.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/Storage.h"
#include "game/digger/Digger.h"
#include "game/digger/Hand.h"
#include "game/flow/StageManager.h"
#include "game/sites/CollectArea.h"
#include "game/sites/Container.h"
#include "game/sites/DigArea.h"
#include "game/sites/DropZone.h"
#include "game/sites/TruckAnimation.h"
#include "game/terrain/SceneSaver.h"
#include "game/tools/MovableObjectHandler.h"

using namespace eng;

namespace {

// Reaches a field through the component's registered description, which hands back an untyped
// address. The cast is unchecked, so T must be exactly the field's declared type and the component
// must be a StageManager. A name that is not registered throws, so a renamed field stops the test
// at once instead of leaving a default in place.
template <class T>
T& FieldOf(Component* c, const char* name) {
    const ComponentInfo* info = ComponentInfo::Find("StageManager");
    const Field* f = info ? info->FindField(name) : nullptr;
    if (!f) throw std::runtime_error(std::string("no StageManager field ") + name);
    return *static_cast<T*>(f->address(c));
}

// The object is made in the current world and starts active; the returned pointer is not owned by
// the caller.
template <class T>
T* Site(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
}

// A level scene built from the real HUD and digger prefabs with the sites in
// code, so that each case only says what its stage list is.
struct Level {
    std::string dataDir;
    // Declared before the sites because members are initialised in declaration order, and the site
    // initialisers below already create game objects.
    World world;
    StageManager* stages = nullptr;
    Digger* digger = nullptr;
    DigArea* digArea = Site<DigArea>("DigArea");
    CollectArea* collect = Site<CollectArea>("CollectArea");
    CollectArea* collect2 = Site<CollectArea>("CollectArea2");
    DropZone* dropZone = Site<DropZone>("DropZone");
    MovableObjectHandler* objects = Site<MovableObjectHandler>("Objects");
    TruckAnimation* truck = nullptr;
    // Counts how often OnStageEnd was raised since the constructor subscribed.
    int stageEnds = 0;

    // The loaded state is the stored resume position, an index into the stage list. It has to be
    // in the preferences before the manager's object is activated, since that is when the manager
    // starts up.
    Level(std::vector<StageTypes> list, int loadedState, bool debug = false, bool withTruck = false) {
        // ctest runs each case in its own process, side by side.
        static int made = 0;
        // The process id separates cases that run in parallel, and the counter separates Levels
        // within one case: process 4321 gets the suffixes 4321-0, 4321-1 and so on.
        dataDir = (std::filesystem::temp_directory_path() /
                   ("excavator-stages-" + std::to_string(::getpid()) + "-" + std::to_string(made++)))
                      .string();
        // Process ids are reused, so a folder left by an interrupted earlier run may have this
        // very name; its save file would upset the check that a debug start writes none.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Storage::SetDataDir(dataDir);
        // Clears values set through an earlier Level in the same process. Because of this, a test
        // that needs its own preferences must set them after constructing its Level.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("LoadedState", loadedState);
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        Template("prefabs/HUD.json").Instantiate();
        GameObject::Create("SceneSaver")->AddComponent<SceneSaver>();
        GameObject* rig = Template("prefabs/digger.json").Instantiate();
        // Stays null when the prefab does not load. ToolSlot dereferences it unchecked, which is
        // why the first test asserts on it before reading a slot.
        digger = rig ? rig->GetComponent<Digger>() : nullptr;
        if (withTruck) {
            GameObject* t = GameObject::Create("Truck");
            t->AddComponent<Container>();
            truck = t->AddComponent<TruckAnimation>();
        }
        GameObject* go = GameObject::Create("StageManager");
        // Kept inactive while the fields are filled in, so that the manager does not start with an
        // empty stage list and null sites.
        go->SetActive(false);
        stages = go->AddComponent<StageManager>();
        FieldOf<std::vector<StageTypes>>(stages, "stageTypeses") = list;
        FieldOf<Ref<Digger>>(stages, "digger") = digger;
        FieldOf<bool>(stages, "isDebug") = debug;
        FieldOf<Ref<DigArea>>(stages, "digArea") = digArea;
        FieldOf<Ref<CollectArea>>(stages, "collectArea") = collect;
        FieldOf<Ref<CollectArea>>(stages, "collectArea2") = collect2;
        FieldOf<Ref<DropZone>>(stages, "dropZone") = dropZone;
        FieldOf<Ref<MovableObjectHandler>>(stages, "movableObjectHandler") = objects;
        // Without a truck this stores a null reference, which is the case the truckless scoop
        // stage test relies on.
        FieldOf<Ref<TruckAnimation>>(stages, "truckScoop2") = truck;
        go->SetActive(true);
        // Subscribed after activation but before the first frames, so a stage that ended during
        // those frames would be counted as well.
        stages->OnStageEnd.Add([this] { ++stageEnds; });
        Frames(2);
    }
    // Removes just the folder. The process-wide storage and content settings still point where
    // this Level set them until another Level replaces them.
    ~Level() { std::filesystem::remove_all(dataDir); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
    }
    int ToolSlot() const { return digger->Hand()->selectedHandIndex; }
};

// The stored position picks both the stage and the tool: 0 selects Drill with slot 0, 2 selects
// Magnet with slot 2. The fresh level is checked in full before the resumed one is made, because
// the second constructor replaces the shared preferences.
TEST(StageManagerStart, ResumesAtTheStoredStageWithItsTool) {
    ASSERT_TRUE(Level({StageTypes::Drill}, 0).digger) << "the digger prefab did not load";
    Level fresh({StageTypes::Drill, StageTypes::Scoop, StageTypes::Magnet}, 0);
    EXPECT_EQ(fresh.stages->CurrentIndex(), 0);
    EXPECT_EQ(fresh.ToolSlot(), 0);
    EXPECT_TRUE(fresh.digArea->IsActive());

    Level resumed({StageTypes::Drill, StageTypes::Scoop, StageTypes::Magnet}, 2);
    EXPECT_EQ(resumed.stages->CurrentIndex(), 2);
    EXPECT_EQ(resumed.ToolSlot(), 2);
    EXPECT_TRUE(resumed.objects->isSetupValue());
    EXPECT_FALSE(resumed.digArea->IsActive());
}

// The debug pass stores position 1 yet must start at 0. Both passes then finish the first of two
// stages; the normal one has to leave a save file and the debug one must not. Each pass has a new
// data folder, so the file of the normal pass cannot be seen by the debug pass.
TEST(StageManagerStart, DebugStartIgnoresTheStoredStageAndSavesNothing) {
    for (bool debug : {false, true}) {
        Level level({StageTypes::Drill, StageTypes::Scoop}, debug ? 1 : 0, debug);
        EXPECT_EQ(level.stages->CurrentIndex(), 0);
        level.stages->NextSequence();
        level.stages->SuccesSqquence();  // what the park sequence ends with
        level.Frames(10);
        EXPECT_EQ(SaveFile::FileExists(), !debug) << (debug ? "debug" : "normal") << " start";
    }
}

TEST(StageManagerStart, AResumePositionOutsideTheListStartsAtTheFirstStage) {
    // Made before the Level because the message is logged while the manager starts up, inside the
    // constructor.
    LogCapture log;
    // Two stages allow the positions 0 and 1, so 7 has to fall back to 0.
    Level level({StageTypes::Drill, StageTypes::Scoop}, 7);
    EXPECT_EQ(level.stages->CurrentIndex(), 0);
    EXPECT_TRUE(log.Contains("outside the stage list"));
}

TEST(StageManagerFlow, LastStageCompletesOnceWithoutParking) {
    LogCapture log;
    Level level({StageTypes::Drill}, 0);
    // Set after the Level is built, since its constructor deletes the preferences. Finishing the
    // last stage must move Level from 5 to 6 and SceneIndex from 1 to 2.
    PlayerPrefs::SetInt("Level", 5);
    PlayerPrefs::SetInt("SceneIndex", 1);
    level.stages->NextSequence();
    EXPECT_EQ(level.stageEnds, 1);
    EXPECT_TRUE(level.stages->pastEnd());
    EXPECT_EQ(PlayerPrefs::GetInt("SceneIndex", 0), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Level", 0), 6);
    EXPECT_FALSE(level.digArea->gameObject()->activeSelf());
    // Two more seconds of game time would reveal a delayed second completion, which would push
    // SceneIndex past 2 or raise the end event again.
    level.Frames(120);
    EXPECT_EQ(PlayerPrefs::GetInt("SceneIndex", 0), 2);
    EXPECT_EQ(level.stageEnds, 1);
}

// CompleteSequence takes the kind to tear down as an argument, so the cases call it directly
// instead of playing through the stages. The inner blocks destroy one level before the next is
// built.
TEST(StageManagerFlow, TeardownsByKind) {
    {
        Level level({StageTypes::Scoop2, StageTypes::Drill}, 0);
        level.stages->CompleteSequence(StageTypes::Scoop2);
        EXPECT_FALSE(level.collect2->gameObject()->activeSelf());
        EXPECT_TRUE(level.collect->gameObject()->activeSelf());
        // The drop zone no longer listens to the bucket's switches.
        EXPECT_TRUE(level.digger->Hand()->SelectedHand()->OnHandCompletedSwitch.empty());
    }
    {
        Level level({StageTypes::Crane, StageTypes::Magnet}, 0);
        EXPECT_TRUE(level.objects->isSetupValue());
        level.stages->CompleteSequence(StageTypes::Crane);
        EXPECT_TRUE(level.objects->isSetupValue());  // the claw's handler stays armed
        level.stages->CompleteSequence(StageTypes::Magnet);
        EXPECT_FALSE(level.objects->isSetupValue());
    }
    {
        Level level({StageTypes::Drill}, 0);
        // A value outside the known kinds must raise an error instead of passing silently with
        // nothing torn down.
        EXPECT_THROW(level.stages->CompleteSequence(static_cast<StageTypes>(9)), ArgumentOutOfRangeException);
    }
}

// The same stage kind prepares different receivers: without a truck the drop zone is set up, and
// with one the truck's own container gets a capacity of 40.
TEST(StageManagerFlow, ScoopStageWithAndWithoutTruck) {
    Level without({StageTypes::Scoop2}, 0);
    EXPECT_TRUE(without.dropZone->isSetupValue());
    Level with({StageTypes::Scoop2}, 0, false, /*withTruck=*/true);
    EXPECT_EQ(with.truck->GetComponent<Container>()->capacityValue(), 40);
}

}  // namespace
