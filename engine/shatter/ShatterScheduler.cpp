/*
 * Holds shatter requests in a queue and works them off from the front in later frames. Tasks are
 * appended in frame order, so once the front one is too new, all behind it are too.
 */
#include "engine/shatter/ShatterScheduler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/shatter/ShatterComponent.h"

ENG_COMPONENT(eng::ShatterScheduler) { field("maxPerFrame", &eng::ShatterScheduler::maxPerFrame); }

namespace eng {

void ShatterScheduler::AddTask(GameObject* target, Vector3 worldPoint) {
    if (!target) {
        Log::Warning("ShatterScheduler was given a task without an object", this);
        return;
    }
    tasks_.push_back({Ref<GameObject>(target), worldPoint, Time::frameCount()});
}

void ShatterScheduler::Update() {
    const int now = Time::frameCount();
    int done = 0;
    while (!tasks_.empty() && done < maxPerFrame && tasks_.front().queuedFrame < now) {
        ShatterTask task = tasks_.front();
        tasks_.pop_front();
        GameObject* go = task.target.get();
        // Dropped tasks don't use up the frame's allowance; a shatter that is tried does, even if
        // it makes no pieces.
        if (!go || go->destroyPending() || !go->activeInHierarchy()) continue;
        auto* shatter = go->GetComponent<ShatterComponent>();
        if (!shatter) continue;
        shatter->Shatter(task.point);
        ++done;
    }
}

}  // namespace eng
