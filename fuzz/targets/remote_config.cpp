// Remote-configuration text as a server (or a cache) might deliver it.
#include "engine/services/RemoteConfigFile.h"
#include "fuzz/targets/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Folder();
    eng::RemoteConfigFile config;
    config.Parse(std::string(fuzz::Bytes(data, size)), "remote-config.json");
    (void)config.Find("Set_1");
    return 0;
}
