#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

#include "engine/core/GameObject.h"

/// Swings the crane claw's two jaws shut and open.
class CraneHandController : public eng::Behaviour {
    ENG_REFLECTED(CraneHandController);

public:
    static constexpr float kCloseSeconds = 0.4f;
    static constexpr float kOpenSeconds = 0.75f;
    /// Local z angle of an open jaw 0; jaw 1 opens to its negation.
    static constexpr float kOpenAngle = 50.0f;

    /// Both jaws to their rest rotation (0, 0, 0).
    void Close();
    /// Jaw 0 to (0, 0, 50), jaw 1 to (0, 0, -50).
    void Open();

private:
    void Turn(size_t jaw, float z, float seconds);

    std::vector<eng::Ref<eng::GameObject>> craneHandParts;
};
