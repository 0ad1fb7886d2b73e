#pragma once
#include <memory>
#include <string>

#include "engine/services/IAnalyticsClient.h"
#include "engine/services/IHaptics.h"
#include "engine/services/ISocialSdk.h"
#include "engine/services/ServiceSettings.h"

namespace eng {

/// The platform services the game calls, each behind its interface. Local
/// implementations are made on first use; a real client (or a test double)
/// can be installed instead without touching game code. Main thread only.
class Services {
public:
    static IAnalyticsClient& Analytics();
    static ISocialSdk& Social();
    static IHaptics& Haptics();

    /// Installs a replacement; null goes back to the local implementation.
    static void SetAnalytics(std::unique_ptr<IAnalyticsClient> client);
    static void SetSocial(std::unique_ptr<ISocialSdk> sdk);
    static void SetHaptics(std::unique_ptr<IHaptics> haptics);

    static void Configure(ServiceSettings settings);
    static const ServiceSettings& settings();
    /// The folder the local services write to: the configured one, else the
    /// game's data folder.
    static std::string DataDir();

    /// Delivers pending notifications; the frame loop calls it once per frame.
    static void Update();
    /// Drops every service and setting (tests start from scratch).
    static void Reset();
};

}  // namespace eng
