/*
 * Keeps a loop sounding while its object moves. Each LateUpdate takes the speed from the change of
 * position, turns it into a target from 0 to 1 and eases a level toward it; that level starts and
 * stops the loop and sets its volume and pitch.
 */
#include "game/feedback/MovingSound.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(MovingSound) {
    field("loop", &MovingSound::loop);
    field("fullSpeed", &MovingSound::fullSpeed);
    field("minSpeed", &MovingSound::minSpeed);
    field("idlePitch", &MovingSound::idlePitch);
    field("fullPitch", &MovingSound::fullPitch);
    field("volume", &MovingSound::volume);
    field("response", &MovingSound::response);
}

void MovingSound::OnDisable() {
    if (loop) loop->Stop();
    haveLast = false;
    level_ = 0.0f;
}

void MovingSound::LateUpdate() {
    float dt = eng::Time::deltaTime();
    eng::Vector3 at = transform()->position();
    if (dt <= 0.0f) return;  // time stands still: keep the last reading
    // The first reading has nothing to compare with and counts as standing.
    float speed = haveLast ? eng::Vector3::Distance(at, last) / dt : 0.0f;
    last = at;
    haveLast = true;
    float target = speed < minSpeed ? 0.0f : std::clamp(speed / std::max(fullSpeed, 1e-3f), 0.0f, 1.0f);
    level_ = eng::Mathf::MoveTowards(level_, target, response * dt);
    if (!loop) return;
    if (level_ > 0.0f && !loop->isPlaying()) {
        loop->loop = true;
        loop->Play();
    }
    if (level_ <= 0.0f && loop->isPlaying()) loop->Stop();
    // Volume is full from level 0.5 upward; beyond that only the pitch still rises.
    loop->SetVolume(volume * std::min(1.0f, level_ * 2.0f));
    loop->SetPitch(eng::Mathf::Lerp(idlePitch, fullPitch, level_));
}
