#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/AnimationClip.h"

namespace eng {

/// Plays keyframed transform clips on named triggers: SetTrigger("Open")
/// starts the clip whose trigger (or name) is "Open" from its beginning.
class Animator : public Behaviour {
    ENG_REFLECTED(Animator);

public:
    std::vector<std::string> clips;  ///< content names of clip files
    float speed = 1.0f;
    std::string playOnStart;  ///< clip (by name) to play when the object starts; empty plays nothing

    /// Plays the clip of that trigger; an unknown trigger is logged once and ignored.
    void SetTrigger(std::string_view trigger);
    /// Plays a clip by name from its start; false when there is none of that name.
    bool Play(std::string_view clipName);
    /// Adds a clip built in code.
    void AddClip(std::shared_ptr<AnimationClip> clip);

    bool isPlaying() const { return current_ != nullptr && (current_->loop || time_ < current_->length()); }
    /// The clip playing or last played, or null.
    const AnimationClip* currentClip() const { return current_.get(); }
    /// Seconds into the current clip.
    float playbackTime() const { return time_; }

    void Start() override;
    void Update() override;

private:
    const std::vector<std::shared_ptr<AnimationClip>>& Clips();

    std::vector<std::shared_ptr<AnimationClip>> loaded_;
    std::vector<std::string> loadedNames_;
    std::vector<std::shared_ptr<AnimationClip>> added_;
    std::vector<std::shared_ptr<AnimationClip>> all_;
    std::shared_ptr<AnimationClip> current_;
    float time_ = 0;
    std::unordered_set<std::string> unknownLogged_;
};

}  // namespace eng
