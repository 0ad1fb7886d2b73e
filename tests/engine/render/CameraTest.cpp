/*
 * Checks how cameras are found and ordered, and how they map between world points, screen pixels
 * and rays. Each test builds its cameras in a fresh World against a 1280x720 Screen. Projection
 * reads the screen size when it is called, so a resize shows at once without a tick. Screen
 * coordinates start at the bottom left, and their z is the distance along the camera's forward
 * axis.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace eng;

namespace {

struct CameraFixture : ::testing::Test {
    World world;
    void SetUp() override { Screen::SetSize(1280, 720); }
    // Tag and pose are set before the Camera component is added, so the camera already has both
    // when it becomes enabled.
    Camera* MakeCamera(const char* name, Vector3 pos, Vector3 euler, const char* tag = "Untagged") {
        auto* go = world.CreateGameObject(name);
        go->SetTag(tag);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

}  // namespace

TEST_F(CameraFixture, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Other", {}, {});
    Camera* mainCam = MakeCamera("Main", {}, {}, "MainCamera");
    EXPECT_EQ(Camera::main(), mainCam);
    mainCam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    mainCam->SetEnabled(true);
    other->gameObject()->SetTag("MainCamera");
    // Both cameras are now enabled and tagged. The other one was enabled first, and mainCam has
    // also been switched off and on since.
    EXPECT_EQ(Camera::main(), other);  // the first enabled one counts
}

TEST_F(CameraFixture, CamerasDrawInAscendingDepth) {
    Camera* a = MakeCamera("A", {}, {});
    Camera* b = MakeCamera("B", {}, {});
    Camera* c = MakeCamera("C", {}, {});
    // Depths are changed after all three cameras are enabled, so the order has to come from the
    // current values and not from those at enabling.
    a->depth = 5;
    b->depth = -1;
    c->depth = 5;
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);  // equal depths keep their enabling order
    EXPECT_EQ(all[2], c);
}

// Projects points through a turned camera and brings them back in two ways: along a ray, which
// needs only x and y, and through ScreenToWorldPoint, which also needs the depth kept in z.
TEST_F(CameraFixture, WorldToScreenAndBackThroughARay) {
    Camera* cam = MakeCamera("Cam", {2, 3, -10}, {20, 15, 0}, "MainCamera");
    cam->fieldOfView = 50;
    Vector3 points[] = {{2, 3, 0}, {0, 0, 5}, {-4, 2, 12}, {7, -1, 3}};
    for (Vector3 p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Ray ray = cam->ScreenPointToRay(s);
        // The point lies on the ray through its own screen position.
        Vector3 toP = p - ray.origin;
        // The dot product gives the distance along the ray only because the direction has unit
        // length.
        Vector3 closest = ray.origin + ray.direction * Vector3::Dot(toP, ray.direction);
        EXPECT_LT((closest - p).magnitude(), 1e-3f) << p.x << "," << p.y << "," << p.z;
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_LT((back - p).magnitude(), 2e-3f);
    }
    // The view centre is straight ahead, and the screen's middle pixel casts along forward.
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 7.0f;
    Vector3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 640, 1e-2f);
    EXPECT_NEAR(s.y, 360, 1e-2f);
    EXPECT_NEAR(s.z, 7.0f, 1e-4f);
    Ray r = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    EXPECT_NEAR(Vector3::Dot(r.direction, cam->transform()->forward()), 1.0f, 1e-5f);
}

TEST_F(CameraFixture, ScreenEdgesFollowFieldOfViewAndAspect) {
    Camera* cam = MakeCamera("Cam", {}, {});
    cam->fieldOfView = 90;
    // At 1 m, a 90° vertical view reaches 1 m up; the width scales with 16:9.
    Vector3 top = cam->WorldToScreenPoint({0, 1, 1});
    EXPECT_NEAR(top.y, 720, 1e-2f);
    // The half width at 1 m is 1280 / 720 = 1.78 m, so this point lands on the right edge.
    Vector3 right = cam->WorldToScreenPoint({1280.0f / 720.0f, 0, 1});
    EXPECT_NEAR(right.x, 1280, 1e-1f);
    // After a resize the same point moves with the aspect.
    Screen::SetSize(720, 720);
    // On a square screen the half width at 1 m is also 1 m: 360 + 360 * 1 = 720.
    EXPECT_NEAR(cam->WorldToScreenPoint({1, 0, 1}).x, 720, 1e-2f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    Screen::SetSize(1280, 720);
}

TEST_F(CameraFixture, ViewportRectLimitsTheCamerasPixels) {
    Camera* cam = MakeCamera("Inset", {}, {});
    // The rect is in fractions of the screen: x runs from 640 to 1280 and y from 0 to 360, which
    // puts its centre at (960, 180).
    cam->rect = {0.5f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 360);
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 3});
    EXPECT_NEAR(centre.x, 960, 1e-2f);
    EXPECT_NEAR(centre.y, 180, 1e-2f);
}

TEST_F(CameraFixture, OrthographicRaysAreParallel) {
    Camera* cam = MakeCamera("Ortho", {0, 10, 0}, {90, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 4;
    // Opposite corners of the screen are cast. Looking straight down with no roll, up on the
    // screen is +z, so the two origins differ in z by the full view height.
    Ray a = cam->ScreenPointToRay({0, 0, 0});
    Ray b = cam->ScreenPointToRay({1280, 720, 0});
    EXPECT_NEAR(Vector3::Dot(a.direction, b.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(a.direction.y, -1.0f, 1e-5f);
    EXPECT_NEAR(b.origin.z - a.origin.z, 8.0f, 1e-3f);  // the view is 2 × orthographicSize high
}
