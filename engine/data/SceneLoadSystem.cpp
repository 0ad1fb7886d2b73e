#include "engine/data/SceneLoadSystem.h"

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AsyncOperation.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/SceneDesc.h"

namespace eng {

AsyncOperation::AsyncOperation(int buildIndex, std::string file) : buildIndex_(buildIndex), file_(std::move(file)) {}

AsyncOperation::~AsyncOperation() {
    // A reader still running finishes before the operation goes away.
    if (parsing_.valid()) parsing_.wait();
}

void SceneLoadSystem::Enqueue(std::shared_ptr<AsyncOperation> op) { queue_.push_back(std::move(op)); }

bool SceneLoadSystem::Ready(AsyncOperation& op) {
    if (op.parsing_.valid()) {
        // Headless runs step a fixed frame time as fast as they can; letting the
        // reader race them would make the frame a scene arrives on depend on
        // the machine. There the frame after the request waits for the reader.
        if (Application::isHeadless()) op.parsing_.wait();
        if (op.parsing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        op.desc_ = op.parsing_.get();
        op.progress_ = 0.9f;
        // Told at once, not when activation is allowed: the caller may be waiting for it.
        if (RejectUnreadable(op)) return true;
    }
    return op.allowSceneActivation;
}

void SceneLoadSystem::BeginFrame() {
    while (!queue_.empty() && Ready(*queue_.front())) {
        std::shared_ptr<AsyncOperation> op = queue_.front();
        queue_.pop_front();
        Activate(*op);
    }
}

bool SceneLoadSystem::RejectUnreadable(AsyncOperation& op) {
    if (!op.desc_ || op.desc_->readable || op.buildIndex_ >= 0) return false;
    // A file asked for by name that turns out unusable leaves the player where they are.
    for (auto& p : op.desc_->problems) Log::Error(p.ToString());
    Scene* current = World::Current().activeScene();
    Log::Error("Scene file " + op.file_ + " could not be loaded; staying in scene '" +
               (current ? current->name() : std::string()) + "'");
    op.desc_.reset();
    op.MarkFailed();
    return true;
}

void SceneLoadSystem::Activate(AsyncOperation& op) {
    if (op.isDone()) return;  // rejected once read
    World& world = World::Current();
    SceneDesc& desc = *op.desc_;
    Scene* scene = world.CreateScene(desc.name, op.buildIndex_);
    scene->SetPath(desc.file);
    for (Scene* old : world.loadedScenes())
        if (old != scene && old != world.persistentScene()) world.UnloadScene(old);
    world.SetActiveScene(scene);
    SceneBuilder builder(scene, nullptr, desc.problems);
    builder.Build(desc.roots);
    builder.Activate();
    for (auto& p : desc.problems) Log::Error(p.ToString());
    const std::string origin =
        op.buildIndex_ >= 0 ? "build index " + std::to_string(op.buildIndex_) : op.file_ + ", not in the build list";
    Log::Info("Scene '" + desc.name + "' (" + origin + ") loaded: " + std::to_string(desc.objectCount) + " objects" +
              (desc.problems.empty() ? "" : ", " + std::to_string(desc.problems.size()) + " problems"));
    op.desc_.reset();
    op.scene_ = scene;
    op.progress_ = 1.0f;
    op.done_ = true;
}

void SceneLoadSystem::Shutdown() {
    // Readers still running finish; their scenes are never switched in.
    for (auto& op : queue_)
        if (op->parsing_.valid()) op->parsing_.wait();
    queue_.clear();
}

}  // namespace eng
