#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

class CollactableRock;

/// Counts the loose lumps inside its trigger volume and says whether there are 50 or more.
class HandAmountChecker : public eng::Behaviour {
    ENG_REFLECTED(HandAmountChecker);

public:
    static constexpr int kFullAmount = 50;
    bool isFull = false;
    /// Kept for the scenes; the threshold is kFullAmount.
    int targetAmount = 50;

    bool IsFull() const { return isFull; }
    int count() const { return static_cast<int>(rocks.size()); }

    void Start() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

private:
    std::vector<eng::Ref<CollactableRock>> rocks;
};
