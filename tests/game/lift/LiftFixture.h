#pragma once
// A small lifting site built in code: a ground slab on the "Terrain" layer, a
// magnet or a claw hanging over it with its reach volume and anchor, loose
// movable objects and target areas.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ComponentInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "game/tools/Crane.h"
#include "game/tools/CraneHandController.h"
#include "game/tools/Magnet.h"
#include "game/tools/MovableObject.h"
#include "game/tools/MovableObjectRealeseArea.h"
#include "tests/support/ComponentFields.h"

namespace lift {

using namespace eng;

using test::FieldOf;

inline GameObject* Child(GameObject* parent, const char* name, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(local);
    return go;
}

struct LiftSite : testing::Test {
    static constexpr float kStep = 0.02f;  // one frame, one physics step
    static constexpr int kTerrain = 8;

    LiftSite() {
        Log::SetQuiet(true);
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(kTerrain);
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
    }

    /// A tool hanging at `at`: its model is a slab 0.2 high right under it,
    /// its reach a 1.2 m box under the model, its anchor 0.6 m down.
    template <class Tool>
    Tool* MakeTool(Vector3 at) {
        GameObject* go = GameObject::Create(std::is_same_v<Tool, Magnet> ? "Magnet" : "Crane");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        // A kinematic body makes the reach volume part of the tool, so the tool hears its reports.
        go->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* model = Child(go, "Model", {0, -0.1f, 0});
        model->transform()->SetLocalScale({1, 0.2f, 1});
        model->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        auto* renderer = model->AddComponent<MeshRenderer>();
        GameObject* reach = Child(go, "Reach", {0, -0.8f, 0});
        auto* box = reach->AddComponent<BoxCollider>();
        box->size = {1.2f, 1.2f, 1.2f};
        box->isTrigger = true;
        Child(go, "MovableObjectAnchor", {0, -0.6f, 0});
        Tool* tool = go->AddComponent<Tool>();
        const char* type = std::is_same_v<Tool, Magnet> ? "Magnet" : "Crane";
        FieldOf<Ref<MeshRenderer>>(tool, type, "currentModelRenderer") = renderer;
        FieldOf<Vector3>(tool, type, "offset") = {0, -0.3f, 0};
        if constexpr (std::is_same_v<Tool, Magnet>) {
            GameObject* face = Child(go, "Face", {0, -0.25f, 0});
            auto* solid = face->AddComponent<BoxCollider>();
            solid->size = {1, 0.1f, 1};
            FieldOf<Ref<Collider>>(tool, type, "craneCollider") = solid;
            FieldOf<Ref<GameObject>>(tool, type, "magnetParticleEffect") = Child(go, "Field");
        } else {
            GameObject* jaws = Child(go, "Jaws");
            auto* hands = jaws->AddComponent<CraneHandController>();
            auto& parts = FieldOf<std::vector<Ref<GameObject>>>(hands, "CraneHandController", "craneHandParts");
            parts = {Child(jaws, "JawRight", {0.3f, -0.2f, 0}), Child(jaws, "JawLeft", {-0.3f, -0.2f, 0})};
        }
        go->SetActive(true);
        Frame();
        return tool;
    }

    /// A 0.5 m crate with its outline, floating (no gravity) unless `falls`.
    MovableObject* MakeObject(const char* name, Vector3 at, bool falls = false) {
        GameObject* go = GameObject::Create(name);
        go->SetTag("MovableObject");
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = falls;
        go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        go->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        go->AddComponent<MeshRenderer>();
        auto* outline = go->AddComponent<Outline>();
        auto* object = go->AddComponent<MovableObject>();
        FieldOf<Ref<Outline>>(object, "MovableObject", "outline") = outline;
        return object;
    }

    /// A target area on the ground: a 1.2 m trigger box, an outlined pad, and
    /// its target pose (first child) 0.25 up, turned a quarter.
    MovableObjectRealeseArea* MakeArea(const char* name, Vector3 at, bool accepting = true) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->SetTag(accepting ? "MovableObjectReleaseArea" : "Untagged");
        go->transform()->SetPosition(at);
        GameObject* target = Child(go, "Target", {0, 0.25f, 0});
        target->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        GameObject* pad = Child(go, "Pad", {0, 0.02f, 0});
        pad->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
        pad->AddComponent<MeshRenderer>();
        pad->AddComponent<Outline>();
        auto* box = go->AddComponent<BoxCollider>();
        box->center = {0, 0.6f, 0};
        box->size = {1.2f, 1.2f, 1.2f};
        box->isTrigger = true;
        auto* area = go->AddComponent<MovableObjectRealeseArea>();
        go->SetActive(true);
        return area;
    }

    void Frame(float dt = kStep) { world.Tick(dt); }
    void Seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += kStep) Frame();
    }
    template <class Tool>
    void Switch(Tool* tool, bool on) {
        tool->StartSequence(tool->SetActionCoroutine(on, {}));
    }

    World world;
};

}  // namespace lift
