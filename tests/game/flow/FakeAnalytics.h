/*
 * Stands in for the analytics service in flow tests. Level events go into a Shared record that the
 * test reads, and remote values come out of that same record. Initialize only notes the frame; the
 * later Update calls raise the two notifications, one frame apart.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/services/IAnalyticsClient.h"

namespace test {

/// An analytics client that keeps its events in memory and serves remote
/// values from a map; its notifications follow Initialize on the next two frames.
class FakeAnalytics : public eng::IAnalyticsClient {
public:
    struct Sent {
        std::string event;
        int level;
        eng::AnalyticsParams params;
    };
    struct Shared {
        std::vector<Sent> events;
        std::map<std::string, std::string> remote;
        int initializeCalls = 0;
        bool existingUser = true, consent = false;
    };

    // The client keeps a bare pointer and does not own the record, so the record must outlive it.
    // The test can still read its events once the client is gone.
    explicit FakeAnalytics(Shared* s) : s_(s) {}

    void Initialize(bool existingUser, bool consentSupported) override {
        ++s_->initializeCalls;
        s_->existingUser = existingUser;
        s_->consent = consentSupported;
        stage_ = 1;
        frame_ = eng::Time::frameCount();
    }
    bool isInitialized() const override { return stage_ >= 2; }
    std::string GetRemoteValue(const std::string& key, const std::string& def) const override {
        auto it = s_->remote.find(key);
        return it == s_->remote.end() ? def : it->second;
    }
    void LevelStarted(int level, const eng::AnalyticsParams& p) override { s_->events.push_back({"level_started", level, p}); }
    void LevelCompleted(int level, const eng::AnalyticsParams& p) override { s_->events.push_back({"level_completed", level, p}); }
    void LevelFailed(int level, const eng::AnalyticsParams& p) override { s_->events.push_back({"level_failed", level, p}); }
    void Update() override {
        // At most one step per frame: after Initialize in frame 10, Update does nothing until
        // frame 11 raises OnInitialized and frame 12 OnRemoteConfigLoaded. Stage 3 then stays
        // silent.
        if (stage_ == 0 || stage_ == 3 || eng::Time::frameCount() <= frame_) return;
        frame_ = eng::Time::frameCount();
        if (++stage_ == 2)
            OnInitialized.Raise();
        else
            OnRemoteConfigLoaded.Raise();
    }

private:
    Shared* s_;
    int stage_ = 0;
    int frame_ = 0;
};

}  // namespace test
