#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/SceneManager.h"
#include "engine/data/ComponentInfo.h"
#include "engine/data/FieldType.h"
#include "engine/services/Services.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/services/TempFolder.h"
#include "tests/game/flow/FakeAnalytics.h"

namespace test {

/// A world with preferences in a fresh folder, analytics in memory and a
/// build of seven scenes: a boot scene and six level scenes.
class GameFixture : public testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetQuiet(true);
        eng::Content::SetRoot(EXCAVATOR_SOURCE_DIR "/tests/game/flow/fixtures");
        eng::DataProblems problems;
        ASSERT_TRUE(eng::SceneManager::LoadBuildSettings(problems));
        ASSERT_EQ(eng::SceneManager::sceneCountInBuildSettings(), 7);
        eng::Storage::SetDataDir(folder.path());
        eng::PlayerPrefs::DeleteAll();
        eng::Services::Reset();
        eng::Services::SetAnalytics(std::make_unique<FakeAnalytics>(&analytics));
    }
    void TearDown() override {
        eng::Services::Reset();
        eng::PlayerPrefs::DeleteAll();
        eng::Storage::Reset();
        eng::Content::SetRoot("content");
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    /// Steps frames until `done` holds; scene files are read on a worker thread,
    /// so each frame also gives it a millisecond of real time.
    bool FramesUntil(const std::function<bool()>& done, float dt = 0.1f, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Tick(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static eng::GameObject* Child(eng::GameObject* parent, const char* name) {
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static eng::Text* Caption(eng::GameObject* parent, const char* name) { return Child(parent, name)->AddComponent<eng::Text>(); }

    TempFolder folder;
    eng::World world;
    eng::LogCapture log;
    FakeAnalytics::Shared analytics;
};

/// A designer-set field of a component, reached the way a scene file sets it.
template <class M>
M& DesignerField(eng::Component* c, const char* name) {
    const eng::ComponentInfo* info = eng::ComponentInfo::Of(c);
    if (!info) throw std::logic_error(std::string("unregistered component ") + c->typeName());
    const eng::Field* f = info->FindField(name);
    if (!f || f->type != &eng::FieldTypeOf<M>()) throw std::logic_error(std::string("no field ") + name + " of that type");
    return *static_cast<M*>(f->In(c));
}

/// Six captions, one per tool slot.
inline std::vector<std::string> SixTexts(const char* prefix) {
    std::vector<std::string> out;
    for (int i = 0; i < 6; ++i) out.push_back(std::string(prefix) + std::to_string(i));
    return out;
}

}  // namespace test
