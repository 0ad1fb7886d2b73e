/*
 * Plays a component's clip through the shared mixer and keeps one voice in step with the object's
 * position. Play turns the fields into voice settings, with distance gain, pan and a random pitch
 * factor worked in, and stores the voice's id; UpdateVoice later renews volume and pan from the
 * listener's pose. Enabling registers the source with the audio system, and disabling stops the
 * voice before it unregisters.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

ENG_ENUM(eng::AudioBus) {
    value("Effects", eng::AudioBus::Effects);
    value("Machine", eng::AudioBus::Machine);
    value("UI", eng::AudioBus::UI);
}

ENG_COMPONENT(eng::AudioSource) {
    field("clip", &eng::AudioSource::clip);
    field("bus", &eng::AudioSource::bus);
    field("loop", &eng::AudioSource::loop);
    field("playOnAwake", &eng::AudioSource::playOnAwake);
    field("volume", &eng::AudioSource::volume);
    field("pitch", &eng::AudioSource::pitch);
    field("pitchRange", &eng::AudioSource::pitchRange);
    field("spatial", &eng::AudioSource::spatial);
    field("minDistance", &eng::AudioSource::minDistance);
    field("maxDistance", &eng::AudioSource::maxDistance);
    field("priority", &eng::AudioSource::priority);
}

namespace eng {

// The voice, its pitch factor and the loaded asset stay at their defaults. A field added to the
// class must be added here too, or copies lose its value.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip(o.clip),
      bus(o.bus),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      volume(o.volume),
      pitch(o.pitch),
      pitchRange(o.pitchRange),
      spatial(o.spatial),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      priority(o.priority) {}

void AudioSource::OnEnable() {
    World::Current().GetSystem<AudioSystem>().Register(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (World* w = World::CurrentOrNull()) w->GetSystem<AudioSystem>().Unregister(this);
}

std::shared_ptr<const AudioClip> AudioSource::clipAsset() {
    // A changed `clip` path is picked up here on the next use. A failed clip is asked for again
    // each time, and the cache answers with its kept null.
    if (assetPath_ != clip || !asset_) {
        assetPath_ = clip;
        asset_ = AudioClip::Cached(clip);
    }
    return asset_;
}

float AudioSource::DistanceGain(float& pan) const {
    pan = 0.0f;
    if (!spatial) return 1.0f;
    AudioListenerPose listener = Audio::Listener();
    Vector3 at = transform()->position();
    pan = Audio::Pan(listener, at);
    return Audio::Attenuation(Vector3::Distance(listener.position, at), minDistance, maxDistance);
}

VoiceSettings AudioSource::SettingsFor(std::shared_ptr<const AudioClip> asset, float factor) const {
    VoiceSettings s;
    s.clip = std::move(asset);
    s.bus = bus;
    float pan = 0.0f;
    s.volume = volume * DistanceGain(pan);
    s.pan = pan;
    s.pitch = pitch * factor;
    s.loop = loop;
    s.priority = priority;
    return s;
}

namespace {
float PickFactor(Vector2 range) { return Audio::Vary(range.x, range.y); }
}  // namespace

void AudioSource::Play() {
    Stop();
    auto asset = clipAsset();
    if (!asset) return;
    // Kept so that SetPitch can apply the same factor: pitch 1.2 with a factor of 0.9 plays at
    // 1.08.
    pitchFactor_ = PickFactor(pitchRange);
    voice_ = Audio::mixer().Play(SettingsFor(asset, pitchFactor_));
}

void AudioSource::Stop() {
    if (voice_) Audio::mixer().Stop(voice_);
    voice_ = {};
}

void AudioSource::PlayOneShot(const std::string& otherClip) {
    auto asset = otherClip.empty() ? clipAsset() : AudioClip::Cached(otherClip);
    if (!asset) return;
    VoiceSettings s = SettingsFor(asset, PickFactor(pitchRange));
    // The id is dropped below, so this source could not stop a loop; gain and pan also stay as
    // they were at the start.
    s.loop = false;
    Audio::mixer().Play(s);
}

bool AudioSource::isPlaying() const { return voice_ && Audio::mixer().IsPlaying(voice_); }

void AudioSource::SetVolume(float value) {
    volume = value;
    UpdateVoice();
}

void AudioSource::SetPitch(float value) {
    pitch = value;
    if (voice_) Audio::mixer().SetPitch(voice_, pitch * pitchFactor_);
}

void AudioSource::UpdateVoice() {
    if (!voice_) return;
    AudioMixer& m = Audio::mixer();
    // A voice that ran out or was stolen is noticed here, and its id is cleared.
    if (!m.IsPlaying(voice_)) {
        voice_ = {};
        return;
    }
    float pan = 0.0f;
    // DistanceGain fills `pan`, so this line must come before SetPan.
    m.SetVolume(voice_, volume * DistanceGain(pan));
    m.SetPan(voice_, pan);
}

}  // namespace eng
