#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "game/feedback/SoundCue.h"

/// The scene's list of one-shot sounds by name, so that game code asks for
/// "ClayThud" and designers decide what that sounds like. The bank enabled
/// last answers; without one, plays do nothing. An unknown name is logged once.
class SoundBank : public eng::Behaviour {
    ENG_REFLECTED(SoundBank);

public:
    std::vector<SoundCue> cues;

    /// Plays a cue heard the same everywhere; an empty id when nothing played.
    static eng::VoiceId Play(std::string_view cue, float volumeScale = 1.0f);
    /// Plays a cue from a place in the world (attenuated from the main camera when the cue is spatial).
    static eng::VoiceId PlayAt(std::string_view cue, eng::Vector3 position, float volumeScale = 1.0f);
    /// The bank that answers, or null.
    static SoundBank* Current();

    const SoundCue* Find(std::string_view cue) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    eng::VoiceId PlayCue(std::string_view cue, const eng::Vector3* position, float volumeScale);
    std::vector<std::string> reportedUnknown;
};
