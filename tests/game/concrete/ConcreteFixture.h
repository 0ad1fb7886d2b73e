#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentInfo.h"
#include "tests/support/ComponentFields.h"

namespace concrete_test {

using test::FieldOf;

inline eng::GameObject* Child(eng::GameObject* parent, const std::string& name, eng::Vector3 local = {}) {
    eng::GameObject* go = eng::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform());
    go->transform()->SetLocalPosition(local);
    return go;
}

struct WorldTest : testing::Test {
    WorldTest() { eng::Log::SetQuiet(true); }
    ~WorldTest() override { eng::Layers::ResetDefaults(); }
    /// Frames of `dt` seconds; each runs one physics step at the default 0.02 s.
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    eng::World world;
};

}  // namespace concrete_test
