// The SDL_mixer device, opened on SDL's "disk" driver: the mixer's output
// goes through SDL and SDL_mixer into a file that the test reads back.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/engine/services/TempFolder.h"

using namespace eng;

TEST(SdlMixerDevice, PullsTheMixersSoundIntoTheOutput) {
    test::TempFolder folder;
    std::string file = folder.File("out.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    AudioMixer mixer;
    std::string error;
    {
        auto device = AudioDevice::OpenSdlMixer(mixer, error);
        if (!device) GTEST_SKIP() << "SDL has no disk audio driver here: " << error;
        EXPECT_NE(device->description().find("disk"), std::string::npos) << device->description();
        VoiceId v = mixer.Play(test::On(test::Flat("half", 0.5f, 0.05f)));
        ASSERT_TRUE(v);
        // The device's own thread pulls frames; nothing here calls Mix or Advance.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixer.IsPlaying(v) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(mixer.IsPlaying(v)) << "the device never pulled the clip through";
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 8u);
    // Float stereo: the clip's level appears on both sides, centred.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    EXPECT_NEAR(loudest, 0.5f, 0.01f);
}
