#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/data/Reflect.h"
#include "engine/shatter/SolidCutter.h"

namespace eng {

class GameObject;

/// Makes its object breakable: Shatter cuts the object's closed mesh (its
/// MeshFilter) by `cuts` planes through the struck point and replaces the
/// object by its pieces. Each piece is a copy of the object with every
/// component, placed where its part of the object was, with its own mesh, a
/// convex MeshCollider in place of the object's colliders, a dynamic
/// Rigidbody of mass in proportion to its volume, the object's velocity plus
/// a push away from the point, and `generation` one higher.
class ShatterComponent : public Behaviour {
    ENG_REFLECTED(ShatterComponent);

public:
    /// 1 for an unbroken object; its pieces carry 2, theirs 3, and so on.
    int generation = 1;
    /// Planes per shatter: n planes make up to 2^n pieces.
    int cuts = 3;
    /// Objects of this generation or later stay whole.
    int generationLimit = 3;
    /// Smallest piece, as a fraction of the object's volume; cuts that would
    /// leave a smaller part are not made.
    float minPieceFraction = 0.03f;
    /// Metres per second the pieces fly apart with.
    float pushSpeed = 1.0f;
    /// Seeds the cut planes; 0 draws a seed from the global random source.
    int seed = 0;
    /// Texture repeats per unit of length on the cut faces.
    float capUvScale = 1.0f;
    /// Layer of the pieces; -1 keeps the object's (pieces often should no
    /// longer count as what the whole object was for probes and queries).
    int pieceLayer = -1;

    /// Breaks the object at `worldPoint`; the pieces (inactive ones never).
    /// Empty, with the object left as it is, when the object may not break
    /// (generation limit, a cut that makes no second piece) or cannot (no
    /// mesh, or a mesh that is not closed: logged).
    std::vector<GameObject*> Shatter(Vector3 worldPoint);

    /// The planes a shatter with this seed uses, in the mesh's space, through
    /// or near `point` inside `bounds`.
    static std::vector<CutPlane> MakePlanes(int cuts, Vector3 point, const Bounds& bounds, uint32_t seed);

private:
    uint32_t NextSeed();
    void SetUpPiece(GameObject* piece, const Solid& solid, float massShare, uint32_t pieceSeed);
};

}  // namespace eng
