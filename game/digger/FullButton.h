#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace eng {
class Light;
class Material;
class Transform;
}  // namespace eng

/// The status button on a stick model: it glows green when the load may be
/// moved, red with a lock when it may not, and shows one caption.
class FullButton : public eng::Behaviour {
    ENG_REFLECTED(FullButton);

public:
    enum class ButtonMode { Empty = 0, FullCantMove = 1, FullCanMove = 2 };
    enum class ButtonText { Collect = 0, Dig = 1, Fill = 2, Full = 3, Load = 4 };
    static constexpr float kLitIntensity = 15.0f;

    /// One caption object per ButtonText value, in that order.
    std::vector<eng::Ref<eng::Transform>> texts;

    void Start() override;
    /// Lights the button for `mode`; the current mode again changes nothing.
    void SetMode(ButtonMode mode);
    /// Shows only the caption of `buttonText`.
    void SetText(ButtonText buttonText);

    ButtonMode CurrentMode() const { return currentMode; }
    eng::Light* PointLight() const { return pointLight.get(); }
    eng::Material* BaseMaterial() const { return fullBaseMat.get(); }
    eng::Transform* LockedImage() const { return lockedImg.get(); }

private:
    void Show(float intensity, eng::Color light, eng::Color material, bool locked);

    eng::Ref<eng::Light> pointLight;
    std::shared_ptr<eng::Material> fullBaseMat;
    ButtonMode currentMode = ButtonMode::Empty;
    eng::Ref<eng::Transform> lockedImg;
};
