/*
 * Moves and turns a development camera straight from keyboard and mouse state, movement first and
 * view second in each Update. Movement follows the camera's own axes but is applied to the root of
 * its hierarchy, while looking turns only the camera's own transform. Pitch is accumulated in
 * rotationY, which Start seeds from the current pose. FlyCameraAttacher supplies the component to
 * whichever camera is main at the start of a frame.
 */
#include "game/fx/SC_EditorFlyCamera.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

ENG_COMPONENT(SC_EditorFlyCamera) {
    field("moveSpeed", &SC_EditorFlyCamera::moveSpeed);
    field("turnSpeed", &SC_EditorFlyCamera::turnSpeed);
}

namespace {
constexpr float kFastFactor = 3.0f;
}  // namespace

void SC_EditorFlyCamera::Start() {
    // Read signed: a camera tilted up reads 350, which must mean -10 and not a pitch far past the limit.
    rotationY = -eng::Mathf::WrapAngle180(transform()->localEulerAngles().x);
}

void SC_EditorFlyCamera::Update() {
    Move();
    Look();
}

void SC_EditorFlyCamera::Move() {
    using eng::Input;
    moveFast = Input::GetKey("left shift");
    // At the default speed of 15, a 0.02 s frame moves 0.3 units, or 0.9 with left shift held.
    float step = moveSpeed * eng::Time::deltaTime() * (moveFast ? kFastFactor : 1.0f);
    eng::Transform* cam = transform();
    eng::Vector3 move;
    if (Input::GetKey("w")) move += cam->forward() * step;
    if (Input::GetKey("s")) move -= cam->forward() * step;
    if (Input::GetKey("a")) move -= cam->right() * step;
    // D does nothing while left ctrl is held, which leaves that combination free for other uses.
    if (Input::GetKey("d") && !Input::GetKey("left ctrl")) move += cam->right() * step;
    if (Input::GetKey("q")) move += cam->up() * step;
    if (Input::GetKey("e")) move -= cam->up() * step;
    // The steps are summed first and applied once, so opposite keys cancel and a diagonal is
    // longer than a single step.
    eng::Transform* root = cam->root();
    root->SetPosition(root->position() + move);
}

void SC_EditorFlyCamera::Look() {
    using eng::Input;
    if (Input::GetMouseButtonDown(1)) {
        eng::Cursor::SetLockState(eng::CursorLockMode::Locked);
        eng::Cursor::SetVisible(false);
    }
    freeLook = Input::GetMouseButton(1);
    if (Input::GetMouseButtonUp(1)) {
        eng::Cursor::SetLockState(eng::CursorLockMode::None);
        eng::Cursor::SetVisible(true);
    }
    if (!freeLook) return;
    float yaw = transform()->localEulerAngles().y + Input::GetAxis("Mouse X") * turnSpeed;
    // Pitch comes from the stored value because Euler x wraps at 360 and could not be clamped
    // directly. From 10, a mouse movement of 2 at turnSpeed 3 gives 16, written below as x = -16.
    rotationY = eng::Mathf::Clamp(rotationY + Input::GetAxis("Mouse Y") * turnSpeed, -90.0f, 90.0f);
    transform()->SetLocalEulerAngles({-rotationY, yaw, 0.0f});
}

void FlyCameraAttacher::BeginFrame() {
    eng::Camera* cam = eng::Camera::main();
    // This runs every frame, so the component check is what keeps a camera from getting a second
    // fly camera.
    if (!cam || cam->GetComponent<SC_EditorFlyCamera>()) return;
    if (auto* brain = cam->GetComponent<eng::CameraBrain>()) brain->SetEnabled(false);
    cam->gameObject()->AddComponent<SC_EditorFlyCamera>();
    eng::Log::Info("Fly camera on " + cam->name() + ": W/S/A/D, Q/E, Left Shift faster, right mouse button to look");
}
