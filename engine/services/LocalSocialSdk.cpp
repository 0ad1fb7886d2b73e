/*
 * Init stores the callback and the current frame; the first Update on a later frame marks the SDK
 * initialised and runs the callback.
 */
#include "engine/services/LocalSocialSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

bool LocalSocialSdk::IsInitialized() {
    Log::Debug(std::string("Social SDK: initialised? ") + (initialized_ ? "yes" : "no"));
    return initialized_;
}

void LocalSocialSdk::Init(std::function<void()> onInitialized) {
    Log::Info("Social SDK: initialising");
    callback_ = std::move(onInitialized);
    pending_ = true;
    pendingFrame_ = Time::frameCount();
}

void LocalSocialSdk::ActivateApp() {
    ++activations_;
    Log::Info("Social SDK: app activated");
}

void LocalSocialSdk::Update() {
    if (!pending_ || Time::frameCount() <= pendingFrame_) return;
    pending_ = false;
    initialized_ = true;
    // Moved out and cleared before the call, so a callback that calls Init again keeps its newly
    // stored one.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
}

}  // namespace eng
