// A stick model hung under the camera stays beside its on-screen pad on
// screens of every shape, with the pad anchored to the canvas's corner.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/digger/FollowWidgetOnScreen.h"

using namespace eng;

namespace {

// The world comes first so that it exists when the constructor body creates its objects. Each test
// makes its own Scene and so starts from a fresh one.
struct Scene {
    World world;
    Camera* camera = nullptr;
    RectTransform* pad = nullptr;
    FollowWidgetOnScreen* model = nullptr;

    Scene() {
        Log::SetQuiet(true);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition({3, 6, -3});
        // With the camera moved and turned, a model placed along world axes would miss its spot on
        // the screen.
        eye->transform()->SetEulerAngles({30, 20, 0});
        camera = eye->AddComponent<Camera>();
        camera->fieldOfView = 55;

        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        canvas->referenceResolution = {1280, 720};
        GameObject* widget = GameObject::Create("CircleWidget");
        widget->transform()->SetParent(canvas->transform(), false);
        pad = widget->AddComponent<RectTransform>();
        // Both anchors in one corner pin the pad there, so it moves with the corner when the
        // screen changes shape. The anchored position then leads inwards from it, in canvas units.
        pad->anchorMin = pad->anchorMax = {1, 0};
        pad->anchoredPosition = {-160, 170};
        pad->sizeDelta = {230, 230};

        // Under a tilted, scaled holder, as the stick models hang in the scene.
        GameObject* holder = GameObject::Create("Sticks");
        holder->transform()->SetParent(eye->transform(), false);
        holder->transform()->SetLocalEulerAngles({-20, 0, 0});
        // The scale must not leak into the result: the model still has to stand 1.2 units from the
        // camera and not 0.36.
        holder->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
        GameObject* stick = GameObject::Create("CircleStick");
        stick->transform()->SetParent(holder->transform(), false);
        model = stick->AddComponent<FollowWidgetOnScreen>();
        model->widget = pad;
        // The offset is in canvas units and grows with the canvas scale, while the depth is a
        // world distance in front of the camera.
        model->offset = {-200, -40};
        model->depth = 1.2f;
    }
};

TEST(FollowWidgetOnScreen, TheModelStaysBesideItsPadOnEveryScreen) {
    Scene s;
    for (auto [w, h] : {std::pair{1280, 720}, {1024, 768}, {1680, 720}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        // The tick comes after the resize, so that the model is placed again for the new size
        // before anything is measured.
        s.world.Tick(0.02f);
        float pixelsPerUnit = s.pad->canvas()->scale();
        Vector3 onScreen = s.camera->WorldToScreenPoint(s.model->transform()->position());
        Vector2 centre;
        ASSERT_TRUE(s.pad->ScreenCenter(centre));
        // At a canvas scale of 1 the model stands 200 pixels left of the pad's centre, at a scale
        // of 0.5 only 100.
        EXPECT_NEAR(onScreen.x, centre.x - 200 * pixelsPerUnit, 0.5f);
        EXPECT_NEAR(onScreen.y, centre.y - 40 * pixelsPerUnit, 0.5f);
        EXPECT_NEAR(onScreen.z, 1.2f, 1e-3f);
    }
    // The screen size is static and would otherwise stay at 720x1280 for later tests.
    Screen::SetSize(1280, 720);
}

TEST(FollowWidgetOnScreen, AHiddenPadStillPlacesTheModelAndNoPadLeavesItWhereItIs) {
    Scene s;
    // The pad is switched off before the first tick, so the model has to find its place from a pad
    // that was never active during a frame.
    s.pad->gameObject()->SetActive(false);  // the on-screen scheme hides its pads on its first frame
    s.world.Tick(0.02f);
    Vector3 placed = s.model->transform()->position();
    EXPECT_NEAR(s.camera->WorldToScreenPoint(placed).z, 1.2f, 1e-3f);

    s.model->widget = nullptr;
    // Moved to a different spot first, so that a placement made without a pad could not go
    // unnoticed.
    s.model->transform()->SetLocalPosition({0, 0, 5});
    Vector3 kept = s.model->transform()->position();
    // Place reports by its result whether it moved the model. The per-frame update has to cope
    // with the missing pad as well, hence the tick after it.
    EXPECT_FALSE(s.model->Place());
    s.world.Tick(0.02f);
    EXPECT_EQ(s.model->transform()->position(), kept);
}

}  // namespace
