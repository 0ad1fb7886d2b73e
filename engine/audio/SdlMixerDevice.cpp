#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace eng {

namespace {

// SDL_mixer owns the device, its format conversion and its thread; our mixer
// fills the stream through the music hook, since SDL_mixer's own channels
// cannot change a sound's pitch while it plays.
class SdlMixerDevice final : public AudioDevice {
public:
    explicit SdlMixerDevice(AudioMixer& mixer) : mixer_(mixer) {}
    ~SdlMixerDevice() override {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        // No allowed changes: SDL converts to whatever the hardware takes, so
        // the hook always sees float stereo at our rate.
        if (Mix_OpenAudioDevice(AudioMixer::kSampleRate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
            error = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(0);
        Mix_HookMusic(&SdlMixerDevice::Fill, this);
        const char* driver = SDL_GetCurrentAudioDriver();
        description_ = std::string("SDL_mixer on ") + (driver ? driver : "an unnamed driver") + ", " +
                       std::to_string(AudioMixer::kSampleRate) + " Hz stereo";
        return true;
    }

    std::string description() const override { return description_; }

private:
    static void Fill(void* self, Uint8* stream, int bytes) {
        auto* device = static_cast<SdlMixerDevice*>(self);
        int frames = bytes / static_cast<int>(2 * sizeof(float));
        device->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
    }

    AudioMixer& mixer_;
    std::string description_;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenSdlMixer(AudioMixer& mixer, std::string& error) {
    auto device = std::make_unique<SdlMixerDevice>(mixer);
    if (!device->Open(error)) return nullptr;
    return device;
}

}  // namespace eng
