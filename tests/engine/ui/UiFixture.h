#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace test {

/// Notes where the pointer went down, frame by frame.
class PressProbe : public eng::Behaviour {
public:
    std::vector<eng::Vector2>* presses = nullptr;
    void Update() override {
        if (eng::Input::GetMouseButtonDown(0)) presses->push_back(eng::Input::mousePosition());
    }
};

/// A screen-space canvas laid out for a 1080x1920 portrait reference, and
/// helpers to place widgets and press the pointer.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        eng::Log::SetQuiet(true);
        input().SetScreenSize({1080, 1920});
        auto* root = eng::GameObject::Create("Canvas");
        canvas = root->AddComponent<eng::Canvas>();
        canvas->referenceResolution = {1080, 1920};
        canvas->matchWidthOrHeight = 0.5f;
    }
    ~UiFixture() override { input().SetScreenSize({1280, 720}); }  // the screen outlives the world

    eng::InputSystem& input() { return world.GetSystem<eng::InputSystem>(); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
    }

    /// A widget with an image, pinned by its anchors and pivot.
    eng::Image* Widget(const char* name, eng::Transform* parent, eng::Vector2 anchorMin, eng::Vector2 anchorMax,
                       eng::Vector2 pivot, eng::Vector2 position, eng::Vector2 size) {
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetParent(parent ? parent : canvas->transform(), false);
        auto* rt = go->AddComponent<eng::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return go->AddComponent<eng::Image>();
    }
    /// A centred widget: corner at (x, y) from the canvas's bottom left, in canvas units.
    eng::Image* Box(const char* name, float x, float y, float w, float h, eng::Transform* parent = nullptr) {
        return Widget(name, parent, {0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
    }

    void Press(eng::Vector2 p) { input().Queue(eng::InputEvent::MouseButton(0, true, p)); }
    void MoveTo(eng::Vector2 p) { input().Queue(eng::InputEvent::MouseMove(p)); }
    void Release(eng::Vector2 p) { input().Queue(eng::InputEvent::MouseButton(0, false, p)); }
    void Tap(eng::Vector2 p) {
        Press(p);
        Frame();
        Release(p);
        Frame();
    }

    eng::World world;
    eng::Canvas* canvas = nullptr;
};

}  // namespace test
