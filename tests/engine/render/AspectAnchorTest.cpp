/*
 * Runs AspectAnchor inside a ticking World and checks where it puts two consoles parented to a
 * camera as the screen changes shape. The tests resize the static Screen, tick one frame so the
 * anchors can react, then read local positions or the projected gap to the screen's side. Every
 * size change needs that tick before its check.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/AspectAnchor.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace eng;

namespace {

/// A camera with two consoles hanging in front of it, placed for 16:9 as the handles are.
struct AnchorFixture : ::testing::Test {
    // SetUp makes both consoles at 1280x720, which is therefore the aspect their x offsets of 0.66
    // belong to.
    World world;
    Camera* camera = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;

    void SetUp() override {
        Screen::SetSize(1280, 720);
        auto* cam = world.CreateGameObject("Main Camera");
        camera = cam->AddComponent<Camera>();
        left = Console("Left", -0.66f, cam);
        right = Console("Right", 0.66f, cam);
    }
    // Screen is static state shared by the whole test program, so the size is put back for
    // whatever runs next.
    void TearDown() override { Screen::SetSize(1280, 720); }
    Transform* Console(const char* name, float x, GameObject* parent) {
        auto* go = world.CreateGameObject(name);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition({x, -0.36f, 1.0f});
        go->AddComponent<AspectAnchor>();
        return go->transform();
    }
    /// Gap between the console's centre and the nearer side of the view, in screen heights.
    float GapToSide(Transform* t) {
        Vector3 p = camera->WorldToScreenPoint(t->position());
        float gap = p.x < Screen::width() / 2.0f ? p.x : Screen::width() - p.x;
        // Dividing by the height makes gaps comparable between sizes: 72 pixels on a 720-high
        // screen give 0.1.
        return gap / Screen::height();
    }
    void Frame() { world.Tick(1.0f / 60.0f); }
};

}  // namespace

TEST_F(AnchorFixture, KeepsTheGapToTheNearerSideAtEveryAspect) {
    Frame();
    EXPECT_FLOAT_EQ(left->localPosition().x, -0.66f) << "placed for 16:9, it stays put there";
    const float gap = GapToSide(left);
    // The list ends where it began, at 1280x720, so an error that builds up from one resize to the
    // next would show.
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1680, 720}, std::pair{720, 720}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        Frame();
        EXPECT_NEAR(GapToSide(left), gap, 1e-3);
        EXPECT_NEAR(GapToSide(right), gap, 1e-3);
        EXPECT_FLOAT_EQ(left->localPosition().y, -0.36f);
        EXPECT_FLOAT_EQ(left->localPosition().z, 1.0f);
        EXPECT_FLOAT_EQ(left->localPosition().x, -right->localPosition().x);
    }
}

TEST_F(AnchorFixture, APositionSetByOthersIsKeptAndFollowsTheAspect) {
    Screen::SetSize(1024, 768);
    Frame();
    // A left-handed swap exchanges the two consoles' places as they stand on screen.
    float l = left->localPosition().x, r = right->localPosition().x;
    // The swap is made at 4:3, after the anchors have already moved the consoles for that aspect.
    // The next frame must leave the new places alone.
    left->SetLocalPosition({r, -0.36f, 1.0f});
    right->SetLocalPosition({l, -0.36f, 1.0f});
    Frame();
    EXPECT_FLOAT_EQ(left->localPosition().x, r);
    EXPECT_FLOAT_EQ(right->localPosition().x, l);
    Screen::SetSize(1280, 720);
    Frame();
    // Back at 16:9 each console stands where the other was first placed, so the swapped positions
    // were taken over as the new base.
    EXPECT_NEAR(left->localPosition().x, 0.66f, 1e-5);
    EXPECT_NEAR(right->localPosition().x, -0.66f, 1e-5);
}
