/*
 * Mixes up to 128 voices into limited stereo and hands out ids to steer them. Play picks a slot,
 * stealing one if it must, and fills it; Mix or Advance then steps the voices that are not paused
 * until their clips run out, which frees the slots. An id joins a slot with a generation that
 * changes at each reuse, so calls with a stale id do nothing. One mutex guards voices and levels:
 * public methods take it, and private helpers expect it to be held, since it is not recursive.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr int kSlots = 128;  // the upper bound of SetMaxVoices; ids keep the slot in 8 bits

// std::clamp would let NaN through, and one NaN would spoil the whole sum, so non-finite values
// are replaced first.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// The lower bound keeps the pitch above zero; at zero a one-shot would never reach its end and
// would hold its slot.
float SafePitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.05f, 8.0f) : 1.0f; }
float SafePan(float p) { return std::isfinite(p) ? std::clamp(p, -1.0f, 1.0f) : 0.0f; }
float SafeVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 4.0f) : 0.0f; }

}  // namespace

const char* AudioBusName(AudioBus bus) {
    switch (bus) {
        case AudioBus::Effects: return "Effects";
        case AudioBus::Machine: return "Machine";
        case AudioBus::UI: return "UI";
    }
    return "Unknown";
}

float AudioMixer::Limit(float x) {
    float a = std::fabs(x);
    if (a <= kLimiterKnee) return x;
    const float room = 1.0f - kLimiterKnee;
    float bent = kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room);
    // tanh reaches 1 in floats for large inputs; stay a hair inside full scale.
    bent = std::min(bent, 0.999f);
    return x < 0 ? -bent : bent;
}

AudioMixer::AudioMixer() : voices_(kSlots) { busVolume_.fill(1.0f); }

// Storing slot + 1 in the low byte keeps an id from being zero: slot 0 at generation 1 gives 1 |
// 256 = 257.
VoiceId AudioMixer::IdOf(int slot) const {
    return VoiceId{static_cast<uint32_t>(slot + 1) | voices_[static_cast<size_t>(slot)].generation << 8};
}

// The pointer may be used only while the caller holds mutex_. An ended or reused slot gives null,
// which is how the setters ignore stale ids.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (!id) return nullptr;
    int slot = static_cast<int>(id.value & 0xFFu) - 1;
    if (slot < 0 || slot >= kSlots) return nullptr;
    Voice& v = voices_[static_cast<size_t>(slot)];
    return v.active && (v.generation & 0xFFFFFFu) == (id.value >> 8) ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

float AudioMixer::Gain(const Voice& v) const {
    if (muted_) return 0.0f;
    return v.settings.volume * busVolume_[static_cast<size_t>(v.settings.bus)] * master_;
}

// A voice that fails this is not stepped at all and so keeps its position; a muted or zero-volume
// voice passes and runs on silently.
bool AudioMixer::Audible(const Voice& v) const { return v.active && !v.paused && !busPaused_[static_cast<size_t>(v.settings.bus)]; }

// Picks the lowest gain, and the earliest start among equals; while muted all gains are 0, so age
// alone decides. Returns -1 when no voice qualifies.
int AudioMixer::SlotToSteal(int priority) const {
    int best = -1;
    for (int i = 0; i < kSlots; ++i) {
        const Voice& v = voices_[static_cast<size_t>(i)];
        if (!v.active || v.settings.loop || v.settings.priority > priority) continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const Voice& b = voices_[static_cast<size_t>(best)];
        float gv = Gain(v), gb = Gain(b);
        if (gv < gb || (gv == gb && v.started < b.started)) best = i;
    }
    return best;
}

int AudioMixer::FreeSlot(const VoiceSettings& s) {
    // One clip on many voices at once adds loudness, not detail: the oldest makes way.
    int sameClip = 0, oldestSame = -1, active = 0, free = -1;
    for (int i = 0; i < kSlots; ++i) {
        const Voice& v = voices_[static_cast<size_t>(i)];
        if (!v.active) {
            if (free < 0) free = i;
            continue;
        }
        ++active;
        if (v.settings.clip == s.clip && !v.settings.loop) {
            ++sameClip;
            if (oldestSame < 0 || v.started < voices_[static_cast<size_t>(oldestSame)].started) oldestSame = i;
        }
    }
    // The per-clip cap is tested before a free slot is used, so it holds even with slots to spare:
    // at a cap of 4 a fifth one-shot takes over the oldest of the four. Looping voices are neither
    // counted nor capped.
    if (!s.loop && sameClip >= maxPerClip_ && oldestSame >= 0) {
        ++stolen_;
        return oldestSame;
    }
    if (active < maxVoices_ && free >= 0) return free;
    // If SetMaxVoices has lowered the limit below the active count, starts still swap one for one,
    // so the count falls only as voices end or are stopped.
    int steal = SlotToSteal(s.priority);
    if (steal < 0) return -1;
    ++stolen_;
    return steal;
}

VoiceId AudioMixer::Play(const VoiceSettings& settings) {
    // An empty clip must not get in, because Step would take fmod by zero when it loops. Such a
    // start is not counted as refused.
    if (!settings.clip || settings.clip->sampleCount() == 0) return {};
    std::lock_guard lock(mutex_);
    int slot = FreeSlot(settings);
    if (slot < 0) {
        ++refused_;
        return {};
    }
    Voice& v = voices_[static_cast<size_t>(slot)];
    v.settings = settings;
    v.settings.volume = SafeVolume(settings.volume);
    v.settings.pitch = SafePitch(settings.pitch);
    v.settings.pan = SafePan(settings.pan);
    v.position = 0;
    // Kept to the 24 bits an id has room for. From here on the id of the slot's previous voice no
    // longer matches.
    v.generation = (v.generation + 1) & 0xFFFFFFu;
    if (v.generation == 0) v.generation = 1;
    v.started = ++startCounter_;
    ++startedByClip_[settings.clip->name()];
    v.active = true;
    v.paused = false;
    // Tells Step to begin at the target gain instead of gliding from the level of the slot's
    // earlier voice.
    v.lastLeft = v.lastRight = -1.0f;
    return IdOf(slot);
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->active = false;
        v->settings.clip.reset();
    }
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        v.active = false;
        v.settings.clip.reset();
    }
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->settings.volume = SafeVolume(volume);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->settings.pitch = SafePitch(pitch);
}

void AudioMixer::SetPan(VoiceId id, float pan) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->settings.pan = SafePan(pan);
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = paused;
}

void AudioMixer::SetBusVolume(AudioBus bus, float volume) {
    std::lock_guard lock(mutex_);
    busVolume_[static_cast<size_t>(bus)] = Clamp01(volume);
}

float AudioMixer::busVolume(AudioBus bus) const {
    std::lock_guard lock(mutex_);
    return busVolume_[static_cast<size_t>(bus)];
}

void AudioMixer::SetBusPaused(AudioBus bus, bool paused) {
    std::lock_guard lock(mutex_);
    busPaused_[static_cast<size_t>(bus)] = paused;
}

bool AudioMixer::busPaused(AudioBus bus) const {
    std::lock_guard lock(mutex_);
    return busPaused_[static_cast<size_t>(bus)];
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = Clamp01(volume);
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void AudioMixer::SetMuted(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
}

bool AudioMixer::muted() const {
    std::lock_guard lock(mutex_);
    return muted_;
}

void AudioMixer::SetMaxVoices(int count) {
    std::lock_guard lock(mutex_);
    maxVoices_ = std::clamp(count, 1, kSlots);
}

int AudioMixer::maxVoices() const {
    std::lock_guard lock(mutex_);
    return maxVoices_;
}

void AudioMixer::SetMaxPerClip(int count) {
    std::lock_guard lock(mutex_);
    maxPerClip_ = std::max(1, count);
}

// Moves one voice on by `frames` output frames, adding its sound to `out` when given.
void AudioMixer::Step(Voice& v, int frames, float* out) {
    const AudioClip& clip = *v.settings.clip;
    const std::vector<float>& s = clip.samples();
    const double n = static_cast<double>(s.size());
    // Clip samples per output frame: a 22050 Hz clip moves 0.5 at pitch 1 and 1 at pitch 2.
    const double step = v.settings.pitch * static_cast<double>(clip.sampleRate()) / kSampleRate;
    // Constant-power pan keeps a sound as loud in the middle as at a side.
    const float angle = (v.settings.pan + 1.0f) * 0.25f * 3.14159265f;
    const float gain = Gain(v);
    // At pan 0 the angle is 45 degrees and cos and sin are both 0.707; the factor √2 brings each
    // side back to 1. Hard left gives 1.414 and 0.
    const float gl = gain * std::cos(angle) * 1.41421356f, gr = gain * std::sin(angle) * 1.41421356f;
    // A volume or pan set between two buffers glides across this one instead of stepping (no zipper clicks).
    if (v.lastLeft < 0.0f) {
        v.lastLeft = gl;
        v.lastRight = gr;
    }
    const float fromL = v.lastLeft, fromR = v.lastRight;
    const float inv = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    if (out) {
        v.lastLeft = gl;
        v.lastRight = gr;
    }
    for (int f = 0; f < frames; ++f) {
        if (v.position >= n) {
            if (!v.settings.loop) {
                v.active = false;
                // `clip` and `s` refer to what this reset may free, so nothing may touch them
                // afterwards.
                v.settings.clip.reset();
                return;
            }
            // fmod keeps the fraction past the end, so the loop stays in time: 100.5 in a
            // 100-sample clip becomes 0.5.
            v.position = std::fmod(v.position, n);
        }
        if (out) {
            size_t i = static_cast<size_t>(v.position);
            // At the last sample a loop blends into its first one, while a one-shot holds the
            // last.
            size_t j = i + 1 < s.size() ? i + 1 : (v.settings.loop ? 0 : i);
            float t = static_cast<float>(v.position - static_cast<double>(i));
            float x = s[i] + (s[j] - s[i]) * t;
            // Reaches 1 on the last frame, where the next buffer takes over: 0.25, 0.5, 0.75, 1
            // over 4 frames.
            float g = static_cast<float>(f + 1) * inv;
            out[2 * f] += x * (fromL + (gl - fromL) * g);
            out[2 * f + 1] += x * (fromR + (gr - fromR) * g);
        }
        v.position += step;
    }
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (Audible(v)) Step(v, frames, out);
    for (int i = 0; i < 2 * frames; ++i) {
        rawPeak_ = std::max(rawPeak_, std::fabs(out[i]));
        out[i] = Limit(out[i]);
        peak_ = std::max(peak_, std::fabs(out[i]));
    }
}

void AudioMixer::Advance(float seconds) {
    // Written as a negation so that NaN returns too.
    if (!(seconds > 0)) return;
    // Whole frames only: 1/60 s gives 735, and less than half a frame moves nothing.
    int frames = static_cast<int>(std::lround(static_cast<double>(seconds) * kSampleRate));
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (Audible(v)) Step(v, frames, nullptr);
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.active; }));
}

VoiceState AudioMixer::StateOf(int slot) const {
    const Voice& v = voices_[static_cast<size_t>(slot)];
    VoiceState st;
    st.id = IdOf(slot);
    st.clip = v.settings.clip ? v.settings.clip->name() : "";
    st.bus = v.settings.bus;
    st.volume = v.settings.volume;
    st.pitch = v.settings.pitch;
    st.pan = v.settings.pan;
    st.loop = v.settings.loop;
    st.paused = v.paused || busPaused_[static_cast<size_t>(v.settings.bus)];
    st.priority = v.settings.priority;
    st.position = v.settings.clip ? static_cast<float>(v.position / v.settings.clip->sampleRate()) : 0.0f;
    st.gain = Gain(v);
    return st;
}

std::vector<VoiceState> AudioMixer::voices() const {
    std::lock_guard lock(mutex_);
    std::vector<VoiceState> out;
    for (int i = 0; i < kSlots; ++i)
        if (voices_[static_cast<size_t>(i)].active) out.push_back(StateOf(i));
    std::sort(out.begin(), out.end(), [](const VoiceState& a, const VoiceState& b) { return a.id.value < b.id.value; });
    return out;
}

VoiceState AudioMixer::voice(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v) return {};
    return StateOf(static_cast<int>(v - voices_.data()));
}

int AudioMixer::startedCount(const std::string& clip) const {
    std::lock_guard lock(mutex_);
    auto it = startedByClip_.find(clip);
    return it == startedByClip_.end() ? 0 : it->second;
}

int AudioMixer::refusedCount() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

int AudioMixer::stolenCount() const {
    std::lock_guard lock(mutex_);
    return stolen_;
}

// Clears both peaks, so rawPeak must be read before this call to cover the same span.
float AudioMixer::TakePeak() {
    std::lock_guard lock(mutex_);
    float p = peak_;
    peak_ = 0;
    rawPeak_ = 0;
    return p;
}

float AudioMixer::rawPeak() const {
    std::lock_guard lock(mutex_);
    return rawPeak_;
}

}  // namespace eng
