/*
 * Holds one owning slot per service in a single registry and hands out references to what the
 * slots hold. A getter fills an empty slot with the local implementation, while a setter or a
 * reset destroys the old object, so references must be fetched anew after either. Updates pass
 * over the slots directly and reach just those already filled.
 */
#include "engine/services/Services.h"

#include "engine/services/DeviceHaptics.h"
#include "engine/services/LocalAnalyticsClient.h"
#include "engine/services/LocalSocialSdk.h"
#include "engine/services/ServicePump.h"
#include "engine/storage/Storage.h"

namespace eng {

namespace {

struct Registry {
    std::unique_ptr<IAnalyticsClient> analytics;
    std::unique_ptr<ISocialSdk> social;
    std::unique_ptr<IHaptics> haptics;
    ServiceSettings settings;
};

Registry& registry() {
    static Registry r;
    return r;
}

template <class Local, class Interface>
Interface& Get(std::unique_ptr<Interface>& slot) {
    // Runs on every access, before the slot is looked at, so it also happens when a replacement is
    // installed.
    ServicePump::Ensure();
    if (!slot) slot = std::make_unique<Local>();
    return *slot;
}

}  // namespace

IAnalyticsClient& Services::Analytics() { return Get<LocalAnalyticsClient>(registry().analytics); }
ISocialSdk& Services::Social() { return Get<LocalSocialSdk>(registry().social); }
IHaptics& Services::Haptics() { return Get<DeviceHaptics>(registry().haptics); }

void Services::SetAnalytics(std::unique_ptr<IAnalyticsClient> client) { registry().analytics = std::move(client); }
void Services::SetSocial(std::unique_ptr<ISocialSdk> sdk) { registry().social = std::move(sdk); }
void Services::SetHaptics(std::unique_ptr<IHaptics> haptics) { registry().haptics = std::move(haptics); }

void Services::Configure(ServiceSettings settings) { registry().settings = std::move(settings); }
const ServiceSettings& Services::settings() { return registry().settings; }

std::string Services::DataDir() {
    const std::string& dir = registry().settings.dataDir;
    return dir.empty() ? Storage::DataDir() : dir;
}

void Services::Update() {
    Registry& r = registry();
    // Tests the slot instead of calling the getter, which would create a service nobody has asked
    // for yet.
    if (r.social) r.social->Update();
    if (r.analytics) r.analytics->Update();
}

void Services::Reset() {
    Registry& r = registry();
    r.analytics.reset();
    r.social.reset();
    r.haptics.reset();
    r.settings = {};
}

}  // namespace eng
