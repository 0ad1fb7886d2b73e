/*
 * Simulates particles on the CPU. Update() passes the frame time to Simulate(), which ages, moves
 * and removes the live particles, then emits bursts and a steady stream through Emit() and
 * EmitOne(). Play(), Pause() and Stop() only set the flags and cycle counters that Simulate()
 * reads. Positions are stored in local or world space according to simulationSpace, and bounds()
 * converts them to world space.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

ENG_ENUM(eng::ParticleSimulationSpace) {
    value("Local", eng::ParticleSimulationSpace::Local);
    value("World", eng::ParticleSimulationSpace::World);
}

ENG_COMPONENT(eng::ParticleSystem) {
    field("duration", &eng::ParticleSystem::duration);
    field("looping", &eng::ParticleSystem::looping);
    field("playOnAwake", &eng::ParticleSystem::playOnAwake);
    field("startLifetime", &eng::ParticleSystem::startLifetime);
    field("startSpeed", &eng::ParticleSystem::startSpeed);
    field("startSpeedRandomness", &eng::ParticleSystem::startSpeedRandomness);
    field("startSize", &eng::ParticleSystem::startSize);
    field("startColor", &eng::ParticleSystem::startColor);
    field("gravityModifier", &eng::ParticleSystem::gravityModifier);
    field("simulationSpace", &eng::ParticleSystem::simulationSpace);
    field("maxParticles", &eng::ParticleSystem::maxParticles, eng::FieldLimit::Range(0, eng::limits::kMaxParticlesPerSystem));
    field("emissionRate", &eng::ParticleSystem::emissionRate);
    field("burstTimes", &eng::ParticleSystem::burstTimes);
    field("burstCounts", &eng::ParticleSystem::burstCounts);
    field("shapeAngle", &eng::ParticleSystem::shapeAngle);
    field("shapeRadius", &eng::ParticleSystem::shapeRadius);
    field("colorOverLifetime", &eng::ParticleSystem::colorOverLifetime);
    field("endColor", &eng::ParticleSystem::endColor);
    field("endSizeMultiplier", &eng::ParticleSystem::endSizeMultiplier);
    field("material", &eng::ParticleSystem::material);
    field("randomSeed", &eng::ParticleSystem::randomSeed);
}

namespace eng {

namespace {
constexpr float kGravity = 9.81f;
// Source of seeds for systems whose randomSeed is 0; the atomic step gives each a different start,
// and unsigned overflow simply wraps.
std::atomic<uint32_t> g_nextSeed{0x9e3779b9u};
}  // namespace

// Seeds once. Play() and Emit() call it too, so they work before the component has been awakened.
void ParticleSystem::Awake() {
    if (!seeded_) {
        random_ = RandomGenerator(randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : g_nextSeed.fetch_add(0x6d2b79f5u));
        seeded_ = true;
    }
}

void ParticleSystem::OnEnable() {
    World::Current().GetSystem<RenderSystem>().Add(this);
    // A system that was playing when disabled carries on from where it was instead of restarting.
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() {
    if (World* w = World::CurrentOrNull())
        if (auto* rs = w->FindSystem<RenderSystem>()) rs->Remove(this);
}

float ParticleSystem::Random01() { return random_.value(); }

void ParticleSystem::Play() {
    if (!seeded_) Awake();
    // After a pause this only resumes, keeping the cycle time and pending bursts.
    if (paused_) {
        paused_ = false;
        return;
    }
    // Calling Play() while emitting leaves the cycle alone. After emission has ended it starts a
    // new cycle, and particles still alive are kept.
    if (!emitting_) {
        time_ = 0.0f;
        emitAccumulator_ = 0.0f;
        nextBurst_ = 0;
    }
    playing_ = true;
    emitting_ = true;
}

// isPlaying() turns false at once, even when particles are left; Simulate() still moves those
// until they die.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (!seeded_) Awake();
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Requests beyond the limit are dropped, not queued; a negative maxParticles counts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    Particle p;
    // A point on the disc and a direction inside the cone, both around local +z.
    float a = Random01() * 2.0f * Mathf::PI;
    // The square root spreads points evenly over the area: a random 0.25 gives half the radius,
    // and that inner disc holds a quarter of the area.
    float r = std::sqrt(Random01()) * std::max(0.0f, shapeRadius);
    // Stops at 89 degrees because the tangent grows without bound towards 90.
    float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    float ca = std::cos(a), sa = std::sin(a);
    Vector3 localPos{ca * r, sa * r, 0.0f};
    // Ties direction to position: the centre leaves straight ahead, the rim at the full angle.
    // With no radius there is no position to go by, so a random value fills the cone.
    float edge = shapeRadius > 0 ? r / shapeRadius : std::sqrt(Random01());
    Vector3 localDir = Vector3(ca * spread * edge, sa * spread * edge, 1.0f).normalized();
    // With startSpeed 2 and randomness 0.25, a random 0 gives 1.5 and a random 1 gives 2.5.
    float speed = startSpeed * (1.0f + (Random01() * 2.0f - 1.0f) * Mathf::Clamp01(startSpeedRandomness));
    if (simulationSpace == ParticleSimulationSpace::World) {
        Transform* t = transform();
        p.position = t->TransformPoint(localPos);
        p.velocity = t->TransformDirection(localDir) * speed;
    } else {
        p.position = localPos;
        p.velocity = localDir * speed;
    }
    p.startColor = startColor;
    p.startSize = startSize;
    // The small minimum keeps the later division by lifetime valid.
    p.lifetime = std::max(1e-3f, startLifetime);
    p.rotation = Random01() * 360.0f;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // The negated comparison also rejects NaN; an infinite dt would keep the emission loop below
    // from finishing.
    if (paused_ || !(dt > 0.0f) || !std::isfinite(dt)) return;
    // Age and move the live particles.
    Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
    // Local particles are stored in the object's axes, so world down is converted to them;
    // otherwise a tilted object would make particles fall sideways.
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.0f)
        gravity = transform()->InverseTransformDirection(gravity);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so the dead make room under maxParticles and new particles are not
    // aged by this step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) {
        if (particles_.empty()) playing_ = false;
        return;
    }
    float cycle = std::max(1e-3f, duration);
    float remaining = dt;
    // Splits dt at cycle ends: with duration 5, time_ 4.9 and dt 0.3, it emits for 0.1, wraps,
    // then emits for 0.2. A cycle that does not loop drops the rest.
    while (remaining > 0.0f && emitting_) {
        float step = std::min(remaining, cycle - time_);
        float end = time_ + step;
        // Strictly before end, so a burst at 0 fires in the first step. Times must ascend, since a
        // later entry waits for those before it. A time without a count emits nothing.
        while (nextBurst_ < burstTimes.size() && burstTimes[nextBurst_] < end) {
            Emit(nextBurst_ < burstCounts.size() ? std::max(0, burstCounts[nextBurst_]) : 0);
            ++nextBurst_;
        }
        // Carries the fraction over: at 10 per second and 0.016 s steps, the seventh step reaches
        // 1.12, emits one and keeps 0.12.
        emitAccumulator_ += step * std::max(0.0f, emissionRate);
        int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(n);
        Emit(n);
        time_ = end;
        remaining -= step;
        // The tolerance absorbs rounding in the summed time.
        if (time_ >= cycle - 1e-6f) {
            if (looping) {
                time_ = 0.0f;
                nextBurst_ = 0;
            } else {
                emitting_ = false;
                time_ = cycle;
            }
        }
        // A duration shortened below time_ makes the step negative; leaving here prevents the
        // remaining time from growing.
        if (step <= 0.0f) break;
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime) return p.startColor;
    // The multiplier runs from white to endColor, so an end alpha of 0 halves the alpha at
    // mid-life.
    return p.startColor * Color::Lerp(Color::white(), endColor, p.normalizedAge());
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    // Start size 0.3 with a multiplier of 3 gives 0.6 at mid-life.
    return p.startSize * Mathf::LerpUnclamped(1.0f, endSizeMultiplier, Mathf::Clamp01(p.normalizedAge()));
}

Bounds ParticleSystem::bounds() const {
    // With no particles the result is a box of no size at the object's position.
    Bounds b(transform()->position(), Vector3::zero());
    bool first = true;
    for (auto& p : particles_) {
        Vector3 w = simulationSpace == ParticleSimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
        float s = CurrentSize(p) * 0.5f;
        if (first) {
            // The first particle replaces the starting box, so the object's own position does not
            // stretch the result.
            b.SetMinMax(w - Vector3::one() * s, w + Vector3::one() * s);
            first = false;
        } else {
            b.Encapsulate(w - Vector3::one() * s);
            b.Encapsulate(w + Vector3::one() * s);
        }
    }
    return b;
}

}  // namespace eng
