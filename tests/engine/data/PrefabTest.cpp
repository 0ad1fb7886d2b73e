/*
 * Writes small prefab files and scenes that use them, loads them and inspects the resulting
 * objects. Covered are overrides on an instance, prefabs inside prefabs, grid and scatter copies,
 * and copying a loaded instance at run time. Much of it concerns references: a path written in a
 * prefab is looked up from that prefab's own root, whereas a path in a scene starts at a root
 * object. Several tests therefore compare object pointers and not just names.
 */
#include <gtest/gtest.h>

#include <set>

#include "DataFixture.h"

using namespace eng;
using datatest::Probe;

namespace {

// The references run both ways: the root's target is its child Lid, and the "." in Lid's partner
// means the crate's root. A reference resolved against the wrong root or the wrong instance shows
// up in one of them.
const char* kCrate = R"({
  "name": "Crate",
  "tag": "MovableObject",
  "components": [{"type": "Probe", "fields": {"count": 1, "target": "Lid", "label": "crate"}}],
  "children": [
    {"name": "Lid", "position": [0, 1, 0], "components": [{"type": "Probe", "fields": {"partner": "."}}]},
    {"name": "Body"}
  ]
})";

// A prefab holding another prefab, and changing it.
const char* kPallet = R"({
  "name": "Pallet",
  "components": [{"type": "Probe", "fields": {"target": "Crate/Lid"}}],
  "children": [
    {"prefab": "prefabs/Crate.json", "position": [0, 0.5, 0],
     "overrides": [{"path": "Lid", "name": "Top", "fields": {"Probe": {"count": 5}}}]}
  ]
})";

}  // namespace

using PrefabTest = TempContent;

TEST_F(PrefabTest, InstancesTakeOverridesAndAddedParts) {
    Write("prefabs/Crate.json", kCrate);
    // The first instance changes its root, two existing children and its list of children. The
    // second is left plain to show that the prefab itself is not altered, and Watcher refers into
    // the first from outside.
    auto errors = LoadSceneText(R"({"objects": [
      {"prefab": "prefabs/Crate.json", "name": "Crate A", "position": [2, 0, 0],
       "fields": {"Probe": {"count": 3, "enabled": false}},
       "overrides": [
         {"path": "Lid", "active": false, "scale": [2, 2, 2]},
         {"path": "Body", "components": [{"type": "Tracker", "fields": {"label": "added"}}],
          "children": [{"name": "Sticker"}]}
       ],
       "children": [{"name": "Label"}]},
      {"prefab": "prefabs/Crate.json"},
      {"name": "Watcher", "components": [{"type": "Watcher", "fields": {"partner": "Crate A/Lid"}}]}
    ]})");
    // The message after << is evaluated only if the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    GameObject* a = GameObject::Find("Crate A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "MovableObject");
    EXPECT_EQ(a->transform()->position(), Vector3(2, 0, 0));
    Probe* root = a->GetComponent<Probe>();
    EXPECT_EQ(root->count, 3);
    EXPECT_EQ(root->label, "crate") << "fields not overridden keep the prefab's value";
    EXPECT_FALSE(root->enabled());
    GameObject* lid = a->transform()->Find("Lid")->gameObject();
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_EQ(lid->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(lid->transform()->localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(root->target.get(), lid) << "prefab paths start at the instance's root";
    // The "." written in Lid leads to the root of this instance, not to Lid itself.
    EXPECT_EQ(lid->GetComponent<Probe>()->partner.get(), root);
    EXPECT_NE(a->transform()->Find("Body/Sticker"), nullptr);
    EXPECT_NE(a->transform()->Find("Body")->gameObject()->GetComponent<datatest::Tracker>(), nullptr);
    EXPECT_NE(a->transform()->Find("Label"), nullptr);
    // The second instance is untouched by the first one's changes.
    GameObject* b = GameObject::Find("Crate");
    ASSERT_NE(b, nullptr);
    // The count of 3 was set on the first instance. This one still has the 1 from the file.
    EXPECT_EQ(b->GetComponent<Probe>()->count, 1);
    EXPECT_TRUE(b->transform()->Find("Lid")->gameObject()->activeSelf());
    EXPECT_EQ(b->GetComponent<Probe>()->target.get(), b->transform()->Find("Lid")->gameObject());
    // Scene paths reach into instances.
    EXPECT_EQ(GameObject::Find("Watcher")->GetComponent<datatest::Watcher>()->partner.get(), lid->GetComponent<Probe>());
}

TEST_F(PrefabTest, NestedPrefabsResolveEachLevelAgainstItsOwnRoot) {
    Write("prefabs/Crate.json", kCrate);
    Write("prefabs/Pallet.json", kPallet);
    // The root of this prefab is itself an instance of the pallet, so its name, scale and fields
    // override those of the pallet's root. Together with the scene that makes four layers: crate,
    // pallet, big pallet, scene.
    Write("prefabs/BigPallet.json", R"({"prefab": "prefabs/Pallet.json", "name": "BigPallet", "scale": [2, 2, 2],
      "fields": {"Probe": {"label": "big"}}})");
    // The scene addresses the lid as Top, the name given by the pallet. That works only if the
    // inner prefab's overrides are applied before the outer path is looked up.
    auto errors = LoadSceneText(R"({"objects": [
      {"prefab": "prefabs/BigPallet.json", "overrides": [{"path": "Crate/Top", "fields": {"Probe": {"loud": true}}}]}
    ]})");
    // The pallet renamed the crate's lid and still points at the old name: its own mistake, reported against its file.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "prefabs/Pallet.json: Pallet: Probe.target: no object at path 'Crate/Lid' (paths in prefabs/Pallet.json start at its root)");
    GameObject* big = GameObject::Find("BigPallet");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(big->GetComponent<Probe>()->label, "big");
    Transform* top = big->transform()->Find("Crate/Top");
    ASSERT_NE(top, nullptr) << "the pallet's rename of the crate's lid holds";
    Probe* topProbe = top->gameObject()->GetComponent<Probe>();
    // Two layers changed the same component: the count of 5 comes from the pallet and loud from
    // the scene. Neither undoes the other.
    EXPECT_EQ(topProbe->count, 5);
    EXPECT_TRUE(topProbe->loud);
    // A reference that cannot be resolved is left null, and the object is still created.
    EXPECT_EQ(big->GetComponent<Probe>()->target.get(), nullptr);
    // The lid's "." still means the crate's root, although the crate is now a child of the big
    // pallet.
    EXPECT_EQ(topProbe->partner.get(), big->transform()->Find("Crate")->gameObject()->GetComponent<Probe>());
    // The crate's own reference to Lid holds in spite of the rename, unlike the pallet's path to
    // the old name.
    EXPECT_EQ(big->transform()->Find("Crate")->gameObject()->GetComponent<Probe>()->target.get(), top->gameObject());
}

TEST_F(PrefabTest, GridAndScatterPlaceManyCopies) {
    Write("prefabs/Lump.json", R"({"name": "Lump", "layer": "Lump", "components": [{"type": "Probe"}]})");
    const char* scene = R"({"objects": [
      {"name": "Pit", "children": [
        {"prefab": "prefabs/Lump.json", "position": [10, 0, 0], "grid": {"count": [4, 2, 3], "spacing": [0.5, 1, 2]}},
        {"prefab": "prefabs/Lump.json", "name": "Loose", "position": [0, 5, 0],
         "scatter": {"count": 200, "size": [4, 2, 6], "seed": 7, "randomYaw": true}}
      ]}
    ]})";
    auto errors = LoadSceneText(scene);
    EXPECT_TRUE(errors.empty()) << errors.front();
    Transform* pit = GameObject::Find("Pit")->transform();
    // The grid gives 4 * 2 * 3 = 24 copies and the scatter 200, all of them direct children of
    // Pit. The grid is listed first, so its copies take the indices 0 to 23.
    ASSERT_EQ(pit->childCount(), 24 + 200);
    std::set<std::string> names;
    std::set<std::tuple<float, float, float>> gridSpots;
    for (int i = 0; i < 24; ++i) {
        Transform* t = pit->GetChild(i);
        names.insert(t->gameObject()->name());
        Vector3 p = t->localPosition();
        // Exact comparison of floats works here because the position and the spacings of 0.5, 1
        // and 2 have exact binary values. Two copies on one spot would collapse into a single
        // entry and make the set smaller than 24.
        gridSpots.insert({p.x, p.y, p.z});
        EXPECT_EQ(t->gameObject()->layer(), 10);
    }
    EXPECT_EQ(names.size(), 24u) << "copies are told apart by name";
    // The first copy keeps the plain name and later ones get a number, so the last of 24 is "Lump
    // (23)".
    EXPECT_TRUE(names.count("Lump") && names.count("Lump (23)"));
    EXPECT_EQ(gridSpots.size(), 24u);
    // Opposite corners of the grid. The far one is three steps of 0.5 along x, one of 1 along y
    // and two of 2 along z from (10, 0, 0), which gives (11.5, 1, 4).
    EXPECT_TRUE(gridSpots.count({10, 0, 0}) && gridSpots.count({11.5f, 1, 4}));
    std::vector<Vector3> scattered;
    for (int i = 24; i < pit->childCount(); ++i) {
        Vector3 p = pit->GetChild(i)->localPosition();
        // The scatter box is centred on the entry's position, so each axis allows half its size: 2
        // of 4 on x, 1 of 2 around y = 5, and 3 of 6 on z.
        EXPECT_LE(std::abs(p.x), 2.0f);
        EXPECT_LE(std::abs(p.y - 5), 1.0f);
        EXPECT_LE(std::abs(p.z), 3.0f);
        scattered.push_back(p);
    }
    // The same seed places the same copies on every load.
    SceneManager::LoadScene(0);
    world->Tick(1.0f / 60);
    // Pit is looked up anew because the load builds new objects. The positions to compare with
    // were stored by value, so they outlast the first scene.
    Transform* again = GameObject::Find("Pit")->transform();
    for (int i = 24; i < again->childCount(); ++i) EXPECT_EQ(again->GetChild(i)->localPosition(), scattered[static_cast<size_t>(i - 24)]);
}

TEST_F(PrefabTest, InstantiateOfALoadedInstanceRemapsItsReferences) {
    Write("prefabs/Crate.json", kCrate);
    LoadSceneText(R"({"objects": [{"prefab": "prefabs/Crate.json"}]})");
    GameObject* original = GameObject::Find("Crate");
    // Copies a live object and not a prefab file, so its references are already pointers instead
    // of paths.
    GameObject* copy = Instantiate(original, Vector3(0, 3, 0), Quaternion::identity());
    Probe* p = copy->GetComponent<Probe>();
    // The copy's references must lead to its own parts. Copying the pointers unchanged would leave
    // them aimed at the original's Lid and root.
    EXPECT_EQ(p->target.get(), copy->transform()->Find("Lid")->gameObject());
    EXPECT_EQ(copy->transform()->Find("Lid")->gameObject()->GetComponent<Probe>()->partner.get(), p);
    EXPECT_EQ(p->label, "crate");
}
