#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/render/Particle.h"

namespace eng {

/// Simulated on the CPU every frame (also headless) and drawn as camera-facing
/// billboards. Particles leave along the object's forward axis (+z) inside a
/// cone of `shapeAngle` degrees from a disc of `shapeRadius`.
class ParticleSystem : public Behaviour {
    ENG_REFLECTED(ParticleSystem);

public:
    float duration = 5.0f;  ///< seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 2.0f;
    float startSpeed = 2.0f;
    float startSpeedRandomness = 0.0f;  ///< 0..1: the speed varies by up to this fraction
    float startSize = 0.3f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;  ///< times the world's gravity (9.81 m/s² down)
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    float emissionRate = 10.0f;  ///< particles per second while emitting
    std::vector<float> burstTimes;  ///< seconds into each cycle, ascending
    std::vector<int> burstCounts;   ///< particles per burst, same order as burstTimes
    float shapeAngle = 25.0f;       ///< cone half angle in degrees
    float shapeRadius = 0.1f;
    bool colorOverLifetime = false;
    Color endColor{1, 1, 1, 0};  ///< colour multiplier reached at death (with colorOverLifetime)
    float endSizeMultiplier = 1.0f;  ///< size multiplier reached at death
    std::string material;  ///< material name; empty uses a soft white disc
    int randomSeed = 0;    ///< 0 picks a different seed per system

    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    /// Emits `count` particles now (even while stopped).
    void Emit(int count);
    /// Advances by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);

    /// Playing: emitting, or paused, or finishing its particles after a non-looping cycle.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Colour and size of a particle now, with the over-lifetime changes applied.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    /// World-space box around the live particles.
    Bounds bounds() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    float Random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    size_t nextBurst_ = 0;
    RandomGenerator random_{1};
    bool seeded_ = false;
};

}  // namespace eng
