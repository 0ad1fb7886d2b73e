#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentInfo.h"

namespace concrete_test {

/// A designer-set field of a component, by its registered name.
template <class T>
T& FieldOf(eng::Component* c, const char* type, const char* name) {
    const eng::ComponentInfo* info = eng::ComponentInfo::Find(type);
    const eng::Field* f = info ? info->FindField(name) : nullptr;
    if (!f) throw std::runtime_error(std::string("no field ") + type + "." + name);
    return *static_cast<T*>(f->address(c));
}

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
