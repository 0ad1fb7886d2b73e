#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Ease.h"

namespace datatest {

enum class Mode { Idle = 0, Dig = 3, Carry = 7 };

/// A base with its own registered field, to check inheritance.
class ProbeBase : public eng::Behaviour {
    ENG_REFLECTED(ProbeBase);

public:
    virtual int Kind() const = 0;
    float reach() const { return reach_; }

private:
    float reach_ = 2.5f;
};

/// One field of every kind data files can hold.
class Probe : public ProbeBase {
    ENG_REFLECTED(Probe);

public:
    int Kind() const override { return 1; }

    int count = 3;
    float speed = 1.5f;
    bool loud = false;
    std::string label = "probe";
    Mode mode = Mode::Dig;
    eng::Ease ease = eng::Ease::OutQuad;
    eng::Vector2 size{1, 2};
    eng::Vector3 offset{0, 1, 0};
    eng::Vector4 weights{1, 0, 0, 0};
    eng::Color tint = eng::Color::white();
    eng::AnimationCurve curve = eng::AnimationCurve::Linear(0, 0, 1, 1);
    std::vector<float> steps{0.5f, 1.0f};
    std::vector<Mode> modes;
    std::vector<std::string> names;
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::Transform> pivot;
    eng::Ref<Probe> partner;
    std::vector<eng::Ref<eng::GameObject>> targets;
    eng::Template spawn;
};

/// A record held inside another record.
struct Nozzle {
    float length = 1.0f;
    eng::Ref<eng::GameObject> marker;
};

/// A plain record with a field of every sort that needs care: a template, an
/// enum, references, a list of references and a nested record.
struct Puff {
    std::string name = "dust";
    int count = 2;
    Mode mode = Mode::Dig;
    eng::Color tint = eng::Color::white();
    eng::Template effect;
    eng::Ref<eng::Transform> anchor;
    std::vector<eng::Ref<eng::GameObject>> marks;
    Nozzle nozzle;
};

/// A record nobody registered: files cannot fill it.
struct Loose {
    int x = 0;
};

/// Holds records alone and in a list.
class Emitter : public eng::Behaviour {
    ENG_REFLECTED(Emitter);

public:
    std::vector<Puff> puffs;
    /// Not the record's own defaults, so that a file's unwritten fields show which they keep.
    Puff main = [] {
        Puff p;
        p.name = "main";
        p.count = 1;
        return p;
    }();
    Loose loose;
};

/// A component that records when Awake ran and what it saw then.
class Watcher : public eng::Behaviour {
    ENG_REFLECTED(Watcher);

public:
    void Awake() override { sawPartnerInAwake = static_cast<bool>(partner); }
    eng::Ref<Probe> partner;
    bool sawPartnerInAwake = false;
};

/// Writes "<label>.<Callback>" into a shared list, so that tests can check orders across a scene switch.
class Tracker : public eng::Behaviour {
    ENG_REFLECTED(Tracker);

public:
    static std::vector<std::string>& Calls();
    void Awake() override;
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override;
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::string label = "tracker";
    bool survive = false;
    /// Set in Awake: whether an object of this name was found then.
    std::string lookFor;
    bool foundInAwake = false;

private:
    void Note(const char* what) { Calls().push_back(label + "." + what); }
    bool updated_ = false;
};

}  // namespace datatest
