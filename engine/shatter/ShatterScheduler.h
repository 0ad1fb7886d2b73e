#pragma once
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

namespace eng {

class GameObject;

/// One shatter to do later: the object (with a ShatterComponent) and the world point it breaks at.
struct ShatterTask {
    Ref<GameObject> target;
    Vector3 point;
    int queuedFrame = 0;
};

/// Spreads shatters over frames: tasks queued in one frame are done on later
/// frames, at most `maxPerFrame` a frame, oldest first. A task whose object is
/// gone by then is dropped.
class ShatterScheduler : public Behaviour {
    ENG_REFLECTED(ShatterScheduler);

public:
    int maxPerFrame = 1;

    /// Queues a shatter of `target` at `worldPoint`; refused (logged) without an object.
    void AddTask(GameObject* target, Vector3 worldPoint);
    int pendingCount() const { return static_cast<int>(tasks_.size()); }

    void Update() override;

private:
    std::deque<ShatterTask> tasks_;
};

}  // namespace eng
