#include "game/tools/CollectedClay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

namespace {
// The level thresholds stop at the fifth level: a deeper stack shows no more.
constexpr int kTopLevel = 4;
}  // namespace

void CollectedClay::Start() {
    rockRBs.clear();
    rockRest.clear();
    for (eng::Rigidbody* rb : GetComponentsInChildren<eng::Rigidbody>()) {
        rb->isKinematic = false;
        rockRBs.emplace_back(rb);
        eng::Transform* t = rb->transform();
        rockRest.push_back({eng::Ref<eng::Transform>(t->parent()), t->localPosition(), t->localRotation()});
    }
    collectedClay.clear();
    for (eng::Transform* level : transform()->children()) {
        level->gameObject()->SetActive(false);
        collectedClay.emplace_back(level);
    }
    objectOpenAmount = collectedClay.empty()
                           ? 0.0f
                           : (maxCollectedRatio - minCollectedRatio) / static_cast<float>(collectedClay.size());
}

void CollectedClay::Update() {
    if (eng::Input::GetKeyDown("space")) Drop();
}

void CollectedClay::LateUpdate() {
    // The rocks are part of the clay until they drop: they ride in the bucket
    // wherever it goes instead of staying where their level first showed, and
    // stay in their level (the mouth lets go of every lump passing out of it).
    for (size_t i = 0; i < rockRBs.size(); ++i) {
        eng::Rigidbody* rb = rockRBs[i].get();
        if (!rb) continue;
        eng::Transform* t = rb->transform();
        eng::Transform* level = rockRest[i].parent.get();
        if (level && t->parent() != level) t->SetParent(level, false);
        if (!rb->gameObject()->activeInHierarchy()) continue;
        t->SetLocalPositionAndRotation(rockRest[i].position, rockRest[i].rotation);
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    }
}

int CollectedClay::TopLevel(float value) const {
    const float x = minCollectedRatio + (maxCollectedRatio - minCollectedRatio) * std::clamp(value, 0.0f, 1.0f);
    if (x <= 0.0f) return -1;
    for (int i = 0; i < kTopLevel; ++i)
        if (x < objectOpenAmount * static_cast<float>(i + 1)) return i;
    return kTopLevel;
}

void CollectedClay::SetCollectAmount(float value) {
    const int top = TopLevel(value);
    for (size_t i = 0; i < collectedClay.size(); ++i)
        if (collectedClay[i]) collectedClay[i]->gameObject()->SetActive(static_cast<int>(i) <= top);
}

int CollectedClay::shownLevels() const {
    return static_cast<int>(std::count_if(collectedClay.begin(), collectedClay.end(),
                                          [](const auto& l) { return l && l->gameObject()->activeSelf(); }));
}

void CollectedClay::Drop() {
    for (const auto& rb : rockRBs) {
        if (!rb || !rb->gameObject()->activeInHierarchy()) continue;
        eng::GameObject* original = rb->gameObject();
        eng::GameObject* copy = eng::Instantiate(original, rb->position(), rb->rotation(), original->transform()->parent());
        // Embedded rocks may float with their level; the loose copy falls.
        if (copy)
            if (auto* body = copy->GetComponent<eng::Rigidbody>()) {
                body->isKinematic = false;
                body->useGravity = true;
            }
        original->SetActive(false);
    }
}

void CollectedClay::ResetClay() {
    for (const auto& level : collectedClay)
        if (level) level->gameObject()->SetActive(false);
    for (const auto& rb : rockRBs)
        if (rb) rb->gameObject()->SetActive(true);
}

ENG_COMPONENT(CollectedClay) {
    field("maxCollectedRatio", &CollectedClay::maxCollectedRatio);
    field("minCollectedRatio", &CollectedClay::minCollectedRatio);
}
