#pragma once
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace test {

/// A world stepped at a fixed frame time with events queued for the next frame.
class InputFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.05f;

    InputFixture() { eng::Log::SetQuiet(true); }
    ~InputFixture() override { input().SetScreenSize({1280, 720}); }  // the screen outlives the world

    eng::InputSystem& input() { return world.GetSystem<eng::InputSystem>(); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    void MouseDown(eng::Vector2 p, int button = 0) { input().Queue(eng::InputEvent::MouseButton(button, true, p)); }
    void MouseUp(eng::Vector2 p, int button = 0) { input().Queue(eng::InputEvent::MouseButton(button, false, p)); }
    void MouseMove(eng::Vector2 p) { input().Queue(eng::InputEvent::MouseMove(p)); }
    void Finger(int id, eng::InputEvent::Kind kind, eng::Vector2 p) { input().Queue(eng::InputEvent::Finger(id, kind, p)); }
    void Key(const char* name, bool down) { input().Queue(eng::InputEvent::Key(name, down)); }

    eng::World world;
};

}  // namespace test
