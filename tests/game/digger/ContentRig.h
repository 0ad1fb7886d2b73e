#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "game/digger/Digger.h"
#include "game/digger/JoystickHandle.h"
#include "game/digger/LeverHandle.h"
#include "game/digger/SimpleDiggerInput.h"

namespace test {

/// The digger and its handles from the real prefabs, the handles under a main
/// camera behind the rig, wired as a level scene wires them. Needs the
/// content root set to the real content and a current world.
struct ContentRig {
    ContentRig() {
        eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0, 4, -6});
        camGo->AddComponent<eng::Camera>();
        root = eng::Template("prefabs/digger.json").Instantiate();
        handles = eng::Template("prefabs/handles.json").Instantiate(camGo->transform());
        if (!root || !handles) {
            ADD_FAILURE() << "the digger or handles prefab did not load";
            return;
        }
        digger = root->GetComponent<Digger>();
        input = root->GetComponent<SimpleDiggerInput>();
        root->SetActive(false);
        input->leverHandle = handles->GetComponentInChildren<LeverHandle>();
        input->joystickHandle = handles->GetComponentInChildren<JoystickHandle>();
        root->SetActive(true);
    }

    eng::GameObject* root = nullptr;
    eng::GameObject* handles = nullptr;
    Digger* digger = nullptr;
    SimpleDiggerInput* input = nullptr;
};

}  // namespace test
