#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace test {

/// A component that writes every lifecycle call it receives into a shared list
/// as "<tag>.<Callback>", so that tests can compare orders.
class Recorder : public eng::Behaviour {
public:
    Recorder() = default;
    Recorder(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}

    void Awake() override { Note("Awake"); if (onAwake) onAwake(this); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); if (onStart) onStart(this); }
    void Update() override { Note("Update"); if (onUpdate) onUpdate(this); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void(Recorder*)> onAwake, onStart, onUpdate;

private:
    void Note(const char* what) {
        if (log_) log_->push_back(tag_ + "." + what);
    }
    std::vector<std::string>* log_ = nullptr;
    std::string tag_;
};

}  // namespace test
