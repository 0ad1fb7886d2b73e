#include "game/fx/Rotetar.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(Rotetar) { field("speed", &Rotetar::speed); }

void Rotetar::Update() {
    // Euler angles apply z first, so a turn about local z on the right adds to
    // the z angle and leaves the other two; reading Euler angles back would drift.
    eng::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * eng::Quaternion::AngleAxis(eng::Time::deltaTime() * speed, eng::Vector3::forward()));
}
