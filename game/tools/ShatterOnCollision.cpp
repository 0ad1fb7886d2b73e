/*
 * Turns a kept contact into one shatter request, sent to the scheduler if one is set and otherwise
 * straight to the rock's ShatterComponent. The component's own clock, advanced in Update, decides
 * whether a request counts at all.
 */
#include "game/tools/ShatterOnCollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/shatter/ShatterComponent.h"
#include "engine/shatter/ShatterScheduler.h"

ShatterOnCollision::ShatterOnCollision(const ShatterOnCollision& o)
    : eng::Behaviour(o), scheduler(o.scheduler), cooldownTime(o.cooldownTime) {}

void ShatterOnCollision::Awake() { shatter = GetComponent<eng::ShatterComponent>(); }

void ShatterOnCollision::Update() { timeSinceInstantiated += eng::Time::deltaTime(); }

void ShatterOnCollision::Shatter(const ShatterContact& contact) {
    // The limit itself is still refused: with 0.5 set, a request at exactly 0.5 seconds does
    // nothing.
    if (timeSinceInstantiated <= cooldownTime) return;
    eng::GameObject* rock = contact.thisCollider ? contact.thisCollider->gameObject() : gameObject();
    if (scheduler) {
        scheduler->AddTask(rock, contact.point);
        return;
    }
    // The component cached in Awake serves only this object; a collider on another object needs
    // its own lookup.
    eng::ShatterComponent* target = rock == gameObject() ? shatter.get() : rock->GetComponent<eng::ShatterComponent>();
    if (target) target->Shatter(contact.point);
}

ENG_COMPONENT(ShatterOnCollision) {
    field("scheduler", &ShatterOnCollision::scheduler);
    field("cooldownTime", &ShatterOnCollision::cooldownTime);
}
