#pragma once
#include <memory>
#include <string>

namespace eng {

class AudioMixer;

/// The platform's sound output, pulling frames from a mixer on its own thread.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// One line for the log: driver and format.
    virtual std::string description() const = 0;

    /// Opens the default output through SDL_mixer at the mixer's rate, stereo;
    /// `mixer` must outlive the device. Null with `error` set when there is no
    /// sound output.
    static std::unique_ptr<AudioDevice> OpenSdlMixer(AudioMixer& mixer, std::string& error);
};

}  // namespace eng
