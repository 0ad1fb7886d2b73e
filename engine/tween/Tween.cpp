/*
 * Runs tweens as records owned by the world's TweenSystem. A maker fills a record with a `capture`
 * closure that reads the start value and an `apply` closure that writes an eased one, then Add
 * stores it and returns a handle holding just its id. Handle calls look the record up again each
 * time, so they do nothing once the tween has ended. AfterSequences advances the records each
 * frame; ended ones are first marked dead and erased when that step finishes.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace eng {
namespace {

TweenSystem& Sys() { return World::Current().GetSystem<TweenSystem>(); }
// Gives null without a world, a tween system or a live tween, which lets the handle's methods work
// on an empty or ended tween.
TweenSystem::Data* Get(uint64_t id) {
    World* w = World::CurrentOrNull();
    if (!w || id == 0) return nullptr;
    TweenSystem* s = w->FindSystem<TweenSystem>();
    return s ? s->Find(id) : nullptr;
}

// Position within one play for a loop index (yoyo plays odd loops backwards).
float LoopPosition(const TweenSystem::Data& d, int loopIndex, float local) {
    // With Yoyo, a quarter of the way through loop 1 reads as 0.75.
    bool backwards = d.loopType == LoopType::Yoyo && (loopIndex % 2 == 1);
    return backwards ? 1.0f - local : local;
}

std::unique_ptr<TweenSystem::Data> ForTransform(Transform* t, float duration) {
    auto d = std::make_unique<TweenSystem::Data>();
    d->target = t;
    d->transform = t;
    // Tells a tween whose transform was destroyed from a Float tween, which never had one; both
    // have an empty `transform`.
    d->hasTransform = true;
    d->duration = std::max(duration, 0.0f);
    return d;
}

}  // namespace

// ---------------------------------------------------------------- system

Tweener TweenSystem::Add(std::unique_ptr<Data> d) {
    // Ids start at 1, leaving 0 to mean "no tween" in a default Tweener.
    d->id = nextId_++;
    uint64_t id = d->id;
    // Records are held by pointer, so a reference to one stays valid when a handler adds tweens
    // and the vector grows.
    tweens_.push_back(std::move(d));
    return Tweener(id);
}

TweenSystem::Data* TweenSystem::Find(uint64_t id) {
    for (auto& t : tweens_)
        if (t->id == id && !t->dead) return t.get();
    return nullptr;
}

int TweenSystem::activeCount() const {
    int n = 0;
    for (auto& t : tweens_) n += t->dead ? 0 : 1;
    return n;
}

void TweenSystem::Finish(Data& d) {
    if (d.hasTransform && !d.transform) return;
    // A tween completed during its delay has not read its start value yet, and `apply` needs it.
    if (!d.started) {
        d.started = true;
        if (d.capture) d.capture();
    }
    // The end value depends on the last loop's direction: two Yoyo loops end on loop 1 at position
    // 0, back at the start, while three end at position 1. An endless tween is finished as if it
    // had one loop.
    int lastLoop = d.loops < 0 ? 0 : std::max(d.loops, 1) - 1;
    float pos = LoopPosition(d, lastLoop, 1.0f);
    if (d.apply) d.apply(EaseValue(d.ease == Ease::Unset ? defaultEase : d.ease, pos));
}

void TweenSystem::Kill(Data& d, bool complete) {
    if (d.dead) return;
    // Marked before any callback runs, so a handler that kills the same tween again returns at
    // once instead of completing it twice.
    d.dead = true;
    if (complete) {
        Finish(d);
        if (d.onComplete) d.onComplete();
    }
}

int TweenSystem::KillWhere(const std::function<bool(const Data&)>& match, bool complete) {
    int n = 0;
    // Completion handlers may add tweens: walk by index.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Data& d = *tweens_[i];
        if (d.dead || !match(d)) continue;
        Kill(d, complete);
        ++n;
    }
    return n;
}

void TweenSystem::AfterSequences() {
    // The count is fixed up front: tweens added by a handler during this step wait for the next
    // frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Data& d = *tweens_[i];
        if (d.dead) continue;
        if (d.hasTransform && !d.transform) {
            d.dead = true;  // its object was destroyed
            continue;
        }
        float dt = d.unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (d.delay > 0) {
            d.delay -= dt;
            if (d.delay > 0) continue;
            // The time left over after the delay goes into the tween. With 0.1 s of delay left and
            // a 0.25 s frame, it starts 0.15 s in.
            dt = -d.delay;
            d.delay = 0;
        }
        // The start value is read here, after the delay, so movement made since the tween was
        // created is taken into account.
        if (!d.started) {
            d.started = true;
            if (d.capture) d.capture();
        }
        d.elapsed += dt;
        Ease ease = d.ease == Ease::Unset ? defaultEase : d.ease;
        float total = d.loops < 0 ? INFINITY : d.duration * static_cast<float>(std::max(d.loops, 1));
        // The duration test also keeps zero out of the divisions below, and ends a zero-length
        // tween on its first step even if it loops for ever.
        if (d.elapsed >= total || d.duration <= 0) {
            Finish(d);
            d.dead = true;
            if (d.onComplete) {
                // A standard exception from one handler is logged here so that the remaining
                // tweens still step and the cleanup below still runs.
                try {
                    d.onComplete();
                } catch (const std::exception& e) {
                    Log::Error(std::string("Tween completion handler failed: ") + e.what());
                }
            }
            continue;
        }
        // For a duration of 0.5 and 1.2 elapsed, this is loop 2 with `local` at 0.4.
        int loopIndex = static_cast<int>(d.elapsed / d.duration);
        float local = (d.elapsed - static_cast<float>(loopIndex) * d.duration) / d.duration;
        if (d.apply) d.apply(EaseValue(ease, LoopPosition(d, loopIndex, local)));
    }
    // Erasing waits until the loop is over, so its indices and references hold while callbacks
    // run.
    std::erase_if(tweens_, [](const std::unique_ptr<Data>& t) { return t->dead; });
}

// ---------------------------------------------------------------- handle

Tweener& Tweener::SetEase(Ease ease) {
    if (auto* d = Get(id_)) d->ease = ease;
    return *this;
}
Tweener& Tweener::SetLoops(int loops, LoopType type) {
    if (auto* d = Get(id_)) {
        // Zero plays count as one; any negative number repeats for ever.
        d->loops = loops == 0 ? 1 : loops;
        d->loopType = type;
    }
    return *this;
}
Tweener& Tweener::SetId(std::string id) {
    if (auto* d = Get(id_)) d->stringId = std::move(id);
    return *this;
}
Tweener& Tweener::SetDelay(float seconds) {
    if (auto* d = Get(id_)) d->delay = std::max(seconds, 0.0f);
    return *this;
}
Tweener& Tweener::SetUpdate(bool unscaled) {
    if (auto* d = Get(id_)) d->unscaled = unscaled;
    return *this;
}
Tweener& Tweener::OnComplete(std::function<void()> handler) {
    // Replaces an earlier handler; a tween has just one.
    if (auto* d = Get(id_)) d->onComplete = std::move(handler);
    return *this;
}
bool Tweener::IsActive() const { return Get(id_) != nullptr; }
void Tweener::Kill(bool complete) {
    if (auto* d = Get(id_)) Sys().Kill(*d, complete);
}

// ---------------------------------------------------------------- makers

namespace Tween {

Tweener Move(Transform* t, Vector3 to, float duration) {
    if (!t) return {};
    auto d = ForTransform(t, duration);
    // Shared because `capture` writes the start value and `apply` reads it, each from its own
    // closure.
    auto from = std::make_shared<Vector3>();
    Ref<Transform> r = t;
    d->capture = [r, from] { *from = r->position(); };
    // The reference is used unchecked: both the frame step and Finish test the transform before
    // calling this.
    d->apply = [r, from, to](float e) { r.get()->SetPosition(Vector3::LerpUnclamped(*from, to, e)); };
    return Sys().Add(std::move(d));
}

Tweener LocalMove(Transform* t, Vector3 to, float duration) {
    if (!t) return {};
    auto d = ForTransform(t, duration);
    auto from = std::make_shared<Vector3>();
    Ref<Transform> r = t;
    d->capture = [r, from] { *from = r->localPosition(); };
    d->apply = [r, from, to](float e) { r.get()->SetLocalPosition(Vector3::LerpUnclamped(*from, to, e)); };
    return Sys().Add(std::move(d));
}

static Tweener RotateImpl(Transform* t, Vector3 toEuler, float duration, RotateMode mode, bool local) {
    if (!t) return {};
    auto d = ForTransform(t, duration);
    Ref<Transform> r = t;
    struct Start {
        Vector3 euler;
        Quaternion q;
    };
    auto from = std::make_shared<Start>();
    d->capture = [r, from, local] {
        // Both forms are kept: Shortest blends from the quaternion, the other modes from the Euler
        // angles.
        from->q = local ? r->localRotation() : r->rotation();
        from->euler = from->q.eulerAngles();
    };
    auto set = [r, local](Quaternion q) {
        if (local)
            r.get()->SetLocalRotation(q);
        else
            r.get()->SetRotation(q);
    };
    if (mode == RotateMode::Shortest) {
        Quaternion target = Quaternion::Euler(toEuler);
        d->apply = [from, set, target](float e) { set(Quaternion::SlerpUnclamped(from->q, target, e)); };
    } else {
        d->apply = [from, set, toEuler, mode](float e) {
            Vector3 s = from->euler, out;
            for (int i = 0; i < 3; ++i) {
                // From 350 to 10 degrees, Fast turns by +20 and FastBeyond360 by -340.
                float delta = mode == RotateMode::Fast ? Mathf::DeltaAngle(s[i], toEuler[i]) : toEuler[i] - s[i];
                out[i] = s[i] + delta * e;
            }
            set(Quaternion::Euler(out));
        };
    }
    return Sys().Add(std::move(d));
}

Tweener Rotate(Transform* t, Vector3 e, float duration, RotateMode mode) { return RotateImpl(t, e, duration, mode, false); }
Tweener LocalRotate(Transform* t, Vector3 e, float duration, RotateMode mode) { return RotateImpl(t, e, duration, mode, true); }

Tweener LocalRotateQuaternion(Transform* t, Quaternion to, float duration) {
    if (!t) return {};
    auto d = ForTransform(t, duration);
    Ref<Transform> r = t;
    auto from = std::make_shared<Quaternion>();
    d->capture = [r, from] { *from = r->localRotation(); };
    d->apply = [r, from, to](float e) { r.get()->SetLocalRotation(Quaternion::SlerpUnclamped(*from, to, e)); };
    return Sys().Add(std::move(d));
}

Tweener Scale(Transform* t, Vector3 to, float duration) {
    if (!t) return {};
    auto d = ForTransform(t, duration);
    Ref<Transform> r = t;
    auto from = std::make_shared<Vector3>();
    d->capture = [r, from] { *from = r->localScale(); };
    d->apply = [r, from, to](float e) { r.get()->SetLocalScale(Vector3::LerpUnclamped(*from, to, e)); };
    return Sys().Add(std::move(d));
}

Tweener Scale(Transform* t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }

static Tweener JumpImpl(Transform* t, Vector3 to, float power, int jumps, float duration, bool local) {
    if (!t) return {};
    auto d = ForTransform(t, duration);
    Ref<Transform> r = t;
    auto from = std::make_shared<Vector3>();
    // At least one hop, since zero would flatten the arc into a plain move.
    jumps = std::max(jumps, 1);
    d->capture = [r, from, local] { *from = local ? r->localPosition() : r->position(); };
    d->apply = [r, from, to, power, jumps, local](float e) {
        Vector3 p = Vector3::LerpUnclamped(*from, to, e);
        // The fraction of `f` is the progress within one hop, and 4f(1 - f) peaks at 1 halfway.
        // With two jumps, e = 0.25 gives f = 0.5 and the full `power`, and e = 0.5 lands between
        // hops. The height is added to the straight line from start to end.
        float f = e * static_cast<float>(jumps);
        f -= std::floor(f);
        if (e >= 1.0f) f = 0.0f;
        p.y += power * 4.0f * f * (1.0f - f);
        if (local)
            r.get()->SetLocalPosition(p);
        else
            r.get()->SetPosition(p);
    };
    return Sys().Add(std::move(d));
}

Tweener Jump(Transform* t, Vector3 to, float p, int n, float d) { return JumpImpl(t, to, p, n, d, false); }
Tweener LocalJump(Transform* t, Vector3 to, float p, int n, float d) { return JumpImpl(t, to, p, n, d, true); }

Tweener Float(float from, float to, float duration, std::function<void(float)> setter, const void* target) {
    // No `capture` is needed as `from` is given. `target` is just an address to compare, so
    // destroying that object does not stop the tween.
    auto d = std::make_unique<TweenSystem::Data>();
    d->target = target;
    d->duration = std::max(duration, 0.0f);
    d->apply = [from, to, setter = std::move(setter)](float e) {
        if (setter) setter(from + (to - from) * e);
    };
    return Sys().Add(std::move(d));
}

int Kill(const void* target, bool complete) {
    // Float tweens made without a target store null, so a null search would match them all.
    if (!target) return 0;
    return Sys().KillWhere([target](const TweenSystem::Data& d) { return d.target == target; }, complete);
}

int KillById(std::string_view id, bool complete) {
    return Sys().KillWhere([id](const TweenSystem::Data& d) { return d.stringId == id; }, complete);
}

void KillAll(bool complete) {
    Sys().KillWhere([](const TweenSystem::Data&) { return true; }, complete);
}

bool IsTweening(const void* target) {
    bool any = false;
    // Uses KillWhere purely as a walk over live tweens: the predicate notes a match but returns
    // false, so nothing is killed.
    Sys().KillWhere(
        [&](const TweenSystem::Data& d) {
            if (d.target == target) any = true;
            return false;
        },
        false);
    return any;
}

int activeCount() { return Sys().activeCount(); }
// Unset cannot be its own fallback, so it restores OutQuad. The default is looked up at each step,
// so a change also affects running tweens that set no ease.
void SetDefaultEase(Ease ease) { Sys().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }
Ease DefaultEase() { return Sys().defaultEase; }

}  // namespace Tween
}  // namespace eng
