// The yard as the game loads it from its scene file, played by input: the
// start tap, the on-screen sticks shown, lumps tipped into a hole raise the
// ground under it, the last hole offers the chest and the take button opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/storage/Storage.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/sites/ChestManager.h"
#include "game/sites/FillArea.h"
#include "game/sites/FillAreaManager.h"
#include "game/sites/TriggerTarget.h"
#include "game/terrain/DeformableTerrain.h"
#include "game/terrain/SingleDeformer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/digger/CircleJoyStick.h"
#include "game/digger/FullButton.h"
#include "game/digger/JoyStickVertical.h"
#include "game/digger/UIDiggerInputController.h"
#include "game/feedback/CameraController.h"
#include "game/terrain/Deformer.h"
#include "game/tools/CollactableRock.h"
#include "game/tools/Scoop.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {

// Loads the yard from its scene file anew for each test, then drives it with short input scripts,
// plain frame stepping and a few direct calls into game objects. The fixture brings the world to a
// loaded scene, and its script runner reports both script failures and timeouts. Free helpers look
// objects up by path and turn models and widgets into pixel rectangles, so the layout test can
// compare the two kinds directly. The tests cover filling the holes, the HUD, the fit on several
// screen shapes, the load light and the circle stick's boot.
constexpr float kDt = 1.0f / 60.0f;

// The world is a member, so it exists before SetUp and outlives TearDown. The data folder and
// content root are set before any settings or scenes load, and both are global rather than owned
// by the world.
struct YardSceneTest : testing::Test {
    void SetUp() override {
        Log::SetQuiet(true);
        dataDir = (std::filesystem::temp_directory_path() / "yard-scene-test").string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Storage::SetDataDir(dataDir);
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        DataProblems problems;
        ASSERT_TRUE(ProjectSettings::Load(problems));
        ASSERT_TRUE(SceneManager::LoadBuildSettings(problems));
        auto load = SceneManager::LoadSceneFile("scenes/Yard.json");
        // Loading advances with the frames, for at most 600 of them (10 simulated seconds); the
        // ASSERT then tells a finished load from a spent limit.
        for (int i = 0; i < 600 && !load->isDone(); ++i) world.Tick(kDt);
        ASSERT_TRUE(load->isDone());
        world.Tick(kDt);
    }
    void TearDown() override {
        Content::SetRoot("content");
        std::filesystem::remove_all(dataDir);
    }
    // Runs a script for at most 3000 frames, 50 simulated seconds. A timeout is not a player
    // failure, so it shows only in the return value: callers must check it, as the ASSERT_TRUE
    // around each call does.
    bool Play(const std::string& text) {
        InputScript script;
        std::vector<std::string> errors;
        if (!InputScript::Parse(text, "yard script", script, errors)) {
            // ASSERT macros need a function returning void, so a parse error is recorded with
            // ADD_FAILURE and passed on as false.
            ADD_FAILURE() << errors.front();
            return false;
        }
        auto& player = world.GetSystem<InputScriptPlayer>();
        player.Play(std::move(script));
        for (int i = 0; i < 3000 && !player.finished(); ++i) world.Tick(kDt);
        EXPECT_FALSE(player.failed()) << player.failure();
        return player.finished() && !player.failed();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    /// Drops `n` fresh lumps through a hole's trigger volume, as lumps tipped from the bucket arrive.
    static void Tip(FillArea* hole, int n) {
        // The trigger event is raised by hand on the hole's relay, so the result does not depend
        // on how a falling lump would bounce or roll.
        TriggerTarget* relay = hole->GetComponentInChildren<TriggerTarget>();
        std::vector<CollactableRock*> lumps = FindObjectsOfType<CollactableRock>(false);
        int given = 0;
        for (CollactableRock* lump : lumps) {
            if (given == n) break;
            // Lumps already marked as dropped are passed over and do not count towards n, so
            // repeated calls work through the rest of the pile.
            if (lump->isDrop) continue;
            // The move comes before the event, so the handlers find the lump at the hole and not
            // back in the pile.
            lump->transform()->SetPosition(hole->transform()->position() + Vector3(0, 0.4f, 0));
            relay->OnTriggerEnter(lump->GetComponent<Collider>());
            ++given;
        }
        ASSERT_EQ(given, n) << "the pile ran out of lumps";
    }

    std::string dataDir;
    World world;
};

TEST_F(YardSceneTest, HolesFillTheGroundRisesAndTheChestIsTaken) {
    std::vector<FillArea*> holes = FindObjectsOfType<FillArea>(false);
    ASSERT_GE(holes.size(), 2u);
    ASSERT_NE(FillAreaManager::Instance(), nullptr);
    ASSERT_TRUE(Play("wait frames 2\n"
                     "tap HUD/FullscreenButton\n"
                     "wait 1\n"));
    auto* circle = FindObjectOfType<Joystick>(true);
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->gameObject()->activeInHierarchy()) << "the sticks are shown once the yard runs";

    auto data = DeformableTerrain::DataOf(DeformableTerrain::Find());
    ASSERT_TRUE(data);
    // Finds the heightmap sample nearest the first hole: the position as a fraction of the terrain
    // size, times resolution - 1, rounded by adding 0.5. The same cx and cz are read again after
    // filling, so both heights belong to one sample.
    Vector3 local = holes[0]->transform()->position() - DeformableTerrain::Find()->transform()->position();
    int cx = static_cast<int>(local.x / data->size().x * (data->heightmapResolution() - 1) + 0.5f);
    int cz = static_cast<int>(local.z / data->size().z * (data->heightmapResolution() - 1) + 0.5f);
    float before = data->GetNormalizedHeight(cx, cz);

    for (FillArea* hole : holes) {
        // Lumps go in by fours with six frames (0.1 s) between batches, so the hole can react
        // before the next check. The count needed is not written here; the hole itself says when
        // it is full.
        while (!hole->IsComplate()) {
            Tip(hole, 4);
            Frames(6);
        }
        EXPECT_TRUE(hole->Bar()->filled());
    }
    Frames(10);
    // Both limits are normalized heights. The floor must rise by more than 0.005 yet end no higher
    // than kLowLevel, with 0.001 allowed for rounding.
    EXPECT_GT(data->GetNormalizedHeight(cx, cz), before + 0.005f) << "the filled hole's floor rose";
    EXPECT_LE(data->GetNormalizedHeight(cx, cz), SingleDeformer::kLowLevel + 1e-3f) << "never above the yard's level";
    EXPECT_FALSE(circle->gameObject()->activeSelf()) << "the last hole hides the sticks";

    Frames(60 * 4);  // the view turns to the overview, then the chest flies in
    ChestManager* chests = ChestManager::Instance();
    ASSERT_NE(chests, nullptr);
    ASSERT_NE(chests->LastChest(), nullptr);
    ASSERT_TRUE(Play("tap YardCanvas/ChestPrompt/Take\n"
                     "wait 1\n"));
    EXPECT_NE(chests->LastCoin(), nullptr);
    // This check falls about one second after the tap and the next one about 2.5 seconds after it,
    // so the sticks have to come back between the two. Changing how long the coin shows can break
    // either check.
    EXPECT_FALSE(circle->gameObject()->activeSelf()) << "the coin shows first";

    // Then back to free digging: the digger's view and the pads.
    ASSERT_TRUE(Play("wait 1.5\n"));
    EXPECT_TRUE(circle->gameObject()->activeSelf());
    auto& cameras = world.GetSystem<VirtualCameraSystem>();
    ASSERT_NE(CameraController::Instance(), nullptr);
    EXPECT_EQ(cameras.liveCamera(), CameraController::Instance()->diggerCamera());
}

// ---------------------------------------------------------------- what the player sees

bool Shown(const char* path) {
    // Uses activeInHierarchy, so an object under a hidden parent counts as hidden. A path that
    // finds nothing also gives false, the same answer as for a hidden object.
    GameObject* go = GameObject::Find(path);
    return go && go->activeInHierarchy();
}

std::string TextAt(const char* path) {
    GameObject* go = GameObject::Find(path);
    Text* text = go ? go->GetComponent<Text>() : nullptr;
    return text ? text->text : "";
}

/// Where the renderers of an object and its children land on the screen (pixels, y up).
Rect OnScreen(GameObject* go) {
    // Projects the eight corners of each renderer's bounds and keeps the extremes. Bounds enclose
    // the mesh, so the rectangle tends to be somewhat larger than the drawn shape, which makes the
    // fit checks stricter.
    Camera* camera = Camera::main();
    bool any = false;
    Vector2 lo, hi;
    for (Renderer* r : go->GetComponentsInChildren<Renderer>(false)) {
        Bounds b = r->bounds();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner choose max or min per axis: corner 5 (binary 101) is max x,
            // min y, max z.
            Vector3 p{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y, corner & 4 ? b.max().z : b.min().z};
            Vector3 s = camera->WorldToScreenPoint(p);
            // The first corner seeds both extremes, so the initial lo and hi never take part.
            // Points (300, 200) and (340, 180) give lo (300, 180) and hi (340, 200).
            lo = any ? Vector2{std::min(lo.x, s.x), std::min(lo.y, s.y)} : Vector2{s.x, s.y};
            hi = any ? Vector2{std::max(hi.x, s.x), std::max(hi.y, s.y)} : Vector2{s.x, s.y};
            any = true;
        }
    }
    return Rect::FromCorners(lo, hi);
}

// Gives the widget's rectangle in screen pixels, the space OnScreen uses too, so widgets and
// models can be tested against each other. A missing object or RectTransform yields a default
// Rect.
Rect WidgetOnScreen(const char* path) {
    GameObject* go = GameObject::Find(path);
    RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->screenRect() : Rect{};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x 100 and one starting there are apart.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Edges count as inside: on a screen 1024 wide, x 1000 with width 24 fits and width 25 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Casts to int for short messages, so a rectangle that misses by a fraction of a pixel can look in
// the message as if it fitted.
std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " + std::to_string(int(r.width)) + "x" +
           std::to_string(int(r.height));
}

// The yard has no stages: its HUD says where the player is and shows no stage
// caption, no shared bar and no lesson; the pads come with the start tap.
TEST_F(YardSceneTest, TheHudShowsOnlyWhatTheYardUses) {
    using Corvane::Games::Managers::UIManager;
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_FALSE(UIManager::Instance()->HasStages());
    EXPECT_EQ(TextAt("HUD/ConstructionBar/Zone"), "YARD");
    EXPECT_TRUE(Shown("HUD/ConstructionBar/Icon1")) << "the scoop, the yard's tool";
    EXPECT_FALSE(Shown("HUD/ConstructionBar/Icon0"));
    EXPECT_EQ(TextAt("HUD/PrompText/Caption"), "FREE DIG: FILL THE HOLES WITH CLAY");
    Frames(2);
    // Widgets and stick models are separate objects under different parents, so both are checked,
    // here before the start tap and again after it.
    EXPECT_FALSE(Shown("YardCanvas/CircleWidget"));
    EXPECT_FALSE(Shown("CameraRig/Main Camera/Sticks/CircleStick"));

    ASSERT_TRUE(Play("tap HUD/FullscreenButton\n"
                     "wait 4\n"));
    // Checked four seconds after the tap, so anything that appears or fades shortly after the
    // start has had time to do so.
    EXPECT_FALSE(Shown("HUD/PrompText"));
    EXPECT_FALSE(Shown("HUD/FillBar/BackGround")) << "nothing feeds the shared bar in the yard";
    EXPECT_FALSE(Shown("HUD/LevelBar"));
    EXPECT_FALSE(Shown("HUD/TutorialPromp"));
    EXPECT_FALSE(Shown("HUD/FTUE"));
    for (const char* path : {"YardCanvas/CircleWidget", "YardCanvas/VerticalWidget", "CameraRig/Main Camera/Sticks/CircleStick",
                             "CameraRig/Main Camera/Sticks/VerticalStick"})
        EXPECT_TRUE(Shown(path)) << path;
}

// On a 4:3 tablet, a 16:9 phone and a 21:9 phone: the pads and the stick models
// are whole on the screen, apart and off the work; the chest floats in full view
// clear of the HUD with its prompt under it, and the coin clear of the prompt.
TEST_F(YardSceneTest, PadsSticksAndChestFitEveryScreen) {
    // One world goes through all three sizes in turn, so each pass starts from what the last one
    // left, including its taken chest and coin.
    ASSERT_TRUE(Play("tap HUD/FullscreenButton\n"
                     "wait 2.5\n"));
    ChestManager* chests = ChestManager::Instance();
    ASSERT_NE(chests, nullptr);
    const char* pads[] = {"YardCanvas/CircleWidget", "YardCanvas/VerticalWidget"};
    const char* sticks[] = {"CameraRig/Main Camera/Sticks/CircleStick", "CameraRig/Main Camera/Sticks/VerticalStick"};
    const char* work[] = {"Holes/Hole0", "Holes/Hole1", "ClayPile", "Trucks/Truck"};
    const char* hud[] = {"HUD/ConstructionBar", "HUD/KeyLegend", "HUD/PauseMenu/PauseButton", "YardCanvas/BackButton"};
    // Only the first element names std::pair; the list takes its type from it and the other braces
    // convert to that.
    for (auto [w, h] : {std::pair{1024, 768}, {1280, 720}, {1680, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        // Layout and camera get two frames to follow the new size before any rectangle is read.
        Frames(2);
        Rect screen{0, 0, float(w), float(h)};
        // Order matters when reading a failure: 0 and 1 are the pads, 2 and 3 the stick models.
        std::vector<Rect> controls;
        for (const char* p : pads) controls.push_back(WidgetOnScreen(p));
        for (const char* p : sticks) controls.push_back(OnScreen(GameObject::Find(p)));
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(Inside(controls[i], screen)) << i << " " << Describe(controls[i]);
            // Starting at i + 1 compares each pair once, six pairs for four controls, and never a
            // control with itself.
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(controls[i], controls[j])) << Describe(controls[i]) << " and " << Describe(controls[j]);
            for (const char* p : work) {
                // Only the projected origin of each work object is tested, so a control may still
                // cover part of its outline.
                Vector3 s = Camera::main()->WorldToScreenPoint(GameObject::Find(p)->transform()->position());
                EXPECT_FALSE(controls[i].Contains({s.x, s.y})) << Describe(controls[i]) << " covers " << p;
            }
        }

        // The chest is asked for directly instead of by filling the holes, which gives every
        // screen size its own.
        chests->SpawnChest();
        // 80 frames are about 1.33 seconds, which leaves a third of a second after the flight for
        // the chest to settle.
        Frames(80);  // the flight takes a second
        ASSERT_NE(chests->LastChest(), nullptr);
        Rect chest = OnScreen(chests->LastChest());
        EXPECT_TRUE(Inside(chest, screen)) << Describe(chest);
        for (const char* p : hud) EXPECT_FALSE(Overlap(chest, WidgetOnScreen(p))) << p << " covers the chest " << Describe(chest);
        ASSERT_TRUE(Shown("YardCanvas/ChestPrompt"));
        Rect prompt = WidgetOnScreen("YardCanvas/ChestPrompt");
        // Screen y points up, so the prompt's top edge is y + height and must lie below the
        // chest's lowest edge.
        EXPECT_LT(prompt.y + prompt.height, chest.y) << "the prompt sits under the chest: " << Describe(prompt) << " " << Describe(chest);

        ASSERT_TRUE(Play("tap YardCanvas/ChestPrompt/Take\n"
                         "wait 1\n"));
        ASSERT_NE(chests->LastCoin(), nullptr);
        Rect coin = OnScreen(chests->LastCoin());
        EXPECT_TRUE(Inside(coin, screen)) << Describe(coin);
        // The prompt's rectangle was measured before the tap, so this compares the coin with where
        // the prompt stood, whether or not it still shows.
        EXPECT_FALSE(Overlap(coin, prompt)) << Describe(coin);
        for (const char* p : hud) EXPECT_FALSE(Overlap(coin, WidgetOnScreen(p))) << p;
    }
    // The screen size is static and outlives this world, so later tests get 1280x720 back.
    Screen::SetSize(1280, 720);
}

TEST_F(YardSceneTest, TheStatusLightIsRedWhileTheLoadIsFullUntilTheBucketTipsIt) {
    // Follows one load through the light's modes: empty, full, still full after the first lever
    // drag, and empty again after the second.
    auto* controller = FindObjectOfType<UIDiggerInputController>(false);
    Scoop* scoop = FindObjectOfType<Scoop>(false);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(scoop, nullptr);
    FullButton* light = controller->ThreeDVerticalJoystick->FullButton();
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(Play("wait frames 2\ntap HUD/FullscreenButton\nwait 1\n"));
    EXPECT_EQ(light->CurrentMode(), FullButton::ButtonMode::Empty);

    for (int i = 0; i < 60 * 3; ++i) {  // three seconds of digging: not full yet
        // Raising the deformer's event once a frame stands in for real digging, so the amount
        // depends only on the number of frames. The load must not be full after 180 raises but
        // must be after 250, so a change to the clay gained per raise or to the capacity can move
        // it out of that window.
        scoop->GetDeformer()->OnDeform.Raise();
        Frames(1);
    }
    EXPECT_EQ(light->CurrentMode(), FullButton::ButtonMode::Empty) << scoop->clayAmount();
    for (int i = 0; i < 70; ++i) {
        scoop->GetDeformer()->OnDeform.Raise();
        Frames(1);
    }
    EXPECT_EQ(light->CurrentMode(), FullButton::ButtonMode::FullCantMove) << "a full load";

    // The path contains a space, so it is quoted to stay one argument in the script.
    const std::string lever = "\"CameraRig/Main Camera/Handles/LeverConsole/Lever/LeverPivot/LeverKnob\"";
    // Drags the knob in steps towards higher y and lets go; the load must survive this. The second
    // drag runs the other way, from 140 down to 80, and that is the one that empties the bucket.
    // Each script waits 1.5 seconds for the arm to follow.
    ASSERT_TRUE(Play("down " + lever + "\nmove 95 200\nmove 95 230\nmove 95 260\nup\nwait 1.5\n"));
    EXPECT_EQ(light->CurrentMode(), FullButton::ButtonMode::FullCantMove) << "still carried";
    ASSERT_TRUE(Play("down " + lever + "\nmove 95 140\nmove 95 110\nmove 95 80\nup\nwait 1.5\n"));
    EXPECT_EQ(light->CurrentMode(), FullButton::ButtonMode::Empty) << "tipped out: the bucket digs again";
    EXPECT_FLOAT_EQ(scoop->clayAmount(), 0.0f);
}

// The circle stick's rubber boot bulges on the side the stick leans into.
TEST_F(YardSceneTest, TheCircleStickBootBulgesWhereTheStickLeans) {
    // The search includes inactive objects because no start tap is made here, and the sticks stay
    // hidden until then.
    auto* stick = FindObjectOfType<CircleJoyStick>(true);
    ASSERT_NE(stick, nullptr);
    auto* boot = stick->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_NE(boot, nullptr) << "the boot is a deformable mesh";
    ASSERT_EQ(boot->blendShapeCount(), 4);
    Transform* knob = stick->transform()->Find("Arm/Knob");
    ASSERT_NE(knob, nullptr);
    // x and y are the stick's inputs from 0 to 1 with 0.5 as the centre; shape is the blend shape
    // expected at full weight for that lean.
    struct Lean {
        float x, y;
        int shape;
        Vector3 side;  // in the boot's space
    };
    // The axes are crossed: y moves the stick sideways and x moves it forward and back. So (0.5,
    // 1) selects the right shape on +x, while (1, 0.5) selects the up shape on +z.
    for (const Lean& c : {Lean{0.5f, 1, CircleJoyStick::RightKeyNo, {1, 0, 0}}, Lean{0.5f, 0, CircleJoyStick::LeftKeyNo, {-1, 0, 0}},
                          Lean{0, 0.5f, CircleJoyStick::DownKeyNo, {0, 0, -1}}, Lean{1, 0.5f, CircleJoyStick::UpKeyNo, {0, 0, 1}}}) {
        // The weight is read straight after the call with no frame in between, so SetRotation has
        // to update the boot itself.
        stick->SetRotation(c.x, c.y);
        EXPECT_FLOAT_EQ(boot->GetBlendShapeWeight(c.shape), 100.0f) << "shape " << c.shape;
        // Taking the knob into the boot's space makes the check independent of how the camera rig
        // holds the stick. The dot product is the knob's offset along the expected side.
        Vector3 lean = boot->transform()->InverseTransformPoint(knob->position());
        EXPECT_GT(Vector3::Dot(lean, c.side), 0.5f) << "shape " << c.shape << " bulges the side the knob leans to";
        // The shape pushes the rubber out on that side.
        const BlendShape& shape = boot->sharedMesh()->blendShapes()[static_cast<size_t>(c.shape)];
        // Summing the vertex offsets leaves the shape's net direction, since opposite movements
        // cancel; it must point to the side of the lean.
        Vector3 push;
        for (const Vector3& d : shape.deltaVertices) push += d;
        EXPECT_GT(Vector3::Dot(push, c.side), 0.0f) << "shape " << c.shape;
    }
    // The last lean left the up shape at 100, so centring the stick also shows that old weights
    // are cleared.
    stick->SetRotation(0.5f, 0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(boot->GetBlendShapeWeight(i), 0.0f) << "at rest";
}

}  // namespace
