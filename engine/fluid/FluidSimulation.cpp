/*
 * Moves a fluid made of particles that push on each other and on collider shapes. Step splits the
 * time into sub-steps; in each, gravity and viscosity change velocities, the particles move, Relax
 * and Collide correct the positions, and the velocity is taken back from the distance really
 * covered. After the sub-steps UpdateRest puts settled particles to sleep and may remove them. The
 * state lies in parallel arrays with one entry per particle, oldest first, so whatever adds or
 * removes particles must treat all of them alike.
 */
#include "engine/fluid/FluidSimulation.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The interaction radius in particle radii: about two particle spacings, so a
// particle in the bulk sees a few dozen neighbours.
constexpr float kRadiusFactor = 3.2f;

// Density a particle has in a cubic packing one diameter apart: the level the relaxation aims for.
float LatticeDensity(float spacing, float h) {
    // With a spacing of 2 radii and h of 3.2 radii, 6 neighbours at q = 0.625 and 12 at q = 0.884
    // count, giving about 1.006 for practically every particle size. The particle itself is left
    // out, as it is in the grid rows Relax sums.
    float rho = 0.0f;
    int n = static_cast<int>(std::ceil(h / spacing));
    for (int z = -n; z <= n; ++z)
        for (int y = -n; y <= n; ++y)
            for (int x = -n; x <= n; ++x) {
                if (x == 0 && y == 0 && z == 0) continue;
                float r = spacing * std::sqrt(static_cast<float>(x * x + y * y + z * z));
                float q = r / h;
                if (q < 1.0f) rho += (1.0f - q) * (1.0f - q);
            }
    return rho;
}

}  // namespace

// Clamps the input and derives the values the step uses, so h_ and restDensity_ always belong to
// the same particle radius. The default viscosity of 0.8 gives sigma_ 9.6, beta_ 3.2 and friction_
// 0.63.
void FluidSimulation::SetMaterial(const FluidMaterial& m) {
    material_ = m;
    material_.particleRadius = std::max(0.005f, m.particleRadius);
    material_.viscosity = std::clamp(m.viscosity, 0.0f, 1.0f);
    h_ = kRadiusFactor * material_.particleRadius;
    restDensity_ = LatticeDensity(2.0f * material_.particleRadius, h_);
    // Thick fluids damp relative motion strongly (linear and quadratic terms)
    // and cling to what they touch.
    sigma_ = 12.0f * material_.viscosity;
    beta_ = 4.0f * material_.viscosity;
    friction_ = 0.15f + 0.6f * material_.viscosity;
}

float FluidSimulation::particleMass() const {
    float d = 2.0f * material_.particleRadius;
    // A particle stands for its whole cube in the packing, gaps included: 0.1 m wide at density
    // 2400 weighs 2.4 kg.
    return material_.density * d * d * d;
}

int FluidSimulation::sleepingCount() const {
    return static_cast<int>(std::count(asleep_.begin(), asleep_.end(), 1));
}

bool FluidSimulation::Add(Vector3 position, Vector3 velocity) {
    if (settings.maxParticles <= 0) return false;
    if (count() >= settings.maxParticles) {
        // The oldest are at the front: shift the rest down, keeping birth order.
        const auto excess = static_cast<std::ptrdiff_t>(count() - settings.maxParticles + 1);
        // Usually one goes, but a lowered limit drops more: 100 particles with a limit of 60 lose
        // 41, and the new one makes 60. Indices shift; serials stay with their particles.
        auto dropFront = [excess](auto& v) { v.erase(v.begin(), v.begin() + excess); };
        dropFront(x_);
        dropFront(v_);
        dropFront(prev_);
        dropFront(rest_);
        dropFront(anchor_);
        dropFront(asleep_);
        dropFront(serial_);
        retired_ += excess;
    }
    x_.push_back(position);
    prev_.push_back(position);
    v_.push_back(velocity);
    rest_.push_back(0.0f);
    anchor_.push_back(position);
    asleep_.push_back(0);
    serial_.push_back(nextSerial_++);
    return true;
}

// Step count, serial numbering and running totals carry on, so serials are not reused.
void FluidSimulation::Clear() {
    x_.clear();
    v_.clear();
    prev_.clear();
    rest_.clear();
    anchor_.clear();
    asleep_.clear();
    serial_.clear();
}

void FluidSimulation::RemoveAt(const std::vector<char>& remove) {
    // Stable, so that the list stays in birth order.
    size_t w = 0;
    // The write index never passes the read index, so no entry is overwritten before it is read.
    // The mask needs an entry for every particle.
    for (size_t r = 0; r < x_.size(); ++r) {
        if (remove[r]) continue;
        x_[w] = x_[r];
        v_[w] = v_[r];
        prev_[w] = prev_[r];
        rest_[w] = rest_[r];
        anchor_[w] = anchor_[r];
        asleep_[w] = asleep_[r];
        serial_[w] = serial_[r];
        ++w;
    }
    x_.resize(w);
    v_.resize(w);
    prev_.resize(w);
    rest_.resize(w);
    anchor_.resize(w);
    asleep_.resize(w);
    serial_.resize(w);
}

void FluidSimulation::Step(float dt, const std::vector<FluidShape>& shapes, FluidContactReport* report) {
    ++steps_;
    // Done before the early return, so an idle step leaves no contacts from an earlier one.
    if (report) {
        report->step = steps_;
        report->contacts.clear();
    }
    // Written as a negation so that a NaN dt is refused too.
    if (!(dt > 0.0f) || x_.empty()) return;
    int n = std::max(1, settings.substeps);
    float sub = dt / static_cast<float>(n);
    // Only the last sub-step reports, or a contact would be listed once per sub-step. Its particle
    // indices are those from before UpdateRest removes any.
    for (int s = 0; s < n; ++s) SubStep(sub, shapes, s == n - 1 ? report : nullptr);
    UpdateRest(dt);
}

void FluidSimulation::SubStep(float dt, const std::vector<FluidShape>& shapes, FluidContactReport* report) {
    const size_t n = x_.size();
    for (size_t i = 0; i < n; ++i)
        if (!asleep_[i]) v_[i] += settings.gravity * dt;
    // Neighbours come from the positions before the move; Relax reuses these rows but measures the
    // distances afresh.
    grid_.Build(x_, asleep_, h_);
    ApplyViscosity(dt);
    for (size_t i = 0; i < n; ++i) {
        // Must precede the move: both the final velocity and the friction in Collide are measured
        // from here.
        prev_[i] = x_[i];
        if (!asleep_[i]) x_[i] += v_[i] * dt;
    }
    Relax(dt);
    Collide(shapes, report);
    const float inv = 1.0f / dt;
    const float maxSpeed2 = settings.maxSpeed * settings.maxSpeed;
    for (size_t i = 0; i < n; ++i) {
        if (asleep_[i]) {
            v_[i] = Vector3::zero();
            continue;
        }
        // Pushes and friction thus turn into velocity: 0.01 m covered in 0.005 s becomes 2 m/s.
        Vector3 v = (x_[i] - prev_[i]) * inv;
        float s2 = v.sqrMagnitude();
        if (s2 > maxSpeed2) v = v * (settings.maxSpeed / std::sqrt(s2));
        v_[i] = v;
    }
}

void FluidSimulation::ApplyViscosity(float dt) {
    // Pair by pair, in the grid's fixed order: each pair once, at least one of them awake.
    const float invH = 1.0f / h_;
    const std::vector<int>& pairs = grid_.pairs();
    for (size_t k = 0, m = pairs.size(); k < m; k += 2) {
        const size_t i = static_cast<size_t>(pairs[k]), j = static_cast<size_t>(pairs[k + 1]);
        Vector3 d = x_[j] - x_[i];
        float r2 = d.sqrMagnitude();
        // Coinciding particles have no direction between them.
        if (r2 < 1e-14f) continue;
        float r = std::sqrt(r2);
        Vector3 dir = d / r;
        float q = r * invH;
        if (q >= 1.0f) continue;
        // Positive when the two approach; separating pairs are left alone. At u = 1, q = 0.5, dt =
        // 0.005 and default viscosity the impulse is 0.032 m/s. Its cap at u means a pair can stop
        // closing but not bounce back.
        float u = Vector3::Dot(v_[i] - v_[j], dir);
        if (u <= 0.0f) continue;
        // Impulse that cancels part of the approach speed; a sleeping partner takes none of it.
        float impulse = std::min(dt * (1.0f - q) * (sigma_ * u + beta_ * u * u), u);
        Vector3 I = dir * impulse;
        if (asleep_[j]) {
            v_[i] -= I;
        } else if (asleep_[i]) {
            v_[j] += I;
        } else {
            // Equal halves keep the pair's total momentum. Later pairs see these new velocities,
            // so the result depends on pair order.
            v_[i] -= I * 0.5f;
            v_[j] += I * 0.5f;
        }
    }
}

// Measures how crowded each awake particle is, then moves it and its neighbours along their
// connecting lines. Positions change in place, so later particles react to earlier corrections.
void FluidSimulation::Relax(float dt) {
    const size_t n = x_.size();
    const float invH = 1.0f / h_;
    const float dt2 = dt * dt * 10000.0f;  // stiffness is given per (0.01 s)²
    // A quarter radius per 0.01 s: radius 0.05 at dt = 0.005 allows 0.00625 m.
    const float maxPush = 0.25f * material_.particleRadius * dt * 100.0f;
    for (size_t i = 0; i < n; ++i) {
        if (asleep_[i]) continue;
        const int begin = grid_.begin(i), end = grid_.end(i);
        const std::vector<int>& list = grid_.list();
        // The distances stay valid for the second loop because x_[i] moves only after it and each
        // neighbour moves only at its own entry.
        rowDist_.resize(static_cast<size_t>(end - begin));
        float rho = 0.0f, rhoNear = 0.0f;
        for (int k = begin; k < end; ++k) {
            float r = (x_[list[k]] - x_[i]).magnitude();
            rowDist_[k - begin] = r;
            float q = r * invH;
            if (q >= 1.0f) continue;
            float a = 1.0f - q;
            rho += a * a;
            rhoNear += a * a * a;
        }
        // Below the rest density this is negative and draws neighbours together; the near term
        // grows fastest at short range and keeps them from clumping.
        float pressure = settings.stiffness * (rho - restDensity_);
        float pressureNear = settings.nearStiffness * rhoNear;
        Vector3 dx;
        for (int k = begin; k < end; ++k) {
            float r = rowDist_[k - begin];
            float q = r * invH;
            if (q >= 1.0f || r < 1e-7f) continue;
            size_t j = static_cast<size_t>(list[k]);
            float a = 1.0f - q;
            Vector3 D = (x_[j] - x_[i]) * ((dt2 * (pressure * a + pressureNear * a * a)) * h_ / r);
            float d2 = D.sqrMagnitude();
            if (d2 > maxPush * maxPush) D = D * (maxPush / std::sqrt(d2));
            // A sleeper must not move, so the awake particle takes the whole correction instead of
            // half.
            if (asleep_[j]) {
                dx -= D;
            } else {
                x_[j] += D * 0.5f;
                dx -= D * 0.5f;
            }
        }
        // Overlapping births (a dense stream) would otherwise fling particles apart in one sub-step.
        float m2 = dx.sqrMagnitude();
        if (m2 > maxPush * maxPush) dx = dx * (maxPush / std::sqrt(m2));
        x_[i] += dx;
    }
}

void FluidSimulation::Collide(const std::vector<FluidShape>& shapes, FluidContactReport* report) {
    const float r = material_.particleRadius;
    const size_t n = x_.size();
    for (size_t i = 0; i < n; ++i) {
        if (asleep_[i]) continue;
        Vector3 p = x_[i];
        for (const FluidShape& s : shapes) {
            Bounds b = s.bounds();
            // Contacts are reported up to a centre distance of 2r, so the box must grow by as much
            // or it would reject them.
            b.extents += Vector3::one() * (2.0f * r);
            if (!b.Contains(p)) continue;
            float d;
            Vector3 nrm;
            if (!s.Distance(p, d, nrm)) continue;
            float gap = d - r;
            // Gap runs from the particle's surface to the wall. With r = 0.05, a distance of 0.08
            // leaves 0.03, which is reported but not pushed; 0.03 gives -0.02 and a push of 0.02.
            if (gap >= r) continue;
            if (report) report->contacts.push_back({static_cast<int>(i), s.index, gap, p - nrm * d, nrm});
            if (gap >= 0.0f) continue;
            p += nrm * (-gap);
            // Friction: keep only part of the sliding move of this sub-step.
            Vector3 move = p - prev_[i];
            Vector3 tangent = move - nrm * Vector3::Dot(move, nrm);
            // With friction_ 0.63 a slide of 0.01 m keeps 0.0037 m, and the velocity drops with
            // it. The corrected p goes on to the next shape.
            p -= tangent * friction_;
        }
        x_[i] = p;
    }
}

void FluidSimulation::UpdateRest(float dt) {
    // Resting is judged by drift from where the rest began, not by the speed of
    // one step: a settled pile trembles a little under its own pressure.
    const float reach = settings.sleepSpeed * settings.sleepDelay;
    const float reach2 = reach * reach;
    bool anyRemoved = false;
    std::vector<char>& remove = removeMask_;
    for (size_t i = 0; i < x_.size(); ++i) {
        // Sleepers keep counting, since their lifetime below is measured on the same clock.
        if (asleep_[i] || (x_[i] - anchor_[i]).sqrMagnitude() < reach2) {
            rest_[i] += dt;
        } else {
            rest_[i] = 0.0f;
            // Drifting out of reach starts a new rest from the current place.
            anchor_[i] = x_[i];
        }
        if (!asleep_[i] && rest_[i] >= settings.sleepDelay) {
            asleep_[i] = 1;
            v_[i] = Vector3::zero();
        }
        // A restLifetime of 0 or less keeps sleepers for good.
        if (asleep_[i] && settings.restLifetime > 0.0f && rest_[i] >= settings.sleepDelay + settings.restLifetime) {
            if (!anyRemoved) remove.assign(x_.size(), 0);
            remove[i] = 1;
            anyRemoved = true;
        }
    }
    // Removal waits until the loop is over, as it shifts the indices the loop and the mask rely
    // on.
    if (anyRemoved) {
        long long before = count();
        RemoveAt(remove);
        removedAtRest_ += before - count();
    }
}

}  // namespace eng
