/*
 * Splits a triangle solid along a plane into two solids and closes the opening in both with a flat
 * cap. Cut measures each corner's signed distance, deals triangles out to two SideBuilders and
 * divides those that straddle the plane. Each divided triangle leaves one directed cap edge, and
 * these edges are then chained by position into loops, which CapTriangulator fills. The chaining
 * needs exact matches, so it relies on EdgePoint giving equal positions for both triangles along
 * an edge. CutAll feeds the pieces of one plane to the next.
 */
#include "engine/shatter/SolidCutter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Vector2.h"
#include "engine/shatter/CapTriangulator.h"
#include "engine/shatter/PositionKey.h"

namespace eng {
namespace {

using detail::PositionKey;
using detail::PositionKeyHash;

// Orders by x, then y, then z with exact comparison and no tolerance. EdgePoint needs an answer
// that depends on the positions alone, not on which triangle asks.
bool PositionLess(Vector3 a, Vector3 b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

/// Builds one side's solid, sharing corners copied from the input.
struct SideBuilder {
    static constexpr uint32_t kNone = ~0u;
    Solid out;
    std::vector<uint32_t> kept;                      // input corner -> output corner, kNone while unused
    std::unordered_map<uint64_t, uint32_t> crossed;  // input edge -> output corner on the plane

    // `kept` gets one slot per input corner, so the builder fits just the solid it was made for,
    // and Keep must be called with that same solid.
    explicit SideBuilder(const Solid& in) : kept(in.vertices.size(), kNone) {
        out.vertices.reserve(in.vertices.size());
        out.triangles.reserve(in.triangles.size());
        out.submesh.reserve(in.submesh.size());
        out.hasColors = in.hasColors;
    }
    // Copies a corner the first time a triangle asks for it and returns the same output index
    // afterwards, so triangles that shared a corner in the input still share it.
    uint32_t Keep(const Solid& in, uint32_t i) {
        if (kept[i] == kNone) {
            kept[i] = static_cast<uint32_t>(out.vertices.size());
            out.vertices.push_back(in.vertices[i]);
        }
        return kept[i];
    }
    // Works like Keep for corners that the cut creates. The key is made of input indices, so two
    // triangles share the new corner only if they shared both ends of the edge; along a seam with
    // duplicated corners each side keeps its own normal and UV.
    uint32_t Cross(uint64_t edge, const SolidVertex& v) {
        // The size is taken before the push, so it is the index the new corner is about to get.
        auto [it, added] = crossed.emplace(edge, static_cast<uint32_t>(out.vertices.size()));
        if (added) out.vertices.push_back(v);
        return it->second;
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c, int sub) {
        out.triangles.insert(out.triangles.end(), {a, b, c});
        out.submesh.push_back(sub);
    }
};

/// The corner where edge (a, b) meets the plane. The point is computed from
/// the endpoints in position order, so both triangles along the edge get the
/// same bits; normals and UVs follow each triangle's own corners.
SolidVertex EdgePoint(const SolidVertex& a, float da, const SolidVertex& b, float db) {
    const bool swap = PositionLess(b.position, a.position);
    const SolidVertex& p = swap ? b : a;
    const SolidVertex& q = swap ? a : b;
    const float dp = swap ? db : da, dq = swap ? da : db;
    // One distance is negative and the other is not, so the divisor cannot be zero and t stays
    // within 0..1. With dp = -1 and dq = 3, t = -1 / -4 = 0.25, a quarter of the way from p to q.
    const float t = dp / (dp - dq);
    SolidVertex v;
    v.position = p.position + (q.position - p.position) * t;
    v.normal = (p.normal + (q.normal - p.normal) * t).normalized();
    v.uv = p.uv + (q.uv - p.uv) * t;
    v.color = Color::Lerp(p.color, q.color, t);
    return v;
}

// Puts the smaller index in the high half, so (a, b) and (b, a) give one key. Neighbouring
// triangles usually walk their common edge in opposite directions.
uint64_t EdgeKey(uint32_t a, uint32_t b) {
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

}  // namespace

// `plane` is a copy, so nudging its offset does not reach the caller.
CutResult SolidCutter::Cut(const Solid& solid, CutPlane plane) const {
    CutResult result;
    if (solid.empty()) return result;
    const Vector3 n = plane.normal;
    float extent = 0;
    for (const SolidVertex& v : solid.vertices)
        extent = std::max({extent, std::abs(v.position.x), std::abs(v.position.y), std::abs(v.position.z)});
    // The tolerance grows with the largest coordinate, as float rounding does: an extent of 10
    // gives 1e-4. The floor of 1e-3 keeps it above zero for a tiny solid at the origin.
    const float eps = std::max(extent, 1e-3f) * 1e-5f;
    std::vector<float> dist(solid.vertices.size());
    for (int attempt = 0; attempt < 8; ++attempt) {
        bool clear = true;
        for (size_t i = 0; i < solid.vertices.size(); ++i) {
            dist[i] = Vector3::Dot(n, solid.vertices[i].position) - plane.offset;
            if (std::abs(dist[i]) < eps) clear = false;
        }
        if (clear) break;
        // A step of three tolerances carries a corner out of the band it was in: one at distance 0
        // ends at -3 eps. The step may bring another corner into the band, hence the repeated
        // tries.
        plane.offset += 3 * eps;
    }

    SideBuilder below(solid), above(solid);
    // Cap edges of the part below, as they run on its cap: from -> to.
    std::unordered_map<PositionKey, std::pair<SolidVertex, PositionKey>, PositionKeyHash> capEdges;

    for (size_t t = 0; t < solid.submesh.size(); ++t) {
        uint32_t c[3] = {solid.triangles[3 * t], solid.triangles[3 * t + 1], solid.triangles[3 * t + 2]};
        const int sub = solid.submesh[t];
        // A distance of exactly zero counts as above, so every corner has one side and the two
        // builders never both keep it.
        bool neg[3] = {dist[c[0]] < 0, dist[c[1]] < 0, dist[c[2]] < 0};
        int negatives = neg[0] + neg[1] + neg[2];
        if (negatives == 3 || negatives == 0) {
            SideBuilder& side = negatives == 3 ? below : above;
            side.Triangle(side.Keep(solid, c[0]), side.Keep(solid, c[1]), side.Keep(solid, c[2]), sub);
            continue;
        }
        // Rotate so that the corner alone on its side comes first.
        const bool loneIsBelow = negatives == 1;
        int lone = 0;
        for (int k = 0; k < 3; ++k)
            if (neg[k] == loneIsBelow) lone = k;
        // Stepping cyclically from the lone corner preserves the winding. If only c[1] is below,
        // lone is 1 and (a, b, d) becomes (c[1], c[2], c[0]).
        uint32_t a = c[lone], b = c[(lone + 1) % 3], d = c[(lone + 2) % 3];
        SolidVertex ab = EdgePoint(solid.vertices[a], dist[a], solid.vertices[b], dist[b]);
        SolidVertex ad = EdgePoint(solid.vertices[a], dist[a], solid.vertices[d], dist[d]);
        SideBuilder& loneSide = loneIsBelow ? below : above;
        SideBuilder& pairSide = loneIsBelow ? above : below;
        uint32_t lab = loneSide.Cross(EdgeKey(a, b), ab), lad = loneSide.Cross(EdgeKey(a, d), ad);
        loneSide.Triangle(loneSide.Keep(solid, a), lab, lad, sub);
        uint32_t pab = pairSide.Cross(EdgeKey(a, b), ab), pad = pairSide.Cross(EdgeKey(a, d), ad);
        uint32_t pb = pairSide.Keep(solid, b), pd = pairSide.Keep(solid, d);
        // The pair side is left with a four-cornered piece, ab, b, d, ad, split along the diagonal
        // from ab to d.
        pairSide.Triangle(pab, pb, pd, sub);
        pairSide.Triangle(pab, pd, pad, sub);
        // The lone part runs ab -> ad along the plane, the pair part ad -> ab;
        // each cap runs against its own part.
        if (ab.position == ad.position) continue;
        if (loneIsBelow) capEdges.emplace(PositionKey(ad.position), std::make_pair(ad, PositionKey(ab.position)));
        else capEdges.emplace(PositionKey(ab.position), std::make_pair(ab, PositionKey(ad.position)));
    }
    result.below = std::move(below.out);
    result.above = std::move(above.out);
    // If the plane missed, one side is empty and the other already holds the whole solid, so there
    // is nothing to cap.
    if (result.below.empty() || result.above.empty() || capEdges.empty()) return result;

    // Trace the cap outlines and fill them in the plane's own 2D frame.
    Vector3 u = std::abs(n.x) < 0.9f ? Vector3::Cross(n, {1, 0, 0}) : Vector3::Cross(n, {0, 1, 0});
    u = u.normalized();
    Vector3 v = Vector3::Cross(n, u);  // u x v == n, so counter-clockwise faces along n
    std::vector<Vector2> pts;
    std::vector<SolidVertex> capCorners;
    std::unordered_map<PositionKey, int, PositionKeyHash> pointIndex;
    std::vector<std::vector<int>> loops;
    std::unordered_map<PositionKey, bool, PositionKeyHash> used;
    for (const auto& [start, edge] : capEdges) {
        if (used.count(start)) continue;
        std::vector<int> loop;
        PositionKey at = start;
        bool closed = false;
        // Each step uses up one cap edge, so a loop through all of them needs one more pass to
        // notice that it is back at its start; that is why the bound is `<=`.
        for (size_t guard = 0; guard <= capEdges.size(); ++guard) {
            auto it = capEdges.find(at);
            if (it == capEdges.end() || used.count(at)) {
                // A walk that hits a dead end or runs into an edge used earlier has not come back
                // to its start, and its loop is not filled.
                closed = at == start;
                break;
            }
            used.emplace(at, true);
            const SolidVertex& corner = it->second.first;
            auto [pi, added] = pointIndex.emplace(at, static_cast<int>(pts.size()));
            if (added) {
                pts.push_back({Vector3::Dot(corner.position, u), Vector3::Dot(corner.position, v)});
                capCorners.push_back(corner);
            }
            loop.push_back(pi->second);
            at = it->second.second;
        }
        if (closed) loops.push_back(std::move(loop));
    }
    Color mean{0, 0, 0, 0};
    for (const SolidVertex& c : capCorners) mean = mean + c.color;
    if (!capCorners.empty()) mean = mean * (1.0f / static_cast<float>(capCorners.size()));
    // The cap gets corners of its own because its normal and UVs differ from those of the surface
    // it meets, though the positions are the same.
    auto capVertex = [&](Solid& s, int i, Vector3 normal) {
        SolidVertex cv;
        cv.position = capCorners[static_cast<size_t>(i)].position;
        cv.normal = normal;
        cv.uv = pts[static_cast<size_t>(i)] * capUvScale;
        cv.color = mean;
        s.vertices.push_back(cv);
        return static_cast<uint32_t>(s.vertices.size() - 1);
    };
    // Both bases must be read before any cap corner is added. Point i is then corner base + i on
    // either side.
    const uint32_t belowBase = static_cast<uint32_t>(result.below.vertices.size());
    const uint32_t aboveBase = static_cast<uint32_t>(result.above.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        capVertex(result.below, static_cast<int>(i), n);
        capVertex(result.above, static_cast<int>(i), -n);
    }
    for (const auto& tri : CapTriangulator::Fill(pts, loops)) {
        result.below.triangles.insert(result.below.triangles.end(),
                                      {belowBase + tri[0], belowBase + tri[1], belowBase + tri[2]});
        result.below.submesh.push_back(capSubmesh);
        // The last two corners are swapped, so the same triangle faces along -n, out of the upper
        // part.
        result.above.triangles.insert(result.above.triangles.end(),
                                      {aboveBase + tri[0], aboveBase + tri[2], aboveBase + tri[1]});
        result.above.submesh.push_back(capSubmesh);
    }
    return result;
}

std::vector<Solid> SolidCutter::CutAll(const Solid& solid, const std::vector<CutPlane>& planes, float minVolume) const {
    std::vector<Solid> pieces{solid};
    for (const CutPlane& plane : planes) {
        std::vector<Solid> next;
        next.reserve(pieces.size() * 2);
        for (Solid& piece : pieces) {
            CutResult r = Cut(piece, plane);
            if (r.below.empty() || r.above.empty() || SolidVolume(r.below) < minVolume ||
                SolidVolume(r.above) < minVolume) {
                // Cut works on copies, so the piece is still whole here and goes on unchanged to
                // the next plane.
                next.push_back(std::move(piece));
                continue;
            }
            next.push_back(std::move(r.below));
            next.push_back(std::move(r.above));
        }
        pieces.swap(next);
    }
    return pieces;
}

}  // namespace eng
