#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"

namespace eng {

class Transform;

/// What a curve of a clip drives.
enum class AnimatedProperty {
    LocalPosition,
    LocalEulerAngles,  ///< degrees; keys blend along the shorter arc
    LocalScale,
};

/// One key: a value reached at a time (seconds).
struct AnimationKey {
    float time = 0;
    Vector3 value;
};

/// The keys of one property of one object below the animator ("" is the animator's own object).
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  ///< ascending times
};

/// A keyframed transform animation (a chest lid opening), read from JSON:
/// {"name", "trigger", "loop", "tracks": [{"path", "property", "keys": [[t, x, y, z], ...]}]}.
class AnimationClip {
public:
    std::string name;
    std::string trigger;  ///< the animator trigger that plays it (its name when empty)
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    /// Seconds to the last key of any track.
    float length() const;
    /// Poses the objects below `root` at `time` (clamped, or wrapped when looping).
    void Sample(Transform* root, float time) const;
    /// Value of one track at a time (linear between keys, held past the ends).
    static Vector3 Evaluate(const AnimationTrack& track, float time);

    /// Parses clip JSON; null with `error` naming the field when it is wrong.
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, std::string& error);
    /// Loads a content clip (once, then shared); null with a log line when unreadable.
    static std::shared_ptr<AnimationClip> Load(std::string_view contentName);
};

}  // namespace eng
