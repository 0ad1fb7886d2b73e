#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/ui/RectTransform.h"

/// Keeps a model that hangs in front of the camera beside an on-screen
/// widget: every frame it sits `depth` metres in front of the camera, under
/// the widget's centre moved by `offset` canvas units. Widgets anchored to the
/// screen's corners move with the screen's shape while a model under the
/// camera does not; this keeps a stick model next to the pad it mirrors on
/// every screen, and only its position changes.
class FollowWidgetOnScreen : public eng::Behaviour {
    ENG_REFLECTED(FollowWidgetOnScreen);

public:
    eng::Ref<eng::RectTransform> widget;
    /// From the widget's centre, in canvas units (x right, y up).
    eng::Vector2 offset;
    /// Distance in front of the camera, along its view axis.
    float depth = 1.0f;

    void Start() override;
    void LateUpdate() override;

    /// Moves the model to its place now; false (and it stays) without a widget on a canvas or a camera.
    bool Place();
};
