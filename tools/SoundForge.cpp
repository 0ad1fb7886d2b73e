// Makes the game's sound effects from noise, oscillators, filters and
// envelopes, and writes them as 16-bit mono WAV files:
//
//   sound_forge content/audio            # every clip
//   sound_forge content/audio drill_spin # one clip
//
// Everything is seeded, so a run writes the same bytes every time. Loops are
// built from whole cycles and cross-faded over their seam, so they repeat
// without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Turns named recipes into mono float buffers at one shared sample rate and saves each as a WAV
// file. Main walks the recipe list, calls the maker of each wanted clip and hands the buffer to
// the writer, which clamps and packs it. Makers come in two kinds: loops render a little too much
// and fold the tail over the head, while one-shots fill a fixed length, fade their edges and then
// set the peak. Noise, filters and phases carry state from sample to sample, so they must run in
// time order. Each maker creates its own, so picking fewer clips doesn't change the others.
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

using Buffer = std::vector<float>;

// Rounds to the nearest sample: 0.12 s gives 2646 samples, 0.9 s gives 19845.
int Samples(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
float TimeOf(int i) { return static_cast<float>(i) / kRate; }

/// xorshift32: small, seeded, the same on every machine.
struct Noise {
    // Xorshift maps zero to zero, so a zero seed would give the same value forever; it is replaced
    // by 1.
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    // Every draw moves the state, so an added or removed draw changes all the noise after it in
    // that clip. White and Range drop the low 8 bits because a float holds the remaining 24
    // exactly, which keeps the upper bound out of reach.
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    /// White noise in [-1, 1).
    float White() { return static_cast<float>(Next() >> 8) / 8388608.0f - 1.0f; }
    /// Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * (static_cast<float>(Next() >> 8) / 16777216.0f); }
    uint32_t state;
};

/// One-pole smoother: a gentle low-pass, also used to smooth control signals.
struct OnePole {
    // Converts a cutoff in Hz to the share of the gap closed per sample: 260 Hz gives a of about
    // 0.071.
    explicit OnePole(float cutoff) : a(1.0f - std::exp(-kTwoPi * cutoff / kRate)) {}
    float Low(float x) { return y += a * (x - y); }
    // Calls Low and so moves the same y. Calling both for one sample would advance the filter
    // twice.
    float High(float x) { return x - Low(x); }
    float a;
    float y = 0.0f;
};

/// A slow random level around 1 - depth to 1 + depth: noise smoothed below `rate` Hz.
struct Sway {
    // Smoothing leaves the noise far below full range; gain lifts it back up before the clamp so
    // that the sway uses its depth.
    Sway(float rate, float depth, float gain) : smooth(rate), depth(depth), gain(gain) {}
    // Takes one draw from the caller's noise. The clamp keeps a high gain from pushing the level
    // past the stated bounds.
    float Next(Noise& rng) { return 1.0f + depth * std::clamp(smooth.Low(rng.White()) * gain, -1.0f, 1.0f); }
    OnePole smooth;
    float depth, gain;
};

/// RBJ biquad filters.
struct Biquad {
    static Biquad BandPass(float f, float q) { return Make(f, q, 2); }
    static Biquad LowPass(float f, float q) { return Make(f, q, 0); }
    static Biquad HighPass(float f, float q) { return Make(f, q, 1); }
    // Transposed direct form II. z1 must be updated before z2, since it needs the old z2. One
    // filter serves one signal, once per sample.
    float Run(float x) {
        float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

private:
    // Kind 0 is low-pass, 1 high-pass, anything else band-pass with a gain of 1 at its centre. f
    // belongs between 0 and half of kRate, and q must be above zero because it divides.
    static Biquad Make(float f, float q, int kind) {
        float w = kTwoPi * f / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        float a0 = 1.0f + alpha;
        Biquad b;
        if (kind == 0) {
            b.b0 = (1.0f - c) / 2.0f;
            b.b1 = 1.0f - c;
            b.b2 = b.b0;
        } else if (kind == 1) {
            b.b0 = (1.0f + c) / 2.0f;
            b.b1 = -(1.0f + c);
            b.b2 = b.b0;
        } else {
            b.b0 = alpha;
            b.b1 = 0.0f;
            b.b2 = -alpha;
        }
        b.a1 = -2.0f * c;
        b.a2 = 1.0f - alpha;
        // Dividing by a0 makes the output's own coefficient 1, which is why Run has no term for
        // it.
        b.b0 /= a0;
        b.b1 /= a0;
        b.b2 /= a0;
        b.a1 /= a0;
        b.a2 /= a0;
        return b;
    }
    // z1 and z2 are the filter's memory. Zero means that it starts from silence.
    float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
};

/// Attack then exponential decay with time constant `tau`.
float Strike(float t, float attack, float tau) {
    // Time before the strike is silent.
    if (t < 0.0f) return 0.0f;
    // With attack 0.001 and tau 0.018 the level reaches 1 after 1 ms and falls to about 0.37
    // another 18 ms later. An attack of 0 never gets to this division.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

/// Adds `event(t)` to the buffer from sample `at` on, for `seconds`.
void AddEvent(Buffer& b, float at, float seconds, const std::function<float(float)>& event) {
    // The event sees time counted from its own start, not the buffer's. An event longer than the
    // space left is cut at the buffer's end, which several clips rely on.
    int start = Samples(at), n = Samples(seconds);
    for (int i = 0; i < n && start + i < static_cast<int>(b.size()); ++i)
        if (start + i >= 0) b[static_cast<size_t>(start + i)] += event(TimeOf(i));
}

// Scales up as well as down until the largest magnitude equals peak. A buffer of zeros is left
// alone, as it would divide by zero.
void Normalize(Buffer& b, float peak) {
    float m = 0.0f;
    for (float x : b) m = std::max(m, std::fabs(x));
    if (m > 0.0f)
        for (float& x : b) x *= peak / m;
}

/// Fades the first and last `seconds` so a one-shot starts and ends in silence.
void Edges(Buffer& b, float seconds) {
    // At most half the buffer, so the two ramps can't overlap in a very short clip.
    int n = std::min(Samples(seconds), static_cast<int>(b.size()) / 2);
    for (int i = 0; i < n; ++i) {
        // The gain is exactly 0 on the outermost samples. The ramp also softens a strike at time
        // 0, so clips with sharp attacks use fades of a few milliseconds. Makers call Normalize
        // afterwards, because the fade may have lowered the peak.
        float g = static_cast<float>(i) / static_cast<float>(n);
        b[static_cast<size_t>(i)] *= g;
        b[b.size() - 1 - static_cast<size_t>(i)] *= g;
    }
}

/// Renders `length + fade` seconds and folds the tail over the head with an
/// equal-power cross-fade, so that the loop's end runs into its start.
Buffer Loop(float length, float fade, const std::function<void(Buffer&)>& render) {
    // For 1 s with a 0.12 s fade, 24696 samples are rendered and 22050 kept. The fade must not be
    // longer than the loop, since the head is overwritten in place.
    int n = Samples(length), f = Samples(fade);
    Buffer raw(static_cast<size_t>(n + f), 0.0f);
    // The callback gets the long buffer and must fill the tail too, so code in it should go by
    // b.size() and not by the loop's length.
    render(raw);
    Buffer out(raw.begin(), raw.begin() + n);
    for (int i = 0; i < f; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(f);
        // Sample n of raw naturally follows sample n - 1, the last one kept. The head therefore
        // starts almost wholly as the tail and moves over to its own sound; the squares of the two
        // gains add up to 1.
        out[static_cast<size_t>(i)] = raw[static_cast<size_t>(i)] * std::sin(t * kPi / 2) + raw[static_cast<size_t>(n + i)] * std::cos(t * kPi / 2);
    }
    return out;
}

/// Impulses at a rate given per sample, fed through resonators: the firing of an engine.
void Firing(Buffer& b, const std::function<float(float)>& rate, std::vector<Biquad> bodies, std::vector<float> gains, Noise& rng,
            float jitter) {
    // Phase counts firings. Starting from 0 puts the first kick one whole period in, not at time
    // 0.
    float phase = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        // At 26 firings a second the phase passes 1 about every 848 samples. Summing the rate lets
        // it change during the clip without upsetting the phase.
        phase += rate(TimeOf(static_cast<int>(i))) / kRate;
        float kick = 0.0f;
        if (phase >= 1.0f) {
            // Keeping the remainder instead of resetting to 0 holds the average rate exact. One
            // subtraction is enough while the rate stays below kRate.
            phase -= 1.0f;
            // Noise is drawn only on a kick, so the rate also decides where the caller's later
            // draws begin.
            kick = 1.0f + jitter * rng.White();
        }
        // The resonators run on the zeros between kicks as well, which is what lets them ring.
        // Needs at least one gain per body; the result is added to what b holds.
        for (size_t k = 0; k < bodies.size(); ++k) b[i] += gains[k] * bodies[k].Run(kick);
    }
}

// ---- the clips ----------------------------------------------------------

Buffer EngineIdle() {
    // 26 firings and the 52 Hz tone both fit the one-second loop in whole cycles, so the tail
    // lines up with the head.
    return Loop(1.0f, 0.12f, [](Buffer& b) {
        Noise rng(11);
        Firing(b, [](float) { return 26.0f; }, {Biquad::BandPass(85, 3), Biquad::BandPass(170, 2.5f), Biquad::BandPass(520, 2)},
               {1.0f, 0.6f, 0.2f}, rng, 0.15f);
        OnePole rumble(260);
        for (size_t i = 0; i < b.size(); ++i) {
            float t = TimeOf(static_cast<int>(i));
            b[i] += 0.05f * std::sin(kTwoPi * 52 * t) + 0.12f * rumble.Low(rng.White());
        }
        Normalize(b, 0.8f);
    });
}

Buffer EngineLoad() {
    // Same build as the idle, with faster firing, higher resonances and more jitter. 38 and 2200
    // are again whole cycles per second of loop.
    return Loop(1.0f, 0.12f, [](Buffer& b) {
        Noise rng(12);
        Firing(b, [](float) { return 38.0f; }, {Biquad::BandPass(140, 3), Biquad::BandPass(420, 2), Biquad::BandPass(1100, 1.5f)},
               {1.0f, 0.55f, 0.25f}, rng, 0.25f);
        Biquad roar = Biquad::BandPass(800, 0.7f);
        for (size_t i = 0; i < b.size(); ++i) {
            float t = TimeOf(static_cast<int>(i));
            // Turbo whistle, faint, on top of the roar of the intake.
            b[i] += 0.18f * roar.Run(rng.White()) + 0.015f * std::sin(kTwoPi * 2200 * t);
        }
        Normalize(b, 0.85f);
    });
}

Buffer HydraulicWhine() {
    return Loop(1.0f, 0.1f, [](Buffer& b) {
        Noise rng(21);
        Biquad hiss = Biquad::BandPass(2500, 1.5f);
        float phase = 0.0f;
        for (size_t i = 0; i < b.size(); ++i) {
            float t = TimeOf(static_cast<int>(i));
            float f = 440.0f + 3.0f * std::sin(kTwoPi * 6 * t);
            // The pitch wobbles, so phase is summed step by step. The wobble averages out over its
            // six whole cycles, leaving 440 cycles in the loop.
            phase += kTwoPi * f / kRate;
            // Swings the level between 0.7 and 1, a hundred times a second.
            float ripple = 1.0f - 0.3f * (0.5f + 0.5f * std::sin(kTwoPi * 100 * t));
            b[i] = ripple * (std::sin(phase) + 0.4f * std::sin(2 * phase) + 0.2f * std::sin(3 * phase)) + 0.8f * hiss.Run(rng.White());
        }
        Normalize(b, 0.6f);
    });
}

Buffer DrillSpinUp() {
    Buffer b(static_cast<size_t>(Samples(0.9f)), 0.0f);
    Biquad body = Biquad::LowPass(1500, 0.9f);
    float phase = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        // Doubles every 0.4 s: 60 Hz at the start, 120 at 0.4 s, 240 from 0.8 s on. That end pitch
        // equals the saw in DrillSpin, so the loop can follow on.
        float f = 60.0f * std::pow(4.0f, std::min(t / 0.8f, 1.0f));
        phase += f / kRate;
        // Phase is in cycles here, and the saw needs it in 0 to 1. Dropping whole cycles doesn't
        // disturb the sine below, which makes four turns per cycle.
        phase -= std::floor(phase);
        float saw = 2.0f * phase - 1.0f;
        float amp = 0.3f + 0.7f * std::min(t / 0.6f, 1.0f);
        b[i] = amp * (body.Run(saw) + 0.2f * std::sin(kTwoPi * phase * 4));
    }
    Edges(b, 0.01f);
    Normalize(b, 0.75f);
    return b;
}

Buffer DrillSpin() {
    return Loop(1.0f, 0.1f, [](Buffer& b) {
        Noise rng(31);
        Biquad body = Biquad::LowPass(1800, 0.9f);
        Biquad teeth = Biquad::BandPass(3000, 2);
        for (size_t i = 0; i < b.size(); ++i) {
            float t = TimeOf(static_cast<int>(i));
            float ph = 240.0f * t;
            float saw = 2.0f * (ph - std::floor(ph)) - 1.0f;
            // The eighth power narrows the sine to 24 short bursts a second: 1 at its crest, but
            // only 0.004 at its midpoint.
            float rattle = std::pow(0.5f + 0.5f * std::sin(kTwoPi * 24 * t), 8.0f);
            b[i] = body.Run(saw) + 0.15f * std::sin(kTwoPi * 960 * t) + 0.5f * rattle * teeth.Run(rng.White());
        }
        Normalize(b, 0.6f);
    });
}

Buffer DrillGrind() {
    return Loop(1.0f, 0.12f, [](Buffer& b) {
        Noise rng(41);
        Biquad crunch = Biquad::BandPass(700, 0.8f);
        Biquad grain = Biquad::BandPass(2200, 1.2f);
        OnePole rumble(120);
        // Level of the latest grain. A new grain replaces it and doesn't add to it, so grit never
        // exceeds 1.
        float grit = 0.0f;
        for (size_t i = 0; i < b.size(); ++i) {
            // Grains of rock caught by the bit: random, about 200 a second.
            if (rng.Range(0, 1) < 200.0f / kRate) grit = rng.Range(0.4f, 1.0f);
            // A per-sample factor of about 0.991, which makes a grain die away with a 5 ms time
            // constant.
            grit *= std::exp(-1.0f / (0.005f * kRate));
            float n = rng.White();
            // Both band-passes share one noise value, while the rumble gets a fresh one and so
            // moves independently.
            b[i] = 0.6f * crunch.Run(n) + grit * grain.Run(n) * 2.0f + 0.8f * rumble.Low(rng.White());
        }
        Normalize(b, 0.75f);
    });
}

Buffer Jackhammer() {
    return Loop(0.5f, 0.02f, [](Buffer& b) {
        Noise rng(51);
        const float blow = 1.0f / 12.0f;
        // Six blows fill the half second. The seventh starts at 0.5 s, inside the tail, and is
        // folded over the first one so that the beat goes on across the seam.
        for (int k = 0; k < 7; ++k) {
            float at = k * blow, amp = rng.Range(0.85f, 1.0f);
            // Filter and noise are new for each blow, so none inherits ringing from the last.
            // Capturing them by reference works because AddEvent finishes calling the event before
            // it returns.
            Biquad body = Biquad::BandPass(1800, 1);
            Noise n(rng.Next());
            AddEvent(b, at, 0.08f, [&](float t) {
                return amp * (body.Run(n.White()) * Strike(t, 0.0005f, 0.012f) + 0.9f * std::sin(kTwoPi * 90 * t) * Strike(t, 0.001f, 0.025f) +
                              0.25f * (std::sin(kTwoPi * 2900 * t) + 0.7f * std::sin(kTwoPi * 4100 * t)) * Strike(t, 0.0005f, 0.04f));
            });
        }
        OnePole air(900);
        for (float& x : b) x += 0.04f * air.Low(rng.White());
        Normalize(b, 0.85f);
    });
}

Buffer RockCrack() {
    Buffer b(static_cast<size_t>(Samples(0.8f)), 0.0f);
    Noise rng(61);
    Biquad snap = Biquad::HighPass(1500, 0.7f);
    Biquad grains = Biquad::BandPass(2500, 1.5f);
    OnePole thump(200), rubble(600);
    float crackle = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        // Crackles start at 400 a second and thin out towards 20 with a 150 ms time constant.
        // Divided by kRate this is the chance per sample, about 0.018 at first.
        float density = 20.0f + 380.0f * std::exp(-t / 0.15f);
        if (rng.Range(0, 1) < density / kRate) crackle = rng.Range(0.3f, 1.0f);
        crackle *= std::exp(-1.0f / (0.002f * kRate));
        float n = rng.White();
        b[i] = snap.Run(n) * Strike(t, 0.0003f, 0.004f) * 1.5f + crackle * grains.Run(n) * 3.0f +
               (std::sin(kTwoPi * 60 * t) + 2.0f * thump.Low(rng.White())) * Strike(t, 0.002f, 0.15f) +
               1.5f * rubble.Low(rng.White()) * Strike(t, 0.02f, 0.3f);
    }
    Edges(b, 0.005f);
    Normalize(b, 0.9f);
    return b;
}

Buffer BucketScrape() {
    return Loop(1.0f, 0.15f, [](Buffer& b) {
        Noise rng(71);
        Biquad scrape = Biquad::BandPass(1200, 2), ring = Biquad::BandPass(3400, 6);
        // Varies between 2/3 and 4/3, so the level below stays within 0.5 to 1.
        Sway sway(8, 1.0f / 3.0f, 8.0f);
        for (size_t i = 0; i < b.size(); ++i) {
            float level = 0.75f * sway.Next(rng);
            float n = rng.White();
            b[i] = level * (scrape.Run(n) + 0.5f * ring.Run(n));
        }
        Normalize(b, 0.6f);
    });
}

Buffer ClayThud() {
    Buffer b(static_cast<size_t>(Samples(0.4f)), 0.0f);
    Noise rng(81);
    OnePole body(400);
    Biquad splat = Biquad::BandPass(900, 1);
    float phase = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        // The pitch drops from 110 Hz towards 55 Hz; summing the phase keeps the falling sine
        // unbroken.
        phase += kTwoPi * (55.0f + 55.0f * std::exp(-t / 0.04f)) / kRate;
        float n = rng.White();
        b[i] = std::sin(phase) * Strike(t, 0.003f, 0.09f) + 1.2f * body.Low(n) * Strike(t, 0.002f, 0.06f) +
               0.3f * splat.Run(n) * Strike(t, 0.001f, 0.025f);
    }
    Edges(b, 0.004f);
    Normalize(b, 0.9f);
    return b;
}

Buffer MagnetHum() {
    return Loop(1.0f, 0.1f, [](Buffer& b) {
        for (size_t i = 0; i < b.size(); ++i) {
            float t = TimeOf(static_cast<int>(i));
            float s = std::sin(kTwoPi * 100 * t);
            float hum = s + 0.5f * std::sin(kTwoPi * 200 * t) + 0.35f * std::sin(kTwoPi * 300 * t) + 0.2f * std::sin(kTwoPi * 400 * t);
            // Tanh flattens the sine's crests towards a square wave, which adds odd harmonics to
            // the hum.
            float buzz = std::tanh(3.0f * s);
            // A slow swell between 0.85 and 1, twice a second. All the tones here have
            // whole-number frequencies, so the one-second loop closes on whole cycles.
            b[i] = (1.0f - 0.15f * (0.5f + 0.5f * std::sin(kTwoPi * 2 * t))) * (hum + 0.2f * buzz);
        }
        Normalize(b, 0.55f);
    });
}

/// A struck piece of steel: inharmonic partials with their own decays and a click.
void Clank(Buffer& b, float at, float amp, float scale, uint32_t seed) {
    const float freqs[] = {420, 1130, 1870, 2710, 3560};
    const float amps[] = {1.0f, 0.6f, 0.45f, 0.3f, 0.2f};
    const float taus[] = {0.35f, 0.22f, 0.15f, 0.1f, 0.07f};
    Biquad click = Biquad::HighPass(2000, 0.7f);
    Noise rng(seed);
    // Scale moves the partials but not their decays: 0.72 lowers 420 Hz to about 302 Hz. Clips
    // shorter than 0.6 s cut the ring off.
    AddEvent(b, at, 0.6f, [&](float t) {
        float v = 0.0f;
        for (int k = 0; k < 5; ++k) v += amps[k] * std::sin(kTwoPi * freqs[k] * scale * t) * Strike(t, 0.0005f, taus[k]);
        return amp * (v + 1.5f * click.Run(rng.White()) * Strike(t, 0.0002f, 0.005f));
    });
}

Buffer ClawClank() {
    Buffer b(static_cast<size_t>(Samples(0.6f)), 0.0f);
    Clank(b, 0.0f, 1.0f, 1.0f, 91);
    // A rebound: half as loud, slightly higher and with its own click noise.
    Clank(b, 0.09f, 0.5f, 1.05f, 92);
    Edges(b, 0.004f);
    Normalize(b, 0.85f);
    return b;
}

Buffer CouplerClunk() {
    Buffer b(static_cast<size_t>(Samples(0.5f)), 0.0f);
    Clank(b, 0.0f, 0.6f, 0.72f, 93);
    // A low thump under the clank gives the weight; it dies out well before the clip ends.
    AddEvent(b, 0.0f, 0.3f, [](float t) { return 1.4f * std::sin(kTwoPi * (70 + 60 * std::exp(-t / 0.03f)) * t) * Strike(t, 0.001f, 0.07f); });
    Edges(b, 0.004f);
    Normalize(b, 0.85f);
    return b;
}

Buffer ConcretePour() {
    return Loop(1.0f, 0.15f, [](Buffer& b) {
        Noise rng(101);
        Biquad flow = Biquad::LowPass(500, 0.7f), slush = Biquad::BandPass(1500, 0.7f);
        Sway sway(3, 0.25f, 10.0f);
        for (size_t i = 0; i < b.size(); ++i) {
            float s = 0.8f * sway.Next(rng);
            b[i] = 0.9f * flow.Run(rng.White()) + 0.15f * s * slush.Run(rng.White());
        }
        // Bubbles rising through the mix, about eighteen a second.
        float at = 0.0f;
        // Runs over the tail too, so the fold has bubbles on both sides. Gaps average 0.055 s, and
        // every gap is at least 0.02 s, so the loop ends.
        while (at < TimeOf(static_cast<int>(b.size()))) {
            float len = rng.Range(0.03f, 0.06f), amp = rng.Range(0.2f, 0.5f), f0 = rng.Range(150, 220);
            AddEvent(b, at, len, [=](float t) {
                // Since f itself grows while it multiplies t, the heard pitch climbs twice as fast
                // as f, from f0 to about 4.2 times f0.
                float f = f0 + (f0 * 1.6f) * (t / len);
                // The half sine brings each bubble in from zero and back to zero, so none clicks.
                return amp * std::sin(kTwoPi * f * t) * std::sin(kPi * t / len);
            });
            at += rng.Range(0.02f, 0.09f);
        }
        Normalize(b, 0.65f);
    });
}

Buffer TruckDriveOff() {
    Buffer b(static_cast<size_t>(Samples(3.0f)), 0.0f);
    Noise rng(111);
    // Revs climb, dip at the gear change, climb again.
    auto rate = [](float t) { return t < 1.4f ? 28.0f + 22.0f * (t / 1.4f) : 36.0f + 19.0f * std::min((t - 1.4f) / 0.8f, 1.0f); };
    // Must come before the loop below, which scales the engine together with the gravel. The rate
    // climbs from 28 to 50, drops to 36 at 1.4 s and reaches 55 at 2.2 s.
    Firing(b, rate, {Biquad::BandPass(120, 3), Biquad::BandPass(380, 2), Biquad::BandPass(900, 1.5f)}, {1.0f, 0.5f, 0.2f}, rng, 0.2f);
    OnePole gravel(900);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        // Full level for 1.5 s, then fading to about 0.05 at the end; Edges takes away the rest.
        float away = t < 1.5f ? 1.0f : std::exp(-(t - 1.5f) / 0.5f);
        float in = std::min(t / 0.1f, 1.0f);
        b[i] = in * away * (b[i] + 0.25f * gravel.Low(rng.White()) * 4.0f);
    }
    Edges(b, 0.01f);
    Normalize(b, 0.8f);
    return b;
}

Buffer SuccessSting() {
    Buffer b(static_cast<size_t>(Samples(1.4f)), 0.0f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int k = 0; k < 4; ++k) {
        float f = notes[k], tau = k == 3 ? 0.7f : 0.45f;
        // Notes start 0.09 s apart and overlap. Each asks for 1.4 s but is cut at the clip's end,
        // so the last one gets 1.13 s.
        AddEvent(b, 0.09f * k, 1.4f, [=](float t) {
            float tone = std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t) + 0.12f * std::sin(kTwoPi * 3 * f * t);
            float bell = 0.08f * std::sin(kTwoPi * 2.76f * f * t) * Strike(t, 0.002f, 0.08f);
            return (tone * Strike(t, 0.005f, tau) + bell) * 0.5f;
        });
    }
    // Enters with the last note, at 3 times 0.09 s, and doubles its frequency as a soft shimmer.
    AddEvent(b, 0.27f, 1.1f, [](float t) { return 0.06f * std::sin(kTwoPi * 2093 * t) * Strike(t, 0.02f, 0.4f); });
    // The last note is still at about a fifth of its level here, so without this fade the clip
    // would end in a click.
    Edges(b, 0.01f);
    Normalize(b, 0.8f);
    return b;
}

Buffer ButtonTap() {
    Buffer b(static_cast<size_t>(Samples(0.09f)), 0.0f);
    Noise rng(121);
    Biquad click = Biquad::HighPass(3000, 0.7f);
    float phase = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        // A quick drop from 1500 Hz towards 900 Hz.
        phase += kTwoPi * (900.0f + 600.0f * std::exp(-t / 0.01f)) / kRate;
        b[i] = std::sin(phase) * Strike(t, 0.001f, 0.018f) + 0.4f * click.Run(rng.White()) * Strike(t, 0.0002f, 0.002f);
    }
    Edges(b, 0.002f);
    Normalize(b, 0.7f);
    return b;
}

/// A dull knock: a falling sine and a burst of low noise.
Buffer Knock(float seconds, float fHigh, float fLow, float tau, float noiseCut, uint32_t seed) {
    Buffer b(static_cast<size_t>(Samples(seconds)), 0.0f);
    Noise rng(seed);
    OnePole body(noiseCut);
    float phase = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = TimeOf(static_cast<int>(i));
        // The pitch falls with half the time constant of the loudness, so it has mostly settled
        // while the knock can still be heard. The light impact goes from 220 towards 160 Hz with
        // 15 ms.
        phase += kTwoPi * (fLow + (fHigh - fLow) * std::exp(-t / (tau * 0.5f))) / kRate;
        b[i] = std::sin(phase) * Strike(t, 0.001f, tau) + 1.5f * body.Low(rng.White()) * Strike(t, 0.001f, tau * 0.5f);
    }
    Edges(b, 0.003f);
    Normalize(b, 0.85f);
    return b;
}

Buffer LeverClack() {
    Buffer b(static_cast<size_t>(Samples(0.2f)), 0.0f);
    // Two clacks 40 ms apart, the second half as loud. They are pure sines, so no seed is needed.
    for (int k = 0; k < 2; ++k) {
        float amp = k == 0 ? 1.0f : 0.5f;
        AddEvent(b, 0.04f * k, 0.15f, [=](float t) {
            return amp * ((std::sin(kTwoPi * 1800 * t) + 0.6f * std::sin(kTwoPi * 3200 * t)) * Strike(t, 0.0003f, 0.02f) +
                          std::sin(kTwoPi * 150 * t) * Strike(t, 0.001f, 0.03f));
        });
    }
    Edges(b, 0.002f);
    Normalize(b, 0.75f);
    return b;
}

// The name serves both as the command-line argument and as the file name without its extension.
struct Recipe {
    const char* name;
    std::function<Buffer()> make;
};

const std::vector<Recipe>& Recipes() {
    // Built on the first call and kept, so the returned reference stays valid while main runs. Its
    // order is the order of writing and of the usage text.
    static const std::vector<Recipe> list = {
        {"engine_idle", EngineIdle},
        {"engine_load", EngineLoad},
        {"hydraulic_whine", HydraulicWhine},
        {"drill_spinup", DrillSpinUp},
        {"drill_spin", DrillSpin},
        {"drill_grind", DrillGrind},
        {"jackhammer", Jackhammer},
        {"rock_crack", RockCrack},
        {"bucket_scrape", BucketScrape},
        {"clay_thud", ClayThud},
        {"magnet_hum", MagnetHum},
        {"claw_clank", ClawClank},
        {"coupler_clunk", CouplerClunk},
        {"concrete_pour", ConcretePour},
        {"truck_drive_off", TruckDriveOff},
        {"success_sting", SuccessSting},
        {"button_tap", ButtonTap},
        {"lever_clack", LeverClack},
        {"impact_light", [] { return Knock(0.15f, 220, 160, 0.03f, 1500, 131); }},
        {"impact_medium", [] { return Knock(0.25f, 130, 80, 0.06f, 800, 132); }},
        {"impact_heavy", [] { return Knock(0.4f, 80, 45, 0.13f, 400, 133); }},
    };
    return list;
}

void Put16(std::FILE* f, uint16_t v) {
    // Low byte first, as WAV requires, whatever the byte order of the machine.
    std::fputc(v & 0xFF, f);
    std::fputc(v >> 8, f);
}
void Put32(std::FILE* f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v & 0xFFFF));
    Put16(f, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::string& path, const Buffer& b) {
    // Written beside the target and renamed only when complete, so a failed write leaves an
    // existing clip as it was.
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    uint32_t data = static_cast<uint32_t>(b.size() * 2);
    std::fputs("RIFF", f);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples.
    Put32(f, 36 + data);
    std::fputs("WAVEfmt ", f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, kRate);
    // Bytes per second, followed by bytes per sample and bits per sample. These and the factor 2
    // in data must change together if the format does.
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    std::fputs("data", f);
    Put32(f, data);
    for (float x : b) {
        // Without the clamp a value above 1 would wrap to the opposite sign in 16 bits. Full scale
        // is 32767 both ways.
        long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        Put16(f, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    // Closing flushes the last buffered bytes, so it has to succeed before the rename.
    bool ok = std::fclose(f) == 0;
    return ok && std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

// Returns 2 for missing arguments or when no name matches, 1 when a file can't be written. The
// output folder is not created here.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_forge OUTPUT_DIR [CLIP...]\nclips:");
        for (const Recipe& r : Recipes()) std::fprintf(stderr, " %s", r.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::string dir = argv[1];
    // Empty when only the folder is given, which selects every clip.
    std::vector<std::string> wanted(argv + 2, argv + argc);
    int written = 0;
    for (const Recipe& r : Recipes()) {
        // The walk goes over recipes, not arguments, so clips come out in list order and a name
        // given twice is written once.
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), r.name) == wanted.end()) continue;
        Buffer b = r.make();
        std::string path = dir + "/" + r.name + ".wav";
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "sound_forge: cannot write %s\n", path.c_str());
            // Stops at the first failure; clips already written stay.
            return 1;
        }
        std::printf("%-18s %5.2f s  %s\n", r.name, static_cast<double>(b.size()) / kRate, path.c_str());
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "sound_forge: no clip of that name\n");
        return 2;
    }
    return 0;
}
