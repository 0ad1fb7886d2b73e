#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"

namespace eng {

enum class LoopType { Restart, Yoyo };

/// How a rotation tween gets to its end angles.
enum class RotateMode {
    Fast,           ///< each Euler angle takes its own shortest way (at most 180 degrees)
    FastBeyond360,  ///< each Euler angle moves by the plain difference, full turns included
    Shortest,       ///< spherical interpolation along the shortest arc
};

/// A handle to a running tween; stays valid (reading inactive) after the tween ends.
/// Setters return the handle so calls chain: Tween::LocalMove(t, p, 1).SetEase(Ease::Linear).
class Tweener {
public:
    Tweener() = default;
    explicit Tweener(uint64_t id) : id_(id) {}

    Tweener& SetEase(Ease ease);
    /// `loops` is the number of plays; -1 repeats for ever.
    Tweener& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tweener& SetId(std::string id);
    Tweener& SetDelay(float seconds);
    /// Steps with unscaled time when true.
    Tweener& SetUpdate(bool unscaled);
    Tweener& OnComplete(std::function<void()> handler);

    bool IsActive() const;
    /// Ends the tween; with `complete` it jumps to its end value and calls its completion handler.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    uint64_t id() const { return id_; }
    bool valid() const { return id_ != 0; }

private:
    uint64_t id_ = 0;
};

/// Tween makers and controls. Tweens step once per frame, after the sequences.
namespace Tween {
Tweener Move(Transform* t, Vector3 to, float duration);
Tweener LocalMove(Transform* t, Vector3 to, float duration);
Tweener Rotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tweener LocalRotate(Transform* t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
Tweener LocalRotateQuaternion(Transform* t, Quaternion to, float duration);
Tweener Scale(Transform* t, Vector3 to, float duration);
Tweener Scale(Transform* t, float to, float duration);
/// Moves to `to` while hopping `numJumps` times, each `jumpPower` high.
Tweener Jump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration);
Tweener LocalJump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration);
/// Calls `setter` with values from `from` to `to`. `target` (optional) lets Kill(target) find it.
Tweener Float(float from, float to, float duration, std::function<void(float)> setter, const void* target = nullptr);

/// Kills every tween of a target (a Transform or the target given to Float); returns how many.
int Kill(const void* target, bool complete = false);
int KillById(std::string_view id, bool complete = false);
void KillAll(bool complete = false);
bool IsTweening(const void* target);
int activeCount();

/// The ease used when a tween sets none; OutQuad until changed.
void SetDefaultEase(Ease ease);
Ease DefaultEase();
}  // namespace Tween

/// Awaitable: resumes when the tween has ended (completed or killed).
inline WaitUntil WaitFor(Tweener t) {
    return WaitUntil([t] { return !t.IsActive(); });
}

}  // namespace eng
