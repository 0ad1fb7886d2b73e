#pragma once
#include <memory>
#include <string_view>

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Vector3.h"

namespace eng {

/// Where the sound is heard from: the main camera's place and its right-hand side.
struct AudioListenerPose {
    Vector3 position;
    Vector3 right{1, 0, 0};
};

/// The game's sound, one mixer for the process. Runs without a device unless
/// the program allows one (the windowed program does; headless, offscreen and
/// test runs never open one), and behaves the same either way.
class Audio {
public:
    static AudioMixer& mixer();

    /// The windowed program allows a device; the world's audio system opens it on its next frame.
    static void AllowDevice(bool allowed);
    static bool deviceAllowed();
    /// True while a world's audio system has an output device open.
    static bool deviceOpen();

    /// Gain for a sound `distance` metres from the listener: full up to
    /// `minDistance`, then falling as minDistance / distance and faded out to
    /// silence at `maxDistance`.
    static float Attenuation(float distance, float minDistance, float maxDistance);
    /// Left-right placement (-1 to 1) of a sound at `position`.
    static float Pan(const AudioListenerPose& listener, Vector3 position);
    /// The main camera's pose, or the origin facing +z when there is no camera.
    static AudioListenerPose Listener();

    /// A one-shot at a place in the world, attenuated from the listener when it starts.
    static VoiceId PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position, AudioBus bus, float volume = 1.0f,
                                   float pitch = 1.0f, float minDistance = 3.0f, float maxDistance = 60.0f, int priority = 0);
    /// A one-shot heard the same everywhere (menus, stings).
    static VoiceId PlayClip(std::shared_ptr<const AudioClip> clip, AudioBus bus, float volume = 1.0f, float pitch = 1.0f, int priority = 0);

    /// A value in [lo, hi] (either order) from the sound's own random source, so
    /// that varied sounds never disturb the game's seeded one.
    static float Vary(float lo, float hi);

    /// Stops every voice and puts volumes and limits back to their defaults (tests).
    static void Reset();

private:
    friend class AudioSystem;
    static void SetDeviceOpen(bool open);
};

}  // namespace eng
