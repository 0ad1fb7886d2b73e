/*
 * Reads animation clips from JSON and poses a transform hierarchy with them. Load looks a clip up
 * by content name and, when it is new, passes the file's text to Parse, which rejects the whole
 * clip at the first bad track or key it meets. Sample then turns a playback time into clip time
 * and asks Evaluate for one value per track. Evaluate needs keys in time order; Parse enforces
 * this, but tracks filled in by code must keep to it themselves.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/data/Content.h"

namespace eng {

// Only the last key of each track is looked at, which is enough because keys are in time order.
// Tracks may end at different times; the longest one sets the length, and a clip without keys has
// length 0.
float AnimationClip::length() const {
    float l = 0;
    for (auto& t : tracks)
        if (!t.keys.empty()) l = std::max(l, t.keys.back().time);
    return l;
}

Vector3 AnimationClip::Evaluate(const AnimationTrack& track, float time) {
    const auto& k = track.keys;
    if (k.empty()) return Vector3::zero();
    // Outside the keyed range the end values are held, not extrapolated. These two returns also
    // guarantee that the search below finds a key with another one before it.
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    // Finds the first key later than time, so a is the last key at or before it. With keys at 0
    // and 2 and time 0.5, f is 0.25. Where two inner keys share a time, the second is the one used
    // from that moment on, which makes a sudden step.
    auto it = std::upper_bound(k.begin(), k.end(), time, [](float t, const AnimationKey& key) { return t < key.time; });
    const AnimationKey& b = *it;
    const AnimationKey& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    // Angles are blended axis by axis with LerpAngle because a plain vector blend knows nothing of
    // the wrap at 360 degrees.
    if (track.property == AnimatedProperty::LocalEulerAngles)
        return {Mathf::LerpAngle(a.value.x, b.value.x, f), Mathf::LerpAngle(a.value.y, b.value.y, f), Mathf::LerpAngle(a.value.z, b.value.z, f)};
    return Vector3::LerpUnclamped(a.value, b.value, f);
}

void AnimationClip::Sample(Transform* root, float time) const {
    if (!root) return;
    float len = length();
    // A looping clip of length 2 sampled at 5 reads time 1. A clip of length 0 takes the clamp
    // instead, since there is no period to wrap by, and reads time 0.
    float t = loop && len > 0 ? Mathf::Repeat(time, len) : Mathf::Clamp(time, 0.0f, len);
    for (auto& track : tracks) {
        Transform* target = track.path.empty() ? root : root->Find(track.path);
        // A track whose path matches nothing under this root is skipped, and the other tracks
        // still play.
        if (!target) continue;
        Vector3 v = Evaluate(track, t);
        switch (track.property) {
            case AnimatedProperty::LocalPosition: target->SetLocalPosition(v); break;
            case AnimatedProperty::LocalEulerAngles: target->SetLocalEulerAngles(v); break;
            case AnimatedProperty::LocalScale: target->SetLocalScale(v); break;
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string& error) {
    using nlohmann::json;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check turns into an error message.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = doc.is_discarded() ? "not valid JSON" : "the top level must be an object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = doc.value("name", std::string("Clip"));
    clip->trigger = doc.value("trigger", std::string());
    // A "loop" that is missing or not a boolean leaves the clip's default in place.
    if (auto it = doc.find("loop"); it != doc.end() && it->is_boolean()) clip->loop = it->get<bool>();
    auto tracks = doc.find("tracks");
    if (tracks == doc.end() || !tracks->is_array()) {
        error = "\"tracks\" must be a list";
        return nullptr;
    }
    for (size_t i = 0; i < tracks->size(); ++i) {
        const json& t = (*tracks)[i];
        std::string where = "\"tracks\"[" + std::to_string(i) + "]";
        if (!t.is_object()) {
            error = where + " must be an object";
            return nullptr;
        }
        AnimationTrack track;
        track.path = t.value("path", std::string());
        std::string prop = t.value("property", std::string("localPosition"));
        if (prop == "localPosition") track.property = AnimatedProperty::LocalPosition;
        else if (prop == "localEulerAngles") track.property = AnimatedProperty::LocalEulerAngles;
        else if (prop == "localScale") track.property = AnimatedProperty::LocalScale;
        else {
            error = where + ".property must be \"localPosition\", \"localEulerAngles\" or \"localScale\"";
            return nullptr;
        }
        auto keys = t.find("keys");
        if (keys == t.end() || !keys->is_array() || keys->empty()) {
            error = where + ".keys must be a non-empty list of [time, x, y, z]";
            return nullptr;
        }
        for (size_t k = 0; k < keys->size(); ++k) {
            const json& key = (*keys)[k];
            if (!key.is_array() || key.size() != 4 || !std::all_of(key.begin(), key.end(), [](const json& v) { return v.is_number(); })) {
                error = where + ".keys[" + std::to_string(k) + "] must be [time, x, y, z]";
                return nullptr;
            }
            AnimationKey ak{key[0].get<float>(), {key[1].get<float>(), key[2].get<float>(), key[3].get<float>()}};
            // Equal times are accepted, so a step can be written as two keys at one time; only
            // going backwards is refused.
            if (!track.keys.empty() && ak.time < track.keys.back().time) {
                error = where + ".keys[" + std::to_string(k) + "] is earlier than the key before it";
                return nullptr;
            }
            track.keys.push_back(ak);
        }
        clip->tracks.push_back(std::move(track));
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view contentName) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> cache;
    {
        // The lock is held for the lookup alone, so a slow read or parse does not block threads
        // asking for other clips. Two threads may therefore load the same new name at once.
        std::lock_guard lock(mutex);
        if (auto it = cache.find(contentName); it != cache.end()) return it->second;
    }
    std::string error, text;
    std::shared_ptr<AnimationClip> clip;
    if (Content::ReadFile(contentName, text, error)) {
        clip = Parse(text, error);
        if (!clip) error = Content::Root() + "/" + std::string(contentName) + ": " + error;
    }
    if (!clip) Log::Error("Animation clip " + std::string(contentName) + ": " + error);
    std::lock_guard lock(mutex);
    // A failed load is stored as null too, so later calls for that name return null without
    // reading the file or logging again. If another thread stored the name first, emplace leaves
    // that entry as it is.
    cache.emplace(std::string(contentName), clip);
    return clip;
}

}  // namespace eng
