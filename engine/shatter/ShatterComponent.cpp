/*
 * Breaks an object into separate objects along seeded random planes. The mesh is first checked to
 * be a closed solid with positive volume, then cut in its own space; only when at least two parts
 * result is the object switched off, copied once per part and destroyed. Each copy is given its
 * part's geometry, mass and seed while inactive, and its velocity after its active state is
 * restored. One non-zero seed thus settles the planes and the seeds of later generations too.
 */
#include "engine/shatter/ShatterComponent.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"

ENG_COMPONENT(eng::ShatterComponent) {
    field("generation", &eng::ShatterComponent::generation);
    field("cuts", &eng::ShatterComponent::cuts);
    field("generationLimit", &eng::ShatterComponent::generationLimit);
    field("minPieceFraction", &eng::ShatterComponent::minPieceFraction);
    field("pushSpeed", &eng::ShatterComponent::pushSpeed);
    field("seed", &eng::ShatterComponent::seed);
    field("capUvScale", &eng::ShatterComponent::capUvScale);
    field("pieceLayer", &eng::ShatterComponent::pieceLayer);
}

namespace eng {
namespace {

constexpr int kMaxCuts = 6;  // 64 pieces; more only costs bodies
// The struck point is usually on the surface; planes through it would shave
// off slivers, so they pass halfway between it and the middle.
constexpr float kTowardsMiddle = 0.5f;
// Largest shift of a plane, as a fraction of the length of the bounds' extents: at length 2, up to
// 0.3 either way.
constexpr float kOffsetSpread = 0.15f;

// Depends on nothing but its inputs, so piece seeds repeat with the shatter seed. A result of 0
// becomes 1.
uint32_t Mix(uint32_t seed, uint32_t salt) {
    uint32_t h = seed ^ (salt * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h ? h : 1u;
}

// Moves the solid so that its centroid is the origin and returns where the centroid was, which the
// caller needs to place the piece.
Vector3 Recentred(Solid& solid) {
    Vector3 c = SolidCentroid(solid);
    for (SolidVertex& v : solid.vertices) v.position -= c;
    return c;
}

}  // namespace

std::vector<CutPlane> ShatterComponent::MakePlanes(int cuts, Vector3 point, const Bounds& bounds, uint32_t seed) {
    RandomGenerator rng(seed ? seed : 1u);
    // A random frame, so the first three planes stand at right angles to one another.
    auto rnd = [&] { return rng.value(); };
    // Three draws make a random unit quaternion: the squares of its parts sum to (1 - u1) + u1 =
    // 1. The order of draws is part of the result; adding or moving one changes the planes of
    // every seed.
    float u1 = rnd(), u2 = rnd() * 6.2831853f, u3 = rnd() * 6.2831853f;
    Quaternion frame{std::sqrt(1 - u1) * std::sin(u2), std::sqrt(1 - u1) * std::cos(u2), std::sqrt(u1) * std::sin(u3),
                     std::sqrt(u1) * std::cos(u3)};
    const Vector3 axes[3] = {frame * Vector3::right(), frame * Vector3::up(), frame * Vector3::forward()};
    const float size = bounds.extents.magnitude();
    std::vector<CutPlane> planes;
    for (int i = 0; i < cuts; ++i) {
        Vector3 n = i < 3 ? axes[i]
                          : Vector3{rnd() * 2 - 1, rnd() * 2 - 1, rnd() * 2 - 1}.normalized();
        // Three draws near zero give no usable direction, so one of the frame's axes stands in.
        if (n.sqrMagnitude() < 1e-6f) n = axes[i % 3];
        float shift = (rnd() * 2 - 1) * kOffsetSpread * size;
        // A plane is its unit normal and its distance from the origin along it; the dot product
        // alone would put it exactly through the point.
        planes.push_back({n, Vector3::Dot(n, point) + shift});
    }
    return planes;
}

uint32_t ShatterComponent::NextSeed() { return seed ? static_cast<uint32_t>(seed) : Random::NextUInt(); }

std::vector<GameObject*> ShatterComponent::Shatter(Vector3 worldPoint) {
    GameObject* original = gameObject();
    if (generation >= generationLimit || !original->activeInHierarchy() || original->destroyPending()) return {};
    auto* filter = GetComponent<MeshFilter>();
    auto mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) {
        Log::Warning("Shatter refused: " + original->name() + " has no mesh to break", this);
        return {};
    }
    Solid solid = Solid::FromMesh(*mesh);
    std::string why;
    if (!IsClosedSolid(solid, &why)) {
        Log::Warning("Shatter refused: the mesh of " + original->name() + " is not closed (" + why + "); it stays whole",
                     this);
        return {};
    }
    const float volume = SolidVolume(solid);
    // Written as a negation so that NaN is refused along with zero and with the negative volume of
    // an inward-facing mesh.
    if (!(volume > 0)) {
        Log::Warning("Shatter refused: the mesh of " + original->name() + " encloses no volume", this);
        return {};
    }

    // Drawn after the refusals above, so they don't advance the global random source.
    const uint32_t shatterSeed = NextSeed();
    const Vector3 middle = SolidCentroid(solid);
    Vector3 local = transform()->InverseTransformPoint(worldPoint);
    local = middle + (local - middle) * kTowardsMiddle;
    SolidCutter cutter;
    cutter.capUvScale = capUvScale;
    const int planeCount = cuts < 1 ? 1 : (cuts > kMaxCuts ? kMaxCuts : cuts);
    std::vector<Solid> parts = cutter.CutAll(solid, MakePlanes(planeCount, local, mesh->bounds(), shatterSeed),
                                             minPieceFraction * volume);
    // Nothing on the object has been changed up to here, so returning leaves it whole.
    if (parts.size() < 2) return {};

    // Taken before the object leaves the world.
    Rigidbody* body = GetComponent<Rigidbody>();
    const float mass = body ? body->mass : 1.0f;
    const Vector3 velocity = body ? body->velocity() : Vector3::zero();
    const Vector3 spin = body ? body->angularVelocity() : Vector3::zero();
    const bool wasActive = original->activeSelf();
    // Copies of an inactive object come out inactive: they get their own mesh,
    // collider and mass before anything of them wakes up.
    original->SetActive(false);
    std::vector<GameObject*> pieces;
    pieces.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        GameObject* piece = Instantiate(original, original->transform()->parent());
        piece->SetName(original->name() + "." + std::to_string(i + 1));
        // Both volumes are in mesh space, so scale cancels out: mass 10, part 0.5 of volume 2,
        // gives 2.5.
        SetUpPiece(piece, parts[i], mass * SolidVolume(parts[i]) / volume, Mix(shatterSeed, static_cast<uint32_t>(i + 1)));
        piece->SetActive(wasActive);
        if (auto* rb = piece->GetComponent<Rigidbody>()) {
            // The piece's position is its part's centroid by now, so this points from the struck
            // point to the piece's middle. A piece centred on that point is pushed up instead.
            Vector3 out = piece->transform()->position() - worldPoint;
            out = out.sqrMagnitude() > 1e-8f ? out.normalized() : Vector3::up();
            rb->SetVelocity(velocity + out * pushSpeed);
            rb->SetAngularVelocity(spin);
        }
        pieces.push_back(piece);
    }
    Log::Info("Shattered " + original->name() + " into " + std::to_string(pieces.size()) + " pieces", this);
    // Comes last because the loop keeps copying the object and reading its name and transform.
    Destroy(original);
    return pieces;
}

void ShatterComponent::SetUpPiece(GameObject* piece, const Solid& part, float massShare, uint32_t pieceSeed) {
    Solid solid = part;
    const Vector3 centre = Recentred(solid);
    Transform* source = transform();
    if (pieceLayer >= 0) piece->SetLayer(pieceLayer);
    // The vertices were shifted by minus the centroid, so putting the origin at the centroid's
    // world position leaves the surface where it was. Scale stays as copied.
    piece->transform()->SetPositionAndRotation(source->TransformPoint(centre), source->rotation());
    if (auto* filter = piece->GetComponent<MeshFilter>()) filter->SetSharedMesh(solid.ToMesh(piece->name()));

    // The old colliders go before the hull is added; in the other order this loop would remove the
    // hull as well.
    for (Collider* c : piece->GetComponents<Collider>()) World::Current().DestroyImmediate(c);
    auto* hull = piece->AddComponent<MeshCollider>();
    hull->points = SolidPoints(solid);

    auto* rb = piece->GetComponent<Rigidbody>();
    if (!rb) rb = piece->AddComponent<Rigidbody>();
    rb->isKinematic = false;
    // The floor keeps tiny parts from getting a mass of zero.
    rb->mass = massShare > 1e-4f ? massShare : 1e-4f;
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;

    if (auto* shatter = piece->GetComponent<ShatterComponent>()) {
        shatter->generation = generation + 1;
        // The mask keeps the value non-negative as an int, and the low bit keeps it from being 0,
        // which would mean a random draw: 6 becomes 7.
        shatter->seed = static_cast<int>(pieceSeed & 0x7fffffffu) | 1;
    }
}

}  // namespace eng
