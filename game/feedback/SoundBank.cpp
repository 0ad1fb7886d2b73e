/*
 * Turns sound names into playing voices. Enabled banks sit in one shared list, and the static Play
 * and PlayAt hand a request to the newest live one, so a later bank covers the earlier ones until
 * it is disabled. PlayCue then finds the cue, varies its pitch and chooses positioned or plain
 * playback.
 */
#include "game/feedback/SoundBank.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

ENG_RECORD(SoundCue) {
    field("name", &SoundCue::name);
    field("clip", &SoundCue::clip);
    field("bus", &SoundCue::bus);
    field("volume", &SoundCue::volume);
    field("pitchRange", &SoundCue::pitchRange);
    field("spatial", &SoundCue::spatial);
    field("minDistance", &SoundCue::minDistance);
    field("maxDistance", &SoundCue::maxDistance);
    field("priority", &SoundCue::priority);
}

ENG_COMPONENT(SoundBank) { field("cues", &SoundBank::cues); }

namespace {
// Banks in the order they were enabled; the last one answers.
std::vector<eng::Ref<SoundBank>>& Banks() {
    static std::vector<eng::Ref<SoundBank>> banks;
    return banks;
}
}  // namespace

void SoundBank::OnEnable() { Banks().emplace_back(this); }

void SoundBank::OnDisable() {
    auto& banks = Banks();
    // Entries whose bank is already gone are swept out along with this one.
    banks.erase(std::remove_if(banks.begin(), banks.end(), [this](const eng::Ref<SoundBank>& b) { return !b || b.get() == this; }),
                banks.end());
}

SoundBank* SoundBank::Current() {
    auto& banks = Banks();
    while (!banks.empty() && !banks.back()) banks.pop_back();
    return banks.empty() ? nullptr : banks.back().get();
}

// The first of several cues with the same name wins. The pointer refers into `cues`, so it must
// not be kept across a change to that list.
const SoundCue* SoundBank::Find(std::string_view cue) const {
    for (const SoundCue& c : cues)
        if (c.name == cue) return &c;
    return nullptr;
}

eng::VoiceId SoundBank::Play(std::string_view cue, float volumeScale) {
    SoundBank* bank = Current();
    return bank ? bank->PlayCue(cue, nullptr, volumeScale) : eng::VoiceId{};
}

eng::VoiceId SoundBank::PlayAt(std::string_view cue, eng::Vector3 position, float volumeScale) {
    SoundBank* bank = Current();
    return bank ? bank->PlayCue(cue, &position, volumeScale) : eng::VoiceId{};
}

eng::VoiceId SoundBank::PlayCue(std::string_view name, const eng::Vector3* position, float volumeScale) {
    // A miss ends with this bank; those enabled earlier are not searched.
    const SoundCue* cue = Find(name);
    if (!cue) {
        // Each bank remembers the names it has reported, so a missing cue requested every frame
        // logs one error, not a flood.
        if (std::find(reportedUnknown.begin(), reportedUnknown.end(), name) == reportedUnknown.end()) {
            reportedUnknown.emplace_back(name);
            eng::Log::Error("SoundBank: no cue \"" + std::string(name) + "\"", this);
        }
        return {};
    }
    auto clip = eng::AudioClip::Cached(cue->clip);
    if (!clip) return {};
    float pitch = eng::Audio::Vary(cue->pitchRange.x, cue->pitchRange.y);
    float volume = cue->volume * volumeScale;
    // A spatial cue started through Play has no position, and a non-spatial one ignores the
    // position it is given; both take the plain path below.
    if (position && cue->spatial)
        return eng::Audio::PlayClipAtPoint(clip, *position, cue->bus, volume, pitch, cue->minDistance, cue->maxDistance, cue->priority);
    return eng::Audio::PlayClip(clip, cue->bus, volume, pitch, cue->priority);
}
