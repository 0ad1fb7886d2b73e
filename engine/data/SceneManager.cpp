/*
 * Finds the file for a load request, by build index or by name, reads it and queues the operation
 * with the world's SceneLoadSystem, which switches scenes at the start of a frame. Requests pass
 * through Start or LoadSceneFile into Read, and one that cannot begin comes back already marked as
 * failed. The build list is shared by the whole process behind a mutex and is replaced as a whole.
 */
#include "engine/data/SceneManager.h"

#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/JsonText.h"
#include "engine/data/SceneExpander.h"
#include "engine/data/SceneLoadSystem.h"

namespace eng {
namespace {

// `mutex` must be held for any use of `scenes`; the functions below hand out copies, not
// references.
struct BuildList {
    std::mutex mutex;
    std::vector<std::string> scenes;
};

BuildList& theBuildList() {
    static BuildList b;
    return b;
}

}  // namespace

// Gives the operation back so that callers get one to ask in every case. A failed one is not
// queued.
std::shared_ptr<AsyncOperation> SceneManager::Failed(std::shared_ptr<AsyncOperation> op, const std::string& why) {
    Log::Error(why);
    op->MarkFailed();
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::Start(int buildIndex, bool async) {
    std::string file = SceneManager::SceneFile(buildIndex);
    auto op = std::make_shared<AsyncOperation>(buildIndex, file);
    // Empty for an index out of range, and also for an entry LoadBuildSettings left blank.
    if (file.empty())
        return Failed(op, "Scene with build index " + std::to_string(buildIndex) +
                              " cannot be loaded: the build list has " +
                              std::to_string(SceneManager::sceneCountInBuildSettings()) + " scenes");
    return Read(op, async);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneFile(const std::string& file, bool background) {
    auto op = std::make_shared<AsyncOperation>(-1, file);
    if (file.empty()) return Failed(op, "Scene file cannot be loaded: the file name is empty");
    // Works on a copy, because Start takes the list's lock again and a std::mutex cannot be locked
    // twice by one thread.
    std::vector<std::string> list = buildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == file) return Start(static_cast<int>(i), background);
    std::string full, error;
    if (!Content::Resolve(file, full, error)) return Failed(op, "Scene file " + file + " cannot be loaded: " + error);
    // The error_code form reports a file system error as "not a file" instead of throwing.
    if (std::error_code ec; !std::filesystem::is_regular_file(full, ec))
        return Failed(op, "Scene file " + file + " cannot be loaded: no such file in the content folder");
    return Read(op, background);
}

std::shared_ptr<AsyncOperation> SceneManager::Read(std::shared_ptr<AsyncOperation> op, bool async) {
    const std::string file = op->file();
    // Tested before reading: without a world there is no queue to put the result in.
    World* world = World::CurrentOrNull();
    if (!world) return Failed(op, "Scene " + file + " cannot be loaded: no world is running");
    if (async && kHasThreads) {
        // The operation waits for its reader when it goes away, so the reader may point at it.
        AsyncOperation* raw = op.get();
        // Without launch::async the task might be deferred, and the zero-second wait in
        // SceneLoadSystem::Ready would not see it become ready.
        op->parsing_ = std::async(std::launch::async, [file, raw] {
            raw->progress_ = 0.1f;
            auto desc = SceneExpander::ReadScene(file);
            raw->progress_ = 0.9f;
            return desc;
        });
    } else {
        op->desc_ = SceneExpander::ReadScene(file);
        op->progress_ = 0.9f;
        // Ready checks just what arrives through parsing_, so a file read here must be checked
        // here. Scenes with a build index are not rejected and go on to the queue.
        if (SceneLoadSystem::RejectUnreadable(*op)) return op;
    }
    world->GetSystem<SceneLoadSystem>().Enqueue(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex) { return Start(buildIndex, false); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) { return Start(buildIndex, true); }

Scene* SceneManager::activeScene() {
    World* w = World::CurrentOrNull();
    return w ? w->activeScene() : nullptr;
}

int SceneManager::activeSceneBuildIndex() {
    Scene* s = activeScene();
    return s ? s->buildIndex() : -1;
}

int SceneManager::sceneCountInBuildSettings() {
    BuildList& b = theBuildList();
    std::lock_guard lock(b.mutex);
    return static_cast<int>(b.scenes.size());
}

void SceneManager::SetBuildList(std::vector<std::string> sceneFiles) {
    BuildList& b = theBuildList();
    std::lock_guard lock(b.mutex);
    b.scenes = std::move(sceneFiles);
}

std::vector<std::string> SceneManager::buildList() {
    BuildList& b = theBuildList();
    std::lock_guard lock(b.mutex);
    return b.scenes;
}

// Returns a copy made under the lock, so a later SetBuildList cannot pull it away.
std::string SceneManager::SceneFile(int buildIndex) {
    BuildList& b = theBuildList();
    std::lock_guard lock(b.mutex);
    if (buildIndex < 0 || buildIndex >= static_cast<int>(b.scenes.size())) return {};
    return b.scenes[static_cast<size_t>(buildIndex)];
}

// On false the old list stays in place. Wrong entries are reported but still give true.
bool SceneManager::LoadBuildSettings(DataProblems& problems) {
    const std::string file = "build.json";
    std::string text, error;
    if (!Content::ReadFile(file, text, error)) {
        problems.push_back({file, "", "", "", error});
        return false;
    }
    DataValue doc;
    if (!JsonText::Parse(text, file, doc, problems)) return false;
    const DataValue* scenes = doc.type == DataValue::Type::Object ? doc.Find("scenes") : nullptr;
    if (!scenes || scenes->type != DataValue::Type::Array) {
        problems.push_back({file, "", "", "", "expected {\"scenes\": [scene files]}"});
        return false;
    }
    for (auto& [key, _] : doc.members)
        if (key != "scenes") problems.push_back({file, "", "", "", "unknown key '" + key + "'"});
    std::vector<std::string> list;
    for (size_t i = 0; i < scenes->items.size(); ++i) {
        const DataValue& s = scenes->items[i];
        std::string where = "scenes[" + std::to_string(i) + "]";
        if (s.type != DataValue::Type::String) {
            problems.push_back({file, where, "", "", std::string("expected a scene file name, not a ") + s.TypeName()});
            // An empty name holds the place: in ["a.json", 5, "c.json"], the last is still index
            // 2.
            list.emplace_back();
            continue;
        }
        // `err` decides what is kept: a name that Resolve refuses becomes empty, while one whose
        // file is merely missing stays.
        std::string full, err;
        if (!Content::Resolve(s.text, full, err))
            problems.push_back({file, where, "", "", err});
        else if (std::error_code ec; !std::filesystem::is_regular_file(full, ec))
            problems.push_back({file, where, "", "", "scene file '" + s.text + "' does not exist"});
        // Kept even when wrong, so that the indices stay as written.
        list.push_back(err.empty() ? s.text : std::string());
    }
    if (list.empty()) problems.push_back({file, "", "", "", "the build list is empty; index 0 must be the boot scene"});
    SetBuildList(std::move(list));
    return true;
}

}  // namespace eng
