#pragma once
#include <deque>
#include <memory>

#include "engine/core/WorldSystem.h"

namespace eng {

class AsyncOperation;

/// Switches loaded scenes in at the start of a frame, in the order they were
/// asked for. One per world, made by the scene manager on first use.
class SceneLoadSystem final : public WorldSystem {
public:
    int order() const override { return -1000; }  // before input and physics see the frame
    void BeginFrame() override;
    void Shutdown() override;

    void Enqueue(std::shared_ptr<AsyncOperation> op);
    /// A scene file loaded by name that could not be read or is no scene: the
    /// problems are logged, the operation fails and the current scene stays.
    /// False (and nothing done) for anything else.
    static bool RejectUnreadable(AsyncOperation& op);
    size_t pending() const { return queue_.size(); }

private:
    bool Ready(AsyncOperation& op);
    void Activate(AsyncOperation& op);

    std::deque<std::shared_ptr<AsyncOperation>> queue_;
};

}  // namespace eng
