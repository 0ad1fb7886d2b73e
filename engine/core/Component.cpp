/*
 * Forwards a component's requests to its GameObject or to the current World. The name, tag and
 * transform accessors need the component to be attached first, because they go straight through
 * gameObject_.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

SequenceId Component::StartSequence(Sequence sequence) { return World::Current().StartSequence(this, std::move(sequence)); }
void Component::StopSequence(SequenceId id) { World::Current().StopSequence(this, id); }
void Component::StopAllSequences() { World::Current().StopAllSequences(this); }

void Behaviour::SetEnabled(bool value) {
    // Setting the same value again stops here, so the World is not asked to enable or disable
    // twice.
    if (enabled_ == value) return;
    enabled_ = value;
    GameObject* go = gameObject();
    // Without an owner, or on an inactive object, just the flag changes and the World is not
    // called.
    if (!go || !go->activeInHierarchy()) return;
    if (value)
        World::Current().EnableComponent(this);
    else
        World::Current().DisableComponent(this);
}

}  // namespace eng
