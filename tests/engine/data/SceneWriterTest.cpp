/*
 * Tests how live objects are turned into scene JSON. The first test pins the exact text for a
 * small tree; the second loads a fixture scene, saves it, loads the saved file and expects the
 * same text again.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/data/SceneWriter.h"

using namespace eng;
using datatest::Probe;

using SceneWriterTest = TempContent;

TEST_F(SceneWriterTest, WritesOnlyWhatDiffersFromDefaultsInAFixedOrder) {
    GameObject* root = GameObject::Create("Rig");
    // The writer puts the layer's name in the file, so 11 appears as "Vehicle".
    root->SetLayer(11);
    root->transform()->SetLocalPosition(Vector3(1, 0, 0));
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->SetParent(root->transform(), false);
    arm->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    // An inactive object is still written and can still be the target of a reference.
    arm->SetActive(false);
    auto* p = root->AddComponent<Probe>();
    p->count = 9;
    p->mode = datatest::Mode::Idle;
    p->target = arm;
    p->SetEnabled(false);
    // Nothing on this component is changed, so only its type is written, with no fields block.
    root->AddComponent<datatest::Watcher>();
    EXPECT_EQ(SceneWriter::Write({root}, "Test"), R"({
  "name": "Test",
  "objects": [
    {
      "name": "Rig",
      "layer": "Vehicle",
      "position": [1.0, 0.0, 0.0],
      "components": [
        {
          "type": "Probe",
          "enabled": false,
          "fields": {
            "count": 9,
            "mode": "Idle",
            "target": "Rig/Arm"
          }
        },
        {
          "type": "Watcher"
        }
      ],
      "children": [
        {
          "name": "Arm",
          "active": false,
          "rotation": [0.0, 90.0, 0.0]
        }
      ]
    }
  ]
}
)");
}

TEST_F(SceneWriterTest, WrittenScenesLoadBackTheSame) {
    // Reads the scene from the source tree's fixtures. The root is set back to the temporary
    // folder before Save, so the test never writes among the fixtures.
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/tests/engine/data/fixtures");
    SceneManager::SetBuildList({"scenes/Second.json"});
    SceneManager::LoadScene(0);
    world->Tick(1.0f / 60);
    // Taken now because the second LoadScene replaces these objects.
    std::string first = SceneWriter::Write(SceneManager::activeScene()->GetRootGameObjects(), "Second");

    Content::SetRoot(root.string());
    std::string error;
    ASSERT_TRUE(SceneWriter::Save(*SceneManager::activeScene(), "scenes/Again.json", error)) << error;
    SceneManager::SetBuildList({"scenes/Again.json"});
    LogCapture log;
    SceneManager::LoadScene(0);
    world->Tick(1.0f / 60);
    EXPECT_FALSE(log.Contains("Again.json:")) << "the written file loads clean";
    // Both texts are written under the name "Second", so the different file name cannot cause a
    // difference.
    EXPECT_EQ(SceneWriter::Write(SceneManager::activeScene()->GetRootGameObjects(), "Second"), first) << "load and write are each other's inverse";
    Probe* p = GameObject::Find("Rig")->GetComponent<Probe>();
    EXPECT_EQ(p->modes.size(), 2u);
    EXPECT_EQ(p->target.get(), GameObject::Find("Rig")->transform()->Find("Arm/Tip")->gameObject());
    // Save returns false for a path that leaves the content folder.
    EXPECT_FALSE(SceneWriter::Save(*SceneManager::activeScene(), "../outside.json", error));
}
