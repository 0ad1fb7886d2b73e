// The pit's stock-taking a second after arming, the counting rule for lumps
// carried out and fallen back, and when the count is sent to the bar.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/sites/CollectArea.h"
#include "game/tools/CollactableRock.h"
#include "game/tools/HandDefault.h"
#include "game/ui/FillBar.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLumpLayer = 10;

struct Lump {
    GameObject* go;
    BoxCollider* col;
    CollactableRock* rock;
};

// A pit with a glow and a label, the real HUD for its bar, a stand-in tool,
// and lumps reported to its trigger volume by hand.
struct Pit {
    World world;
    HandDefault* tool = GameObject::Create("Tool")->AddComponent<HandDefault>();
    GameObject* go = GameObject::Create("ClayPit");
    CollectArea* area = nullptr;
    FillBar* bar = nullptr;
    std::vector<float> sent;
    std::vector<int> sentFrames;

    Pit() {
        Content::SetRoot(std::string(EXCAVATOR_SOURCE_DIR) + "/content");
        Template("prefabs/HUD.json").Instantiate();
        GameObject* glow = GameObject::Create("Glow");
        glow->transform()->SetParent(go->transform());
        glow->AddComponent<ParticleSystem>();
        GameObject* label = GameObject::Create("Label");
        label->transform()->SetParent(go->transform());
        label->AddComponent<Canvas>();
        area = go->AddComponent<CollectArea>();
        area->OnDeformValueChanged.Add([this](float v) {
            sent.push_back(v);
            sentFrames.push_back(Time::frameCount());
        });
        Frames(1);
        auto* ui = Corvane::Games::Managers::UIManager::Instance();
        bar = ui ? ui->fillBar.get() : nullptr;
    }
    Lump MakeLump(bool collectable = true, int layer = kLumpLayer) {
        GameObject* l = GameObject::Create("Lump");
        l->SetLayer(layer);
        auto* col = l->AddComponent<BoxCollider>();
        l->AddComponent<Rigidbody>()->isKinematic = true;
        auto* rock = collectable ? l->AddComponent<CollactableRock>() : nullptr;
        return {l, col, rock};
    }
    std::vector<Lump> Lumps(int n) {
        std::vector<Lump> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(MakeLump());
            area->OnTriggerEnter(out.back().col);
        }
        return out;
    }
    void Arm() {
        area->SetupFillBar(tool);
        area->CalculateArea();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kDt);
    }
    // The scoop's part: a lump that passed out of the bucket.
    static void Scooped(Lump& l) { l.rock->isInArea = false; }
};

TEST(CollectAreaStock, TakenOneSecondAfterArmingFromWhatLiesInside) {
    Pit pit;
    ASSERT_NE(pit.bar, nullptr);
    GameObject* glow = pit.go->transform()->Find("Glow")->gameObject();
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(pit.go->transform()->Find("Label")->gameObject()->activeSelf());

    auto lumps = pit.Lumps(50);
    Lump stone = pit.MakeLump(true, 0);  // wrong layer
    pit.area->OnTriggerEnter(stone.col);
    pit.area->OnTriggerEnter(lumps[0].col);  // no duplicates
    LogCapture log;
    pit.Arm();
    pit.Frames(55);
    EXPECT_FALSE(pit.area->isSetupValue());
    EXPECT_FALSE(lumps[0].rock->isInArea);
    pit.Frames(10);
    ASSERT_TRUE(pit.area->isSetupValue());
    EXPECT_EQ(pit.area->Capacity(), 50);
    EXPECT_TRUE(log.Contains("Capacity 50"));
    EXPECT_TRUE(glow->activeSelf());
    for (const Lump& l : lumps) EXPECT_TRUE(l.rock->isInArea);
    EXPECT_FALSE(stone.rock->isInArea);

    // 45 of 50 out fill the bar; 44 do not.
    for (int i = 0; i < 44; ++i) Pit::Scooped(lumps[i]);
    pit.Frames(10);
    EXPECT_FALSE(pit.bar->filled());
    EXPECT_EQ(pit.sent.back(), 44.0f);
    Pit::Scooped(lumps[44]);
    pit.Frames(10);
    EXPECT_TRUE(pit.bar->filled());
}

TEST(CollectAreaStock, AnEmptyPitScalesTheBarToZeroAndTheBarIgnoresIt) {
    Pit pit;
    ASSERT_NE(pit.bar, nullptr);
    pit.Arm();
    pit.Frames(70);
    EXPECT_TRUE(pit.area->isSetupValue());
    EXPECT_EQ(pit.area->Capacity(), 0);
    pit.Frames(20);
    EXPECT_FALSE(pit.sent.empty());
    EXPECT_FALSE(pit.bar->filled());
}

TEST(CollectAreaCount, OnlyStockCountsAndOnlyTheScoopTakesALumpOut) {
    Pit pit;
    auto lumps = pit.Lumps(4);
    pit.Arm();
    pit.Frames(70);
    Lump late = pit.MakeLump();
    pit.area->OnTriggerEnter(late.col);
    EXPECT_FALSE(late.rock->isInArea) << "a lump outside at stock-taking never counts";
    EXPECT_EQ(pit.area->CollactedObjects().size(), 4u);

    // Rolled out of the pit without the scoop: still in the area.
    pit.area->OnTriggerExit(lumps[0].col);
    EXPECT_TRUE(lumps[0].rock->isInArea);
    EXPECT_EQ(pit.area->CollactedObjects().size(), 3u);

    // Carried out by the scoop, then fallen back in: counted as in the area again.
    Pit::Scooped(lumps[1]);
    pit.area->OnTriggerExit(lumps[1].col);
    pit.Frames(5);
    EXPECT_EQ(pit.sent.back(), 1.0f);
    pit.area->OnTriggerEnter(lumps[1].col);
    EXPECT_TRUE(lumps[1].rock->isInArea);
    pit.Frames(5);
    EXPECT_EQ(pit.sent.back(), 0.0f);

    // Scooped while still inside the volume: taken, and a stray enter report does not undo it.
    Pit::Scooped(lumps[2]);
    pit.area->OnTriggerEnter(lumps[2].col);
    EXPECT_FALSE(lumps[2].rock->isInArea);
    pit.Frames(5);
    EXPECT_EQ(pit.sent.back(), 1.0f);
}

TEST(CollectAreaCount, SentEveryFifthFrameWhileTheToolIsNotCarrying) {
    Pit pit;
    pit.Lumps(3);
    pit.Arm();
    pit.Frames(70);
    pit.sent.clear();
    pit.sentFrames.clear();
    pit.Frames(20);
    ASSERT_EQ(pit.sent.size(), 4u) << "also when nothing changed";
    for (int f : pit.sentFrames) EXPECT_EQ(f % 5, 0);

    pit.tool->handIsActive = true;
    pit.Frames(20);
    EXPECT_EQ(pit.sent.size(), 4u);
    pit.tool->handIsActive = false;
    pit.area->RealeseFillBar();
    pit.Frames(20);
    EXPECT_GT(pit.sent.size(), 4u) << "it keeps counting for the listeners it still has";
    EXPECT_TRUE(pit.area->isSetupValue());
}

TEST(CollectAreaState, IsActiveDrivesTheGlow) {
    Pit pit;
    GameObject* glow = pit.go->transform()->Find("Glow")->gameObject();
    pit.area->SetIsActive(true);
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(pit.area->IsActive());
    pit.area->SetIsActive(false);
    EXPECT_FALSE(glow->activeSelf());
}

}  // namespace
