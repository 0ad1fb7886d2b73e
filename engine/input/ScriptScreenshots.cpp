/*
 * Queues screenshot requests and serves them together in the next Render call, reporting each
 * result through its callback.
 */
#include "engine/input/ScriptScreenshots.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void ScriptScreenshots::Request(const std::string& path, InputScriptPlayer::ScreenshotDone done) {
    pending_.push_back({path, std::move(done)});
}

void ScriptScreenshots::Render() {
    if (pending_.empty()) return;
    // The queue is emptied before the loop, so a callback that calls Request adds to the next
    // Render, not to the list being walked.
    std::vector<Pending> now;
    now.swap(pending_);
    RenderSystem* rs = World::Current().FindSystem<RenderSystem>();
    for (Pending& p : now) {
        std::string error = "there is no renderer";
        bool ok = rs && rs->WriteScreenshot(p.path, error);
        p.done(ok, error);
    }
}

}  // namespace eng
