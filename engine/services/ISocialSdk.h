#pragma once
#include <functional>

namespace eng {

/// The social-network SDK as the game uses it: initialisation and app activation only.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() = 0;
    /// Starts the SDK; `onInitialized` runs once it has tried, on a later frame.
    virtual void Init(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
    /// Called once per frame on the main thread; delivers pending callbacks.
    virtual void Update() {}
};

}  // namespace eng
