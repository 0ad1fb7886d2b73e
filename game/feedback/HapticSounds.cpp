/*
 * Gives each haptic pulse a sound by looking up the pulse's kind in the component's cue list and
 * passing the match to SoundBank. The subscription to HapticManager's pulse event lasts from
 * OnEnable to OnDisable, so a disabled component hears nothing.
 */
#include "game/feedback/HapticSounds.h"

#include "game/feedback/HapticManager.h"
#include "game/feedback/SoundBank.h"

ENG_ENUM(Corvane::Games::HapticType) {
    using Corvane::Games::HapticType;
    value("Selection", HapticType::Selection);
    value("Success", HapticType::Success);
    value("Warning", HapticType::Warning);
    value("Failure", HapticType::Failure);
    value("LightImpact", HapticType::LightImpact);
    value("MediumImpact", HapticType::MediumImpact);
    value("HeavyImpact", HapticType::HeavyImpact);
    value("RigidImpact", HapticType::RigidImpact);
    value("SoftImpact", HapticType::SoftImpact);
    value("None", HapticType::None);
}

ENG_RECORD(HapticCue) {
    field("kind", &HapticCue::kind);
    field("cue", &HapticCue::cue);
    field("volume", &HapticCue::volume);
}

ENG_COMPONENT(HapticSounds) { field("cues", &HapticSounds::cues); }

using Corvane::Games::Managers::HapticManager;

void HapticSounds::OnEnable() { HapticManager::OnPulse.Add(this, &HapticSounds::OnPulse); }
void HapticSounds::OnDisable() { HapticManager::OnPulse.Remove(this, &HapticSounds::OnPulse); }

void HapticSounds::OnPulse(Corvane::Games::HapticType kind) {
    // The scan goes on after a match, so two entries of one kind both play. A kind with no entry,
    // or with an empty cue, stays silent.
    for (const HapticCue& c : cues)
        if (c.kind == kind && !c.cue.empty()) SoundBank::Play(c.cue, c.volume);
}
