#pragma once
#include <functional>

#include "engine/services/ISocialSdk.h"

namespace eng {

/// Stand-in for the social SDK: every call writes one log line; Init
/// succeeds and calls back on the next frame.
class LocalSocialSdk : public ISocialSdk {
public:
    bool IsInitialized() override;
    void Init(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void Update() override;

    int activationCount() const { return activations_; }

private:
    bool initialized_ = false;
    bool pending_ = false;
    int pendingFrame_ = 0;
    int activations_ = 0;
    std::function<void()> callback_;
};

}  // namespace eng
