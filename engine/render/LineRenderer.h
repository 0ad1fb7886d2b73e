#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"

namespace eng {

/// A ribbon through points, turned to face the camera, its width and colour
/// running from the first point to the last.
class LineRenderer : public Behaviour {
    ENG_REFLECTED(LineRenderer);

public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;  ///< false: points are in the object's local space
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    std::string material;  ///< material name; empty draws unlit in the line colours

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Grows (with copies of the last point, or the origin) or shrinks the list.
    void SetPositionCount(int count);
    /// Sets point `index`; an index outside the list is logged and ignored.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    /// Point `index` in world space.
    Vector3 WorldPosition(int index) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
