#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/render/LightType.h"

namespace eng {

/// A lamp. One directional light (the first enabled) lights the scene and casts
/// the shadow map; up to eight point and spot lights add to it.
class Light : public Behaviour {
    ENG_REFLECTED(Light);

public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      ///< metres (point and spot)
    float spotAngle = 30.0f;  ///< full cone angle in degrees (spot), 1 to 179
    bool shadows = true;      ///< directional light: cast the shadow map

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
