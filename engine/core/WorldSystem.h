#pragma once

namespace eng {

/// An engine service stepped by the frame loop (input, physics, tweens,
/// rendering, storage). Systems run in ascending `order()` within each phase.
/// Frame: BeginFrame, then per fixed step FixedUpdate of components followed by
/// FixedStep, then Update, sequences, AfterSequences, LateUpdate,
/// AfterLateUpdate, Render, end-of-frame destruction and EndFrame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int order() const { return 0; }
    virtual void BeginFrame() {}
    virtual void FixedStep() {}
    virtual void AfterSequences() {}
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    /// Called before the world destroys its objects at shutdown.
    virtual void Shutdown() {}
};

}  // namespace eng
