/*
 * Reloads the clips when their list of names changes, picks one by trigger or by name, and moves
 * its time forward each frame to pose the objects. Starting a clip samples it at 0 at once, so its
 * first pose does not wait for Update. A clip that has ended stays current.
 */
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

ENG_COMPONENT(eng::Animator) {
    field("clips", &eng::Animator::clips);
    field("speed", &eng::Animator::speed);
    field("playOnStart", &eng::Animator::playOnStart);
}

namespace eng {

const std::vector<std::shared_ptr<AnimationClip>>& Animator::Clips() {
    // The whole list is compared, so an edit of the public field takes effect at the next lookup;
    // a name that failed to load is not tried again until then.
    if (loadedNames_ != clips) {
        loaded_.clear();
        for (auto& name : clips)
            if (auto c = AnimationClip::Load(name)) loaded_.push_back(c);
        loadedNames_ = clips;
    }
    // Loaded clips come first and win over added ones with the same trigger or name.
    all_ = loaded_;
    all_.insert(all_.end(), added_.begin(), added_.end());
    return all_;
}

void Animator::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (clip) added_.push_back(std::move(clip));
}

void Animator::SetTrigger(std::string_view trigger) {
    for (auto& c : Clips())
        if (c->trigger == trigger || (c->trigger.empty() && c->name == trigger)) {
            current_ = c;
            time_ = 0;
            current_->Sample(transform(), 0);
            return;
        }
    if (unknownLogged_.insert(std::string(trigger)).second)
        Log::Warning("Animator: no clip plays on the trigger \"" + std::string(trigger) + "\"", this);
}

bool Animator::Play(std::string_view clipName) {
    for (auto& c : Clips())
        if (c->name == clipName) {
            current_ = c;
            time_ = 0;
            current_->Sample(transform(), 0);
            return true;
        }
    return false;
}

void Animator::Start() {
    if (!playOnStart.empty() && !Play(playOnStart)) Log::Warning("Animator: no clip named \"" + playOnStart + "\" to play on start", this);
}

void Animator::Update() {
    if (!current_) return;
    float len = current_->length();
    if (!current_->loop && time_ >= len) return;
    time_ += Time::deltaTime() * speed;
    // Lands exactly on the end, so the last keys are posed before the check above stops the
    // sampling.
    if (!current_->loop && time_ > len) time_ = len;
    current_->Sample(transform(), time_);
}

}  // namespace eng
