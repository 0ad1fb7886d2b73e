/*
 * Checks how a dig area turns the number of probes that still hit ground into a progress value,
 * and when it reports that value. Each test builds a patch, activates the area, switches ground
 * blocks off and ticks the world, while a listener records every report with its frame number.
 * Evaluation falls on every fourth frame, so the tests tick at least four frames after a change
 * before they look at the reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/sites/DigArea.h"

using namespace eng;

namespace {

// A patch of 13 probe points, each over its own little block of ground, so
// that "digging" a point is switching its block off.
struct Patch {
    // The world is declared first because members are initialised in order, and the area below is
    // created as a game object in it.
    World world;
    GameObject* area = GameObject::Create("DigArea");
    DigArea* dig = nullptr;
    std::vector<GameObject*> ground;
    std::vector<float> reports;
    std::vector<int> reportFrames;

    explicit Patch(int points, bool withProbes = true) {
        GameObject* raycasters = GameObject::Create("Raycasters");
        raycasters->transform()->SetParent(area->transform());
        // Two groups, as designers lay them out: rows of the patch.
        GameObject* rows[2] = {GameObject::Create("row0"), GameObject::Create("row1")};
        for (auto* r : rows) r->transform()->SetParent(raycasters->transform());
        for (int i = 0; i < points && withProbes; ++i) {
            GameObject* p = GameObject::Create("p" + std::to_string(i));
            p->transform()->SetParent(rows[i % 2]->transform());
            // The probes stand 2 units apart and slightly above the ground, each over its own
            // block, so switching one block off changes the result of one probe.
            p->transform()->SetPosition({float(i) * 2.0f, 0.3f, 0});
            GameObject* block = GameObject::Create("ground" + std::to_string(i));
            // The mask set further down holds only the Terrain layer, so a block on another layer
            // would not count as ground.
            block->SetLayer(Layers::NameToLayer("Terrain"));
            block->AddComponent<BoxCollider>();
            block->transform()->SetPosition({float(i) * 2.0f, -0.5f, 0});
            ground.push_back(block);
        }
        GameObject* glow = GameObject::Create("Glow");
        glow->transform()->SetParent(area->transform());
        glow->AddComponent<ParticleSystem>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->transform()->SetParent(area->transform());
        canvas->AddComponent<Canvas>();
        dig = area->AddComponent<DigArea>();
        SetLayermask();
        // The listener is added before the first tick so that no report is missed. It captures
        // this, so a patch must stay where it was built and not be copied or moved.
        dig->OnDeformValueChanged.Add([this](float v) {
            reports.push_back(v);
            reportFrames.push_back(Time::frameCount());
        });
        world.Tick(1.0f / 60.0f);  // Start collects the probes
    }
    void SetLayermask();
    void Dig(int count) {
        // The count is a total from the first block on, not an addition: Dig(2) followed by Dig(5)
        // leaves five blocks off, not seven.
        for (int i = 0; i < count; ++i) ground[i]->SetActive(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
    }
};

}  // namespace

// The mask is a private designer field: set it the way a scene file does.
#include "engine/data/ComponentInfo.h"
// This is a separate void function because the ASSERT macros return from their function and cannot
// be used in a constructor. The field is found by name and written through an untyped address, so
// both the name and the int type must match the component's declaration.
void Patch::SetLayermask() {
    const ComponentInfo* info = ComponentInfo::Find("DigArea");
    ASSERT_NE(info, nullptr);
    const Field* f = info->FindField("layermask");
    ASSERT_NE(f, nullptr);
    *static_cast<int*>(f->address(dig)) = 1 << Layers::NameToLayer("Terrain");
}

namespace {

TEST(DigAreaProgress, ThirteenPointArithmetic) {
    struct Case {
        int dug;
        // Progress is (1 - hits / 13) * 1.3, which for 13 probes comes to dug / 10. Ten dug points
        // leave 3 hits and give 1.0, and digging all 13 goes past full to 1.3, so the value is not
        // clamped at 1.
        float expected;
    } cases[] = {{10, 1.0f}, {9, 0.9f}, {13, 1.3f}, {1, (1 - 12.0f / 13) * 1.3f}};
    for (auto c : cases) {
        Patch patch(13);
        ASSERT_EQ(patch.dig->probeCount(), 13);
        patch.dig->SetIsActive(true);
        // Any four consecutive frames contain exactly one evaluation. The hit count goes from its
        // initial 0 to 13, which is reported although the progress itself is 0.
        patch.Frames(4);  // first evaluation: 13 hits, a change from 0
        ASSERT_EQ(patch.reports.size(), 1u);
        EXPECT_NEAR(patch.reports[0], 0.0f, 1e-6);
        patch.Dig(c.dug);
        patch.Frames(4);
        ASSERT_EQ(patch.reports.size(), 2u) << c.dug;
        EXPECT_NEAR(patch.reports[1], c.expected, 1e-5) << c.dug;
    }
}

TEST(DigAreaProgress, ReportsOnlyOnChangesOnEveryFourthFrameWhileActive) {
    Patch patch(13);
    patch.Dig(2);
    patch.Frames(12);
    EXPECT_TRUE(patch.reports.empty());  // not active yet
    patch.dig->SetIsActive(true);
    patch.Frames(12);
    // Twelve frames hold three evaluations, but only the first sees a change, from 0 to 11 hits.
    // The later dig to five points brings the count to 8 and gives the second report.
    ASSERT_EQ(patch.reports.size(), 1u);  // one change, reported once
    for (int f : patch.reportFrames) EXPECT_EQ(f % 4, 0);
    patch.Dig(5);
    patch.Frames(8);
    ASSERT_EQ(patch.reports.size(), 2u);
    for (int f : patch.reportFrames) EXPECT_EQ(f % 4, 0);
}

TEST(DigAreaProgress, NothingBeforeTheCountFirstChanges) {
    Patch patch(13);
    patch.Dig(13);  // no probe hits at the first evaluation: same as the initial 0
    // The comparison is on the hit count and not on progress, so a patch fully dug before
    // activation stays silent even though its progress would be 1.3.
    patch.dig->SetIsActive(true);
    patch.Frames(16);
    EXPECT_TRUE(patch.reports.empty());
}

TEST(DigAreaProgress, WithoutProbesNothingIsReported) {
    Patch patch(0, false);
    patch.dig->SetIsActive(true);
    patch.Frames(16);
    EXPECT_EQ(patch.dig->probeCount(), 0);
    EXPECT_TRUE(patch.reports.empty());
}

TEST(DigAreaProgress, GlowFollowsIsActiveAndCanvasStaysHidden) {
    Patch patch(3);
    GameObject* glow = patch.area->transform()->Find("Glow")->gameObject();
    GameObject* canvas = patch.area->transform()->Find("Canvas")->gameObject();
    // Both children are already hidden after the constructor's tick, before the area is ever
    // activated. The checks that follow run without a tick, so SetIsActive has to switch the glow
    // at once.
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
    patch.dig->SetIsActive(true);
    EXPECT_TRUE(glow->activeSelf());
    patch.dig->SetIsActive(false);
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(canvas->activeSelf());
}

}  // namespace
