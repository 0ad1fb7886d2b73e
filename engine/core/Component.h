#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;
class Sequence;
class Collider;
struct Collision;

/// Identifies one running sequence for StopSequence; zero means none.
struct SequenceId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const SequenceId&) const = default;
};

/// A piece of behaviour or data on a scene object. The world calls the
/// lifecycle in this order: Awake when created on an active object (or when
/// the object first becomes active), OnEnable, Start before the first Update,
/// then FixedUpdate per physics step, Update and LateUpdate per frame,
/// OnDisable and finally OnDestroy. A component that does not override Update
/// (or FixedUpdate, LateUpdate) costs nothing per frame.
///
/// Components are owned by their GameObject and live until it or they are
/// destroyed; hold other components through Ref<T>, never raw pointers
/// across frames.
class Component : public Object {
public:
    Component() = default;
    /// Copies the designer-set state only (Instantiate); lifecycle starts anew.
    Component(const Component& o) : Object(), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    /// Enabled and on an active object.
    bool isActiveAndEnabled() const { return onEnableCalled_; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    /// Runs the sequence's first step at once; the rest run once per frame
    /// until it ends or this component is disabled or destroyed.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();
    int runningSequences() const { return sequenceCount_; }

    /// Makes a copy of this component for Instantiate; null when the type cannot be copied.
    std::unique_ptr<Component> Clone() const { return cloner_ ? cloner_(*this) : nullptr; }
    /// Name of the concrete type, for logs and data files.
    const char* typeName() const { return typeName_ ? typeName_ : "Component"; }

    // Lifecycle, overridden by concrete components.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { skip_ |= kSkipFixed; }
    virtual void Update() { skip_ |= kSkipUpdate; }
    virtual void LateUpdate() { skip_ |= kSkipLate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Contact reports, delivered after each physics step.
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    /// Called by World::AttachComponent for template-made components.
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Cloner cloner() const { return cloner_; }
    void SetTypeInfo(const char* typeName, Cloner cloner) {
        typeName_ = typeName;
        cloner_ = cloner;
    }

protected:
    bool enabled_ = true;

private:
    friend class World;
    friend class GameObject;
    static constexpr unsigned kSkipUpdate = 1, kSkipFixed = 2, kSkipLate = 4;

    GameObject* gameObject_ = nullptr;
    const char* typeName_ = nullptr;
    Cloner cloner_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    bool startQueued_ = false;
    unsigned skip_ = 0;
    int updateSlot_ = -1, fixedSlot_ = -1, lateSlot_ = -1;
    int sequenceCount_ = 0;
};

/// A component that can be switched on and off.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    /// Calls OnEnable or OnDisable when the object is active and the value changes.
    void SetEnabled(bool value);
};

/// Makes a copy of a component type T when T is copyable (designer fields copy,
/// lifecycle state does not).
template <class T>
std::unique_ptr<Component> CloneComponentAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(c));
    } else {
        return nullptr;
    }
}

}  // namespace eng
