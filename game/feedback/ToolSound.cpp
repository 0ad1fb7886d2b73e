/*
 * Sounds a tool from its state, without the tool having to call anything. Start resolves the tool,
 * its Deformer and the lever input; each LateUpdate then works out whether the tool is switched on
 * and touching terrain, plays one-shots on the changes and fades the two loops toward those
 * states. Without a tool both states stay false and the loops remain silent.
 */
#include "game/feedback/ToolSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/digger/Digger.h"
#include "game/digger/SimpleDiggerInput.h"
#include "game/terrain/Deformer.h"
#include "game/tools/HandDefault.h"

ENG_ENUM(ToolSoundState) {
    value("IsActive", ToolSoundState::IsActive);
    value("Lever", ToolSoundState::Lever);
}

ENG_COMPONENT(ToolSound) {
    field("tool", &ToolSound::tool);
    field("toolSlot", &ToolSound::toolSlot);
    field("follows", &ToolSound::follows);
    field("activeLoop", &ToolSound::activeLoop);
    field("switchOn", &ToolSound::switchOn);
    field("switchOff", &ToolSound::switchOff);
    field("contactLoop", &ToolSound::contactLoop);
    field("activeVolume", &ToolSound::activeVolume);
    field("contactVolume", &ToolSound::contactVolume);
    field("fadeRate", &ToolSound::fadeRate);
}

HandDefault* ToolSound::FindTool() const {
    if (toolSlot < 0) return GetComponentInParent<HandDefault>(true);
    Digger* digger = GetComponentInParent<Digger>(true);
    ::Hand* hand = digger ? digger->Hand() : nullptr;
    // Covers a missing Digger, a missing hand and a slot past the end of the list alike.
    if (!hand || toolSlot >= static_cast<int>(hand->handList.size())) {
        eng::Log::Error("ToolSound: no tool in slot " + std::to_string(toolSlot) + " of a Digger's hand above this object", this);
        return nullptr;
    }
    return hand->handList[static_cast<size_t>(toolSlot)].get();
}

void ToolSound::Start() {
    // A tool set in the scene takes precedence over the slot lookup.
    if (!tool) tool = FindTool();
    if (tool) deformer = tool->GetComponentInChildren<Deformer>(true);
    driver = GetComponentInParent<SimpleDiggerInput>(true);
}

bool ToolSound::SwitchedOn() const {
    // Reads `tool` without a null check, so call this only once the tool is known to exist, as
    // LateUpdate does through `mounted`.
    if (follows == ToolSoundState::IsActive) return tool->IsActive();
    return driver && driver->shaftValues.leverState;
}

void ToolSound::OnDisable() {
    for (eng::AudioSource* s : {activeLoop.get(), contactLoop.get()})
        if (s) s->Stop();
    // Forgetting the state makes a tool that is still on when this is enabled again play its
    // switch-on sound and fade in from silence.
    wasActive = wasContact = false;
    activeLevel = contactLevel = 0.0f;
}

void ToolSound::Follow() {
    // Under the tool the hierarchy carries us; elsewhere we go where it goes.
    if (!tool || transform()->IsChildOf(tool->transform())) return;
    transform()->SetPosition(tool->transform()->position());
}

void ToolSound::Fade(eng::AudioSource* loop, bool on, float full, float& level, float dt) {
    if (!loop) return;
    // At the default rate of 6, a full fade takes 1/6 s, about 0.17 s.
    level = eng::Mathf::MoveTowards(level, on ? 1.0f : 0.0f, fadeRate * dt);
    if (level > 0.0f && !loop->isPlaying()) {
        loop->loop = true;
        loop->Play();
    }
    loop->SetVolume(full * level);
    // The loop is stopped only once the level has reached 0, so the fade is heard to its end.
    if (level <= 0.0f && loop->isPlaying()) loop->Stop();
}

void ToolSound::LateUpdate() {
    Follow();
    // A tool that is not on the hand (its object hidden) is silent.
    bool mounted = tool && tool->isActiveAndEnabled();
    bool active = mounted && SwitchedOn();
    // Contact counts only while the tool is on, so a switched-off tool resting on the ground makes
    // no grinding sound.
    bool contact = active && deformer && deformer->onRay1Terrain;
    if (active && !wasActive && switchOn) switchOn->PlayOneShot();
    // Taking a running tool off the hand plays no switch-off sound; its loops just fade out.
    if (!active && wasActive && switchOff && mounted) switchOff->PlayOneShot();
    wasActive = active;
    wasContact = contact;
    // Unscaled: the pause holds the buses; the fade must not hang halfway.
    float dt = eng::Time::unscaledDeltaTime();
    Fade(activeLoop.get(), active, activeVolume, activeLevel, dt);
    Fade(contactLoop.get(), contact, contactVolume, contactLevel, dt);
}
