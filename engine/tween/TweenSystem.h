#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/tween/Tween.h"

namespace eng {

/// Owns and steps the world's tweens (after the sequences of each frame).
class TweenSystem final : public WorldSystem {
public:
    struct Data {
        uint64_t id = 0;
        const void* target = nullptr;
        Ref<Transform> transform;  // empty for Float tweens
        bool hasTransform = false;
        std::string stringId;
        float duration = 0, delay = 0, elapsed = 0;
        Ease ease = Ease::Unset;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool unscaled = false, started = false, dead = false;
        std::function<void()> capture;       // reads the start value when the tween starts
        std::function<void(float)> apply;    // writes the value for an eased position
        std::function<void()> onComplete;
    };

    int order() const override { return 100; }
    void AfterSequences() override;
    void Shutdown() override { tweens_.clear(); }

    Tweener Add(std::unique_ptr<Data> d);
    Data* Find(uint64_t id);
    void Kill(Data& d, bool complete);
    int KillWhere(const std::function<bool(const Data&)>& match, bool complete);
    int activeCount() const;
    Ease defaultEase = Ease::OutQuad;

private:
    void Finish(Data& d);
    std::vector<std::unique_ptr<Data>> tweens_;
    uint64_t nextId_ = 1;
};

}  // namespace eng
