#pragma once

/// The input driver's last control values, in the order the rig reads them.
struct ShaftValues {
    /// The last joystick value that swung the main shaft.
    float swingValue = 0.5f;
    /// The last joystick value that lifted or lowered the hand (1 during the tool-change lift).
    float liftValue = 0.5f;
    /// The hand's initial placement between its XZ limits.
    float reachValue = 0.5f;
    /// Unused.
    float spareValue = 0.0f;
    /// The last value the lever reported.
    bool leverState = false;

    bool operator==(const ShaftValues&) const = default;
};
