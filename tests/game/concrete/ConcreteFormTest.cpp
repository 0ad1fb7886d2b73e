/*
 * Drives the rising concrete surface through a hand-built form instead of a level scene. Contact
 * reports go to the counter, which turns touching contacts on the tagged floor into work time on
 * the area manager; stepping frames then spends that time, lifts the surface and fills the shared
 * bar. The tests read the result back as surface height, work time and bar state. They mostly hand
 * made-up reports straight to the counter, while one lets simulated particles land on the floor.
 */
#include <memory>

#include "ConcreteFixture.h"
#include "engine/core/Transform.h"
#include "engine/data/Content.h"
#include "engine/data/Template.h"
#include "engine/fluid/FluidCollider.h"
#include "engine/fluid/FluidColliderRegistry.h"
#include "engine/fluid/FluidSolver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/TerrainData.h"
#include "game/sites/ConcrateAreaManager.h"
#include "game/sites/SolverColissionCounter.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

using namespace eng;
using namespace concrete_test;

namespace {

// A form 0.5 deep: markers at y 0 and 0.5, the surface plane with its collider,
// a tagged floor and a wall, both fluid colliders, the HUD's shared bar, a
// diggable ground and a solver with the counter listening.
struct Form : WorldTest {
    GameObject* site = nullptr;
    ConcrateAreaManager* area = nullptr;
    FluidSolver* solver = nullptr;
    SolverColissionCounter* counter = nullptr;
    FluidCollider* floor = nullptr;
    FluidCollider* wall = nullptr;
    // Starts without a FluidCollider; Setup is what adds one, and the first test checks both
    // states.
    GameObject* teku = nullptr;
    FillBar* bar = nullptr;
    int completions = 0;

    Form() {
        // The root has to be set first, because the HUD template below is loaded by a path
        // relative to it. The HUD in turn supplies the UIManager whose bar is read at the end of
        // this constructor.
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        Template("prefabs/HUD.json").Instantiate();
        GameObject* ground = GameObject::Create("DeformableTerrain");
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(33);
        data->SetSize({20, 4, 20});
        ground->transform()->SetPosition({-10, -1, -10});
        auto* terrain = ground->AddComponent<Terrain>();
        terrain->terrainData = data;
        ground->AddComponent<TerrainCollider>();

        solver = GameObject::Create("Fluid")->AddComponent<FluidSolver>();
        site = GameObject::Create("ConcreteSite");
        // The site stays inactive while it is put together, so that the manager is switched on
        // with its markers, plane and floor in place.
        site->SetActive(false);
        // The tests' heights come from here: with the site at 0.2, the start marker lies at world
        // height 0.2 and the end marker at 0.7.
        site->transform()->SetPosition({0, 0.2f, 0});
        GameObject* start = Child(site, "Start", {0, 0, 0});
        GameObject* end = Child(site, "End", {0, 0.5f, 0});
        // Placed between the markers on purpose: the 0.2 read after the first frame then shows
        // that the manager moved the surface there, not that it was built there.
        GameObject* pivot = Child(site, "ConcratePivot", {0, 0.3f, 0});
        GameObject* plane = Child(pivot, "Plane");
        plane->AddComponent<BoxCollider>()->size = {2, 0.05f, 2};
        plane->AddComponent<FluidCollider>();
        teku = Child(site, "DeformableTerrainTeku");
        GameObject* floorObject = Child(site, "Floor", {0, -0.05f, 0});
        // The tag is what makes contacts on this collider count. The wall below gets the same
        // components but no tag, so it serves as the counter-example.
        floorObject->SetTag("TekuCollisonArea");
        floorObject->AddComponent<BoxCollider>()->size = {2, 0.1f, 2};
        floor = floorObject->AddComponent<FluidCollider>();
        GameObject* wallObject = Child(site, "Wall", {1.05f, 0.3f, 0});
        wallObject->AddComponent<BoxCollider>()->size = {0.1f, 0.7f, 2};
        wall = wallObject->AddComponent<FluidCollider>();
        area = site->AddComponent<ConcrateAreaManager>();
        FieldOf<Ref<Transform>>(area, "ConcrateAreaManager", "concrateStartTransform") = start->transform();
        FieldOf<Ref<Transform>>(area, "ConcrateAreaManager", "concrateEndTransform") = end->transform();
        area->isActive = true;
        GameObject* counterObject = GameObject::Create("Counter");
        // Inactive until solver and area are set, because the counter joins the solver's collision
        // event when it is enabled; enabled earlier, it would have no solver to listen to.
        counterObject->SetActive(false);
        counter = counterObject->AddComponent<SolverColissionCounter>();
        FieldOf<Ref<FluidSolver>>(counter, "SolverColissionCounter", "solver") = solver;
        FieldOf<Ref<ConcrateAreaManager>>(counter, "SolverColissionCounter", "areaManager") = area;
        counterObject->SetActive(true);
        site->SetActive(true);
        // One frame places the surface on the start marker, so each test begins at height 0.2.
        Frames(1);
        bar = Corvane::Games::Managers::UIManager::Instance()->fillBar.get();
        bar->OnComplate.Add([this] { ++completions; });
    }
    float SurfaceY() const { return area->surface()->position().y; }
    /// One solver report with contacts of the given distances on one collider.
    void Report(int collider, std::initializer_list<double> distances) {
        // The handler is called directly, so no simulation step is needed and the contacts are
        // exactly those listed. They differ in distance alone.
        FluidContactReport report;
        for (double d : distances) report.contacts.push_back({0, collider, d, {}, Vector3::up()});
        counter->Solver_OnCollision(solver, report);
    }
};

TEST_F(Form, FirstFrameRestsTheSurfaceOnTheStartMarkerAndSetupArmsTheSite) {
    EXPECT_FLOAT_EQ(SurfaceY(), 0.2f);
    // The full rise is the gap between the markers, 0.7 - 0.2, and does not depend on the site's
    // own height.
    EXPECT_FLOAT_EQ(area->distanceValue(), 0.5f);
    ASSERT_NE(area->surfaceCollider(), nullptr);
    EXPECT_TRUE(area->surfaceCollider()->enabled());
    EXPECT_EQ(teku->GetComponent<FluidCollider>(), nullptr);

    area->Setup();
    auto* fluid = teku->GetComponent<FluidCollider>();
    ASSERT_NE(fluid, nullptr) << "the terrain piece becomes a fluid collider";
    EXPECT_NE(dynamic_cast<TerrainCollider*>(fluid->collider()), nullptr) << "standing for the diggable ground";
    EXPECT_FALSE(area->surfaceCollider()->enabled()) << "particles pass through the surface during the stage";
    area->Realese();
    EXPECT_TRUE(area->surfaceCollider()->enabled());
}

TEST_F(Form, OnlyTouchingContactsOnTheTaggedFloorBuyRiseTime) {
    struct Case {
        const char* name;
        // A position in the indices array below, not a registry index, since the real indices are
        // known only once the fixture has built the colliders.
        int collider;
        double distance;
        float credit;  // rise time bought
    };
    const Case cases[] = {
        {"touching the floor", 0, 0.0f, 0.2f},
        {"just below the threshold", 0, 0.009, 0.2f},
        {"a hair below the threshold", 0, 0.0099999, 0.2f},
        {"sunk into the floor", 0, -0.03, 0.2f},
        {"at the threshold", 0, 0.01, 0.0f},
        {"near but apart", 0, 0.04, 0.0f},
        {"on the wall", 1, 0.0, 0.0f},
        {"on an unknown collider", 2, 0.0, 0.0f},
    };
    // 999 stands for a collider index that belongs to neither of the form's two colliders.
    const int indices[] = {floor->index(), wall->index(), 999};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The work time carries over from case to case, so the gain is measured as a difference.
        // No frame runs in between, so nothing drains away.
        float before = area->workTimeValue();
        Report(indices[c.collider], {c.distance});
        EXPECT_NEAR(area->workTimeValue() - before, c.credit, 1e-6f);
    }
    // Many contacts in one report add up with no limit.
    float before = area->workTimeValue();
    Report(floor->index(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_NEAR(area->workTimeValue() - before, 2.0f, 1e-5f);
}

TEST_F(Form, AfterALongPauseMoreThanFiveContactsAreNeededBeforeTheSurfaceMoves) {
    area->Setup();
    Report(floor->index(), {0});
    Frames(100);  // the credit drains back to -1 and rests there
    EXPECT_FLOAT_EQ(area->workTimeValue(), -1.0f);
    const float y = SurfaceY();
    // -1 + 0.2 leaves -0.8, still below 0, so the frames that follow have no rise time to spend.
    Report(floor->index(), {0});
    Frames(20);
    EXPECT_FLOAT_EQ(SurfaceY(), y) << "one contact after a pause moves nothing";
    Frames(100);
    // -1 + 5 * 0.2 is exactly 0, and the surface needs more than 0 to move. The 100 frames before
    // and after each report bring the credit back to -1, so that the reports do not add up.
    Report(floor->index(), {0, 0, 0, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(SurfaceY(), y) << "five contacts only lift the credit to 0";
    Frames(100);
    Report(floor->index(), {0, 0, 0, 0, 0, 0, 0});  // -1 + 1.4: 0.2 s of rise at twice the speed of play
    Frames(30);
    // The 0.4 left above 0 drains at 2 per second, giving 0.2 s of rise and so 0.2 of height. That
    // ends near 0.4, well short of the end marker at 0.7, so the clamp plays no part in the
    // result.
    EXPECT_NEAR(SurfaceY() - y, 0.2f, 0.021f) << "each contact above 0 buys 0.1 s at speed 1";
}

TEST_F(Form, NothingMovesWhileInactive) {
    area->Setup();
    area->isActive = false;
    for (int i = 0; i < 20; ++i) {
        Report(floor->index(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(SurfaceY(), 0.2f);
    EXPECT_FALSE(bar->filled());
}

TEST_F(Form, TheSurfaceStopsAtTheEndMarkerAndTheBarCompletesAtTheDistance) {
    area->Setup();
    float lowest = SurfaceY();
    for (int i = 0; i < 60; ++i) {
        // Ten contacts add 2.0 in every round, so the credit stays above 0 and the surface rises
        // without a pause until the end marker stops it.
        Report(floor->index(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        Frames(1);
        // Catches a dip below the start marker on the way up, which the final height alone would
        // not show.
        lowest = std::min(lowest, SurfaceY());
    }
    EXPECT_FLOAT_EQ(lowest, 0.2f);
    EXPECT_FLOAT_EQ(SurfaceY(), 0.7f) << "clamped at the end marker";
    EXPECT_TRUE(bar->filled());
    EXPECT_EQ(completions, 1);
    // Frames without new reports: the surface must neither overshoot on leftover credit nor sink
    // back.
    Frames(20);
    EXPECT_FLOAT_EQ(SurfaceY(), 0.7f);
}

TEST_F(Form, RealParticlesLandingOnTheFloorRaiseTheSurface) {
    area->Setup();
    // A grid of 6 by 5 particles, x from -0.3 to 0.2 and z from -0.3 to 0.1, well inside the
    // walls. They start 0.4 above the floor's top at 0.2 and fall through the surface plane, whose
    // collider Setup has switched off.
    for (int i = 0; i < 30; ++i) solver->simulation().Add({0.1f * (i % 6) - 0.3f, 0.6f, 0.1f * (i / 6) - 0.3f}, {0, -1, 0});
    Frames(50);
    EXPECT_TRUE(area->running());
    EXPECT_GT(SurfaceY(), 0.2f);
    // The counter leaves the report once disabled.
    counter->SetEnabled(false);
    EXPECT_EQ(solver->OnCollision.count(), 0);
    counter->SetEnabled(true);
    EXPECT_EQ(solver->OnCollision.count(), 1);
}

TEST_F(Form, TheCompletionNoteIsLogged) {
    LogCapture log;
    area->OnComplateConcrate();
    ASSERT_FALSE(log.messages().empty());
    // The text is compared letter for letter, spelling included.
    EXPECT_EQ(log.messages().back(), "ConcarteON");
}

}  // namespace
