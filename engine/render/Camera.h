#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/data/Reflect.h"
#include "engine/render/CameraClearFlags.h"

namespace eng {

/// A view into the scene. Cameras draw in ascending `depth`; the main camera
/// is the first enabled camera on an object tagged "MainCamera". Screen
/// coordinates are pixels with the origin at the bottom left; viewport
/// coordinates run from 0 to 1. The camera looks along its forward axis (+z).
class Camera : public Behaviour {
    ENG_REFLECTED(Camera);

public:
    float fieldOfView = 60.0f;     ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;            ///< draw order: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.53f, 0.72f, 0.88f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view height in metres
    Vector4 rect{0, 0, 1, 1};       ///< viewport: x, y, width, height in 0..1 of the screen
    int cullingMask = -1;           ///< layers it draws

    /// The main camera, or null.
    static Camera* main();
    /// Enabled cameras in draw order.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    /// Screen pixel (x, y) to world point `z` metres in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// World point to screen (x, y in pixels, z = metres in front of the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// Ray from the near plane through a screen pixel.
    Ray ScreenPointToRay(Vector3 screen) const;
    /// Ray from the near plane through a viewport point (0..1).
    Ray ViewportPointToRay(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ScreenToViewport(Vector3 s) const;
};

}  // namespace eng
