/*
 * Drives the machine's looping sounds from how fast its joints move. Each LateUpdate compares the
 * joints' pose with the last stored one, takes the busiest movement as a motion from 0 to 1, eases
 * the load toward it and sets pitch and volume from the two. It then compares the lever and the
 * mounted tool with their last state to fire the one-shots. Start takes the first lever and tool
 * readings, so the state the scene begins with makes no sound.
 */
#include "game/feedback/MachineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/digger/Digger.h"
#include "game/digger/SimpleDiggerInput.h"

ENG_COMPONENT(MachineSound) {
    field("engine", &MachineSound::engine);
    field("engineLoad", &MachineSound::engineLoad);
    field("hydraulics", &MachineSound::hydraulics);
    field("leverClick", &MachineSound::leverClick);
    field("toolMount", &MachineSound::toolMount);
    field("idlePitch", &MachineSound::idlePitch);
    field("fullPitch", &MachineSound::fullPitch);
    field("idleVolume", &MachineSound::idleVolume);
    field("fullVolume", &MachineSound::fullVolume);
    field("loadVolume", &MachineSound::loadVolume);
    field("hydraulicVolume", &MachineSound::hydraulicVolume);
    field("hydraulicIdlePitch", &MachineSound::hydraulicIdlePitch);
    field("hydraulicFullPitch", &MachineSound::hydraulicFullPitch);
    field("fullSwingSpeed", &MachineSound::fullSwingSpeed);
    field("riseRate", &MachineSound::riseRate);
    field("fallRate", &MachineSound::fallRate);
}

namespace {

float AngleDelta(float a, float b) { return std::fabs(eng::Mathf::DeltaAngle(a, b)); }

// Length of the hand's travel between its two end stops, which turns lift speed into whole ranges
// per second. The result of 1 for missing or coinciding stops keeps the caller from dividing by
// zero.
float LiftRange(const Hand& hand) {
    if (!hand.minimumLocalYArmTransform || !hand.maximumLocalYArmTransform) return 1.0f;
    float r = eng::Vector3::Distance(hand.minimumLocalYArmTransform->localPosition(), hand.maximumLocalYArmTransform->localPosition());
    return r > 1e-4f ? r : 1.0f;
}

void StartLoop(eng::AudioSource* s) {
    // A source that already plays is left alone, so its loop does not restart.
    if (s && !s->isPlaying()) {
        s->loop = true;
        s->Play();
    }
}

}  // namespace

void MachineSound::Start() {
    digger = GetComponentInParent<Digger>();
    StartLoop(engine.get());
    StartLoop(engineLoad.get());
    StartLoop(hydraulics.get());
    if (digger && digger->Hand()) mountedTool = digger->Hand()->SelectedHand();
    if (auto* input = digger ? digger->GetComponent<SimpleDiggerInput>() : nullptr) lastLever = input->shaftValues.leverState;
    // The load is still 0 here, so the loops begin at their idle pitch and volume instead of
    // waiting for the first LateUpdate.
    ApplyLoad();
}

void MachineSound::OnDisable() {
    // The first reading after being enabled again then only stores the pose, so a move made in
    // between does not count as a burst of speed.
    haveLast = false;
    for (eng::AudioSource* s : {engine.get(), engineLoad.get(), hydraulics.get()})
        if (s) s->Stop();
}

float MachineSound::MeasureMotion(float dt) {
    if (!digger) return 0.0f;
    ::Hand* hand = digger->Hand();
    ::MainShaft* shaft = digger->MainShaft();
    eng::Vector3 handAt = hand ? hand->transform()->localPosition() : eng::Vector3{};
    float swing = shaft ? shaft->transform()->localEulerAngles().z : 0.0f;
    eng::Quaternion primal = digger->PrimalArm() ? digger->PrimalArm()->transform()->localRotation() : eng::Quaternion{};
    eng::Quaternion secondary = digger->SecondaryArm() ? digger->SecondaryArm()->transform()->localRotation() : eng::Quaternion{};
    float m = 0.0f;
    // A speed needs an earlier pose and time that has passed; without both the motion is 0.
    if (haveLast && dt > 0.0f) {
        float lift = hand ? eng::Vector3::Distance(handAt, lastHand) / LiftRange(*hand) / dt : 0.0f;
        // At the default 15 degrees per second, a turn of 0.125 degrees in 1/60 s is 7.5 degrees
        // per second and gives 0.5.
        float turn = AngleDelta(swing, lastSwing) / std::max(fullSwingSpeed, 1e-3f) / dt;
        // The links swing over tens of degrees; a drag across them in a second is full work.
        float links = (eng::Quaternion::Angle(primal, lastPrimal) + eng::Quaternion::Angle(secondary, lastSecondary)) / 40.0f / dt;
        // The largest value wins instead of the sum, so lift and swing both at half speed still
        // read as 0.5.
        m = std::clamp(std::max({lift, turn, links}), 0.0f, 1.0f);
    }
    // Time that stands still (a paused game) must not read as a stop and a start.
    if (dt > 0.0f || !haveLast) {
        lastHand = handAt;
        lastSwing = swing;
        lastPrimal = primal;
        lastSecondary = secondary;
        haveLast = true;
    }
    return m;
}

void MachineSound::ApplyLoad() {
    float l = load_;
    if (engine) {
        engine->SetPitch(eng::Mathf::Lerp(idlePitch, fullPitch, l));
        engine->SetVolume(eng::Mathf::Lerp(idleVolume, fullVolume, l));
    }
    if (engineLoad) {
        engineLoad->SetPitch(eng::Mathf::Lerp(idlePitch, fullPitch, l));
        // Scaled by the load alone, so this layer is silent at idle while the engine loop keeps
        // `idleVolume`.
        engineLoad->SetVolume(loadVolume * l);
    }
    if (hydraulics) {
        // The pitch follows the unsmoothed motion and answers at once, while the volume follows
        // the smoothed load and so fades instead of cutting off.
        hydraulics->SetPitch(eng::Mathf::Lerp(hydraulicIdlePitch, hydraulicFullPitch, motion_));
        hydraulics->SetVolume(hydraulicVolume * l);
    }
}

void MachineSound::WatchLever() {
    auto* input = digger ? digger->GetComponent<SimpleDiggerInput>() : nullptr;
    if (!input) return;
    bool lever = input->shaftValues.leverState;
    if (lever != lastLever && leverClick) leverClick->PlayOneShot();
    lastLever = lever;
}

void MachineSound::WatchTool() {
    ::Hand* hand = digger ? digger->Hand() : nullptr;
    HandDefault* tool = hand ? hand->SelectedHand() : nullptr;
    if (tool != mountedTool.get()) {
        // Needs an earlier tool, so going from an empty hand to a tool is silent, while swapping
        // one tool for another plays once.
        if (mountedTool && toolMount) toolMount->PlayOneShot();
        mountedTool = tool;
    }
}

void MachineSound::LateUpdate() {
    float dt = eng::Time::deltaTime();
    motion_ = MeasureMotion(dt);
    // With the default rates, the load climbs from 0 to 1 in 0.25 s and falls back in about 0.67
    // s.
    float rate = motion_ > load_ ? riseRate : fallRate;
    load_ = eng::Mathf::MoveTowards(load_, motion_, rate * dt);
    ApplyLoad();
    WatchLever();
    WatchTool();
}
