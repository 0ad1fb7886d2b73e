// The yard played through real input: content/demo/yard.txt, started before the
// yard loads (its first line waits for the scene), run from a fresh data folder
// with the on-screen sticks, the lever and the chest prompt's button only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/DataProblem.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainData.h"
#include "engine/storage/Storage.h"
#include "game/sites/Container.h"
#include "game/sites/ChestManager.h"
#include "game/sites/FillArea.h"
#include "game/terrain/DeformableTerrain.h"
#include "game/tools/CollactableRock.h"
#include "game/ui/FillBar.h"

using namespace eng;

namespace {

// Runs a scripted demo of the yard to its end in one world and judges the result from game state.
// The script player is armed first and the scene load requested after it; a frame loop then steps
// both while sampling for buried lumps and noting the near hole's ground height before anything
// lands there. Once the script has finished, the fill areas, the truck's container, the sound
// count and the chest manager are compared with each other and with those earlier samples.
constexpr float kDt = 1.0f / 60.0f;

/// Lumps whose centre is more than a few centimetres under the ground: lost to
/// the player (a height field holds nothing below it).
int LumpsUnderTheGround() {
    // Without a terrain the answer is 0, which lets the frame loop call this before the yard has
    // loaded.
    Terrain* terrain = DeformableTerrain::Find();
    if (!terrain) return 0;
    int under = 0;
    for (auto* lump : FindObjectsOfType<CollactableRock>(false)) {
        // Rocks still set in the bucket's clay go into the ground with the bucket.
        if (lump->rb && !lump->rb->useGravity) continue;
        Vector3 p = lump->transform()->position();
        // SampleHeight is relative to the terrain object, so its y is added to compare in world
        // space. With the ground at 1.00 the limit is 0.85: a lump at 0.80 counts, one at 0.90
        // does not.
        if (p.y < terrain->SampleHeight(p) + terrain->GetPosition().y - 0.15f) ++under;
    }
    return under;
}

// Reads the normalized height, not metres, at the heightmap sample nearest the hole. Samples sit
// on both edges, hence resolution - 1, and adding 0.5 before the cast rounds to nearest. With 129
// samples over a size of 64, local x 16 gives 32.5 and so column 32. The hole must lie on the
// terrain, as nothing is clamped here.
float GroundUnder(GameObject* hole) {
    auto data = DeformableTerrain::DataOf(DeformableTerrain::Find());
    Vector3 local = hole->transform()->position() - DeformableTerrain::Find()->transform()->position();
    int cx = static_cast<int>(local.x / data->size().x * (data->heightmapResolution() - 1) + 0.5f);
    int cz = static_cast<int>(local.z / data->size().z * (data->heightmapResolution() - 1) + 0.5f);
    return data->GetNormalizedHeight(cx, cz);
}

TEST(YardPlayTest, TheDemoScriptFillsBothHolesLoadsTheTruckAndTakesTheChest) {
    Log::SetQuiet(true);
    std::string dataDir = (std::filesystem::temp_directory_path() / "yard-play-test").string();
    // A failed ASSERT returns before the cleanup at the end, so a previous run may have left saves
    // here that would change the start state.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Storage::SetDataDir(dataDir);
    Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
    World world;
    DataProblems problems;
    ASSERT_TRUE(ProjectSettings::Load(problems));
    ASSERT_TRUE(SceneManager::LoadBuildSettings(problems));

    std::ifstream file(std::string(EXCAVATOR_SOURCE_DIR) + "/content/demo/yard.txt");
    std::stringstream text;
    text << file.rdbuf();
    InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(InputScript::Parse(text.str(), "yard.txt", script, errors)) << errors.front();
    auto& player = world.GetSystem<InputScriptPlayer>();
    player.Play(std::move(script));

    SceneManager::LoadSceneFile("scenes/Yard.json");
    // The mixer is reached statically and may hold earlier counts, so only the difference from
    // this value is compared later.
    const int thuds = Audio::mixer().startedCount("audio/clay_thud.wav");
    float nearBefore = -1;
    int mostUnder = 0;
    // The cap is 24000 frames, 400 simulated seconds. Reaching it ends the loop without an error,
    // so finished() is asserted afterwards.
    for (int i = 0; i < 60 * 400 && !player.finished(); ++i) {
        world.Tick(kDt);
        // Sampled every half second, keeping the worst value, so a lump that was buried and came
        // up again still counts.
        if (i % 30 == 0) mostUnder = std::max(mostUnder, LumpsUnderTheGround());
        // The -1 marks "not measured yet". The height is taken on the first frame the hole exists,
        // before the script can tip anything in.
        if (nearBefore < 0 && GameObject::Find("Holes/Hole1")) nearBefore = GroundUnder(GameObject::Find("Holes/Hole1"));
    }
    ASSERT_TRUE(player.finished());
    EXPECT_EQ(mostUnder, 0) << "lumps pushed under the ground by the digging bucket";
    EXPECT_FALSE(player.failed()) << player.failure();

    GameObject* nearHole = GameObject::Find("Holes/Hole1");
    GameObject* farHole = GameObject::Find("Holes/Hole0");
    ASSERT_NE(nearHole, nullptr);
    ASSERT_NE(farHole, nullptr);
    for (GameObject* hole : {nearHole, farHole}) {
        FillArea* fill = hole->GetComponent<FillArea>();
        EXPECT_TRUE(fill->IsComplate()) << hole->name() << ": " << fill->CurrentRock() << " lumps tipped in";
        EXPECT_TRUE(fill->Bar()->filled()) << hole->name();
    }
    EXPECT_GT(GroundUnder(nearHole), nearBefore + 0.002f) << "the filled hole's floor rose";

    Container* truck = FindObjectOfType<Container>(false);
    ASSERT_NE(truck, nullptr);
    EXPECT_GT(truck->CurrentRock(), 0) << "the truck's container counted the lumps tipped into it";
    // Ties the sound to the counters: 10 lumps in the truck and 20 in each hole would need exactly
    // 50 new thuds.
    EXPECT_EQ(Audio::mixer().startedCount("audio/clay_thud.wav") - thuds,
              truck->CurrentRock() + nearHole->GetComponent<FillArea>()->CurrentRock() +
                  farHole->GetComponent<FillArea>()->CurrentRock())
        << "a thud for every lump landing in the truck or a hole";

    ChestManager* chests = ChestManager::Instance();
    ASSERT_NE(chests, nullptr);
    EXPECT_NE(chests->LastCoin(), nullptr) << "the chest offered for the filled holes was taken with the prompt's button";
    EXPECT_EQ(chests->LastChest(), nullptr) << "the opened chest made way for its coin";

    // The content root is global, so it is put back for tests that run later in the same process.
    Content::SetRoot("content");
    std::filesystem::remove_all(dataDir);
}

}  // namespace
