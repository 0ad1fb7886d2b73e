/*
 * Turns closed outlines into triangles by ear clipping. Loops are sorted by the sign of their area
 * into outlines and holes, each hole is spliced into the smallest outline around it, and every
 * resulting single outline is clipped corner by corner. Splicing has to come first, because the
 * clipper knows only one continuous loop. Everything works on indices into the shared point list,
 * so no new points are made.
 */
#include "engine/shatter/CapTriangulator.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Twice the signed area of o, a, b: positive for a left turn, zero when they are in line. (0,0),
// (1,0), (0,1) gives 1; swapping the last two gives -1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Expects a counter-clockwise triangle. Points on its border count as inside.
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // Strict signs on both sides: segments that merely touch or share an end do not cross. A
    // bridge therefore isn't blocked by the edges meeting at its own ends.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool PointInLoop(Vector2 p, const std::vector<Vector2>& pts, const std::vector<int>& loop) {
    bool inside = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        Vector2 a = pts[loop[i]], b = pts[loop[j]];
        // Counts the edges crossed by a ray towards +x. The first test passes only when the ends
        // lie on different sides of p.y, so the division never sees equal heights.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

/// Joins a hole into its outline by a cut from the hole's rightmost corner to
/// the nearest outline corner the cut can reach without crossing an edge.
void Bridge(std::vector<int>& outer, const std::vector<int>& hole, const std::vector<Vector2>& pts) {
    size_t hm = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (pts[hole[i]].x > pts[hole[hm]].x) hm = i;
    Vector2 m = pts[hole[hm]];
    size_t best = outer.size();
    float bestDist = INFINITY;
    for (size_t i = 0; i < outer.size(); ++i) {
        Vector2 p = pts[outer[i]];
        float d = (p.x - m.x) * (p.x - m.x) + (p.y - m.y) * (p.y - m.y);
        if (d >= bestDist) continue;
        bool blocked = false;
        for (size_t k = 0; k < outer.size() && !blocked; ++k)
            blocked = SegmentsCross(m, p, pts[outer[k]], pts[outer[(k + 1) % outer.size()]]);
        for (size_t k = 0; k < hole.size() && !blocked; ++k)
            blocked = SegmentsCross(m, p, pts[hole[k]], pts[hole[(k + 1) % hole.size()]]);
        if (!blocked) {
            best = i;
            bestDist = d;
        }
    }
    // With every cut blocked the hole is still joined, at the outline's first corner.
    if (best == outer.size()) best = 0;
    std::vector<int> merged(outer.begin(), outer.begin() + static_cast<long>(best) + 1);
    // Runs one step past the hole's end to repeat its starting corner, and the outline corner is
    // repeated after it, so the cut is walked in and back out. An outline of 4 and a hole of 3
    // merge into 4 + 3 + 2 = 9 corners.
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(hm + k) % hole.size()]);
    merged.push_back(outer[best]);
    merged.insert(merged.end(), outer.begin() + static_cast<long>(best) + 1, outer.end());
    outer.swap(merged);
}

/// Ear clipping of one counter-clockwise outline; when no ear is found
/// (rounding on nearly straight runs) the rest is closed as a fan.
void Clip(std::vector<int> poly, const std::vector<Vector2>& pts, std::vector<std::array<int, 3>>& out) {
    size_t guard = 0;
    while (poly.size() > 3 && guard < poly.size() * poly.size() + 16) {
        bool clipped = false;
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            int ia = poly[(i + n - 1) % n], ib = poly[i], ic = poly[(i + 1) % n];
            Vector2 a = pts[ia], b = pts[ib], c = pts[ic];
            // A reflex or straight corner cannot be an ear.
            if (Cross(a, b, c) <= 0) continue;
            bool ear = true;
            for (size_t k = 0; k < n && ear; ++k) {
                int ip = poly[k];
                if (ip == ia || ip == ib || ip == ic) continue;
                Vector2 p = pts[ip];
                // Bridged outlines visit some places twice; a corner lying exactly on one of the
                // ear's own corners must not block it.
                if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) || (p.x == c.x && p.y == c.y)) continue;
                ear = !InTriangle(p, a, b, c);
            }
            if (!ear) continue;
            out.push_back({ia, ib, ic});
            poly.erase(poly.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        ++guard;
        if (!clipped) break;
    }
    // Also emits the last triangle after normal clipping: 3 corners left give one triangle, 5 left
    // give three.
    for (size_t i = 1; i + 1 < poly.size(); ++i) out.push_back({poly[0], poly[i], poly[i + 1]});
}

}  // namespace

float SignedArea2(const std::vector<Vector2>& pts, const std::vector<int>& loop) {
    float a = 0;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
        a += pts[loop[j]].x * pts[loop[i]].y - pts[loop[i]].x * pts[loop[j]].y;
    return a;
}

std::vector<std::array<int, 3>> CapTriangulator::Fill(const std::vector<Vector2>& points,
                                                       const std::vector<std::vector<int>>& loops) {
    std::vector<std::vector<int>> outers, holes;
    std::vector<float> outerAreas;
    for (const auto& loop : loops) {
        if (loop.size() < 3) continue;
        float area = SignedArea2(points, loop);
        // Loops of exactly zero area land in neither list.
        if (area > 0) {
            outers.push_back(loop);
            outerAreas.push_back(area);
        } else if (area < 0) {
            holes.push_back(loop);
        }
    }
    // Each hole joins the smallest outline around it, rightmost holes first so
    // that later bridges see the earlier ones as part of the outline.
    std::sort(holes.begin(), holes.end(), [&](const std::vector<int>& a, const std::vector<int>& b) {
        auto maxX = [&](const std::vector<int>& l) {
            float m = -INFINITY;
            for (int i : l) m = std::max(m, points[i].x);
            return m;
        };
        return maxX(a) > maxX(b);
    });
    for (const auto& hole : holes) {
        int owner = -1;
        // The hole's first corner stands for the whole hole. Areas are those measured before any
        // bridging, so holes already joined don't change which outline counts as smallest. A hole
        // outside every outline is dropped.
        for (size_t o = 0; o < outers.size(); ++o)
            if (PointInLoop(points[hole[0]], points, outers[o]) && (owner < 0 || outerAreas[o] < outerAreas[owner]))
                owner = static_cast<int>(o);
        if (owner >= 0) Bridge(outers[owner], hole, points);
    }
    std::vector<std::array<int, 3>> out;
    for (const auto& outer : outers) Clip(outer, points, out);
    return out;
}

}  // namespace eng
