/*
 * Runs a reward chest through its life as timed sequences: spawn and fly to the camera, then
 * either open and leave a coin or be thrown away. The public operations only start a sequence and
 * return at once, so their results appear over later frames. The sequences share lastChest and
 * lastChestAnimator, held as Refs because a chest can be destroyed while another sequence waits.
 * The prompt is shown when the flight ends and hidden as soon as a choice is made.
 */
#include "game/sites/ChestManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Sequence.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

ENG_COMPONENT(ChestManager) {
    field("chestStartTransform", &ChestManager::chestStartTransform);
    field("chestEndTransform", &ChestManager::chestEndTransform);
    field("chestPromptCanvas", &ChestManager::chestPromptCanvas);
    field("chestModelTemplate", &ChestManager::chestModelTemplate);
    field("chestCoinTemplate", &ChestManager::chestCoinTemplate);
    field("spawnKey", &ChestManager::spawnKey);
}

namespace {
constexpr float kAhead = 4.0f;
constexpr float kAbove = 1.0f;
constexpr float kJumpHeight = 2.0f;
const eng::Vector3 kCoinLift{0, 0.3f, 0};
}  // namespace

void ChestManager::Start() {
    if (spawnKey.empty() || eng::KeyNames::IsKnown(spawnKey)) return;
    eng::Log::Error("ChestManager " + name() + ": spawnKey \"" + spawnKey + "\" names no key; no key spawns a chest", this);
    // An empty name switches the key off, so Update does not poll a name the input system does not
    // know.
    spawnKey.clear();
}

void ChestManager::Update() {
    if (!spawnKey.empty() && eng::Input::GetKeyDown(spawnKey)) SpawnChest();
}

void ChestManager::SpawnChest() { StartSequence(SpawnSequence()); }
void ChestManager::Take() { StartSequence(TakeSequence()); }
void ChestManager::Dump() { StartSequence(DumpSequence()); }

void ChestManager::ChestPromptCanvasSetActive(bool isActive) {
    if (eng::GameObject* prompt = chestPromptCanvas.get()) prompt->SetActive(isActive);
}

void ChestManager::SetChestStartTransform(eng::Transform* targetTransform) { chestStartTransform = targetTransform; }

void ChestManager::PlaceEndInFrontOfCamera() {
    eng::Transform* end = chestEndTransform.get();
    eng::Camera* camera = eng::Camera::main();
    if (!end || !camera) return;
    eng::Transform* eye = camera->transform();
    // With the eye at (0, 2, 0) looking level along +z, the end lands at (0, 3, 4). LookAt comes
    // second because its direction depends on the new position.
    end->SetPosition(eye->position() + eye->forward() * kAhead + eye->up() * kAbove);
    end->LookAt(eye->position());
}

eng::Sequence ChestManager::SpawnSequence() {
    // The previous chest goes first, so repeated spawns do not leave several chests behind. A coin
    // left earlier is not touched.
    if (eng::GameObject* old = lastChest.get()) eng::Destroy(old);
    eng::Transform* start = chestStartTransform.get();
    eng::Vector3 from = start ? start->position() : eng::Vector3::zero();
    eng::GameObject* chest = chestModelTemplate.Instantiate(from, eng::Quaternion::identity());
    // Both references are replaced before the early exit, so a failed spawn leaves them null
    // instead of pointing at the old chest.
    lastChest = chest;
    lastChestAnimator = chest ? chest->GetComponentInChildren<eng::Animator>() : nullptr;
    if (!chest) co_return;

    // The end is placed before its position and angles are read below, so the chest flies to where
    // the camera looks now; later camera movement does not change the target.
    PlaceEndInFrontOfCamera();
    if (eng::Transform* end = chestEndTransform.get()) {
        // The turn and the jump last equally long, so waiting for the jump alone covers both. With
        // no end transform the chest stays at its start and the prompt appears at once.
        eng::Tween::Rotate(chest->transform(), end->eulerAngles(), kFlightSeconds, eng::RotateMode::Fast);
        co_await eng::WaitFor(eng::Tween::Jump(chest->transform(), end->position(), kJumpHeight, 1, kFlightSeconds));
    }
    ChestPromptCanvasSetActive(true);
}

eng::Sequence ChestManager::TakeSequence() {
    ChestPromptCanvasSetActive(false);
    if (eng::Animator* animator = lastChestAnimator.get()) animator->SetTrigger("Open");
    co_await eng::WaitSeconds(kOpenSeconds);
    // The chest is looked up after the wait because it may have been dumped while opening, in
    // which case no coin appears.
    eng::GameObject* chest = lastChest.get();
    if (!chest) co_return;
    // The coin takes its place from the chest, so it is made before the chest is destroyed.
    lastCoin = chestCoinTemplate.Instantiate(chest->transform()->position() + kCoinLift, eng::Quaternion::identity());
    eng::Destroy(chest);
}

eng::Sequence ChestManager::DumpSequence() {
    ChestPromptCanvasSetActive(false);
    if (eng::GameObject* chest = lastChest.get()) eng::Destroy(chest);
    co_await eng::NextFrame();
}
