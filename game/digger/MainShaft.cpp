#include "game/digger/MainShaft.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENG_COMPONENT(MainShaft) {}

void MainShaft::SetRotation(float value) {
    // Euler angles apply z first, so adding to the z angle is a turn about the
    // local z axis on the right; this avoids re-reading lossy Euler angles.
    eng::Transform* t = transform();
    float degrees = value * eng::Time::deltaTime();
    t->SetLocalRotation(t->localRotation() * eng::Quaternion::AngleAxis(degrees, eng::Vector3::forward()));
}
