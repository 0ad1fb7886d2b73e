#!/usr/bin/env python3
"""Writes the breakable rocks' meshes (content/meshes/rock<N>.mesh.json):
faceted lumps made from a subdivided icosahedron pushed in and out by a
seeded noise, flat shaded, closed (corners of neighbouring facets share
their positions exactly, so the shatter toolkit accepts them)."""
import json, math, os, random, re

def icosphere(subdiv):
    t = (1 + 5 ** 0.5) / 2
    v = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
         (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    v = [tuple(c / math.sqrt(sum(x * x for x in p)) for c in p) for p in v]
    f = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2), (10, 7, 6),
         (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10),
         (8, 6, 7), (9, 8, 1)]
    for _ in range(subdiv):
        cache, nf = {}, []
        def mid(a, b):
            k = (min(a, b), max(a, b))
            if k not in cache:
                p = [(v[a][i] + v[b][i]) / 2 for i in range(3)]
                n = math.sqrt(sum(x * x for x in p))
                v.append(tuple(x / n for x in p))
                cache[k] = len(v) - 1
            return cache[k]
        for a, b, c in f:
            ab, bc, ca = mid(a, b), mid(b, c), mid(c, a)
            nf += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
        f = nf
    return v, f

def rock(seed, subdiv=2):
    rng = random.Random(seed)
    v, f = icosphere(subdiv)
    # A few broad bumps and dents plus a little grain.
    lobes = [(tuple(rng.uniform(-1, 1) for _ in range(3)), rng.uniform(-0.18, 0.22)) for _ in range(6)]
    squash = (rng.uniform(0.9, 1.15), rng.uniform(0.6, 0.8), rng.uniform(0.85, 1.1))
    out = []
    for p in v:
        r = 0.5
        for d, amp in lobes:
            n = math.sqrt(sum(x * x for x in d)) or 1
            dot = sum(p[i] * d[i] / n for i in range(3))
            r += amp * 0.5 * max(0.0, dot) ** 3
        r *= 1 + rng.uniform(-0.04, 0.04)
        q = [round(p[i] * r * squash[i], 5) for i in range(3)]
        out.append(q)
    # Sit the rock on its lowest point.
    low = min(p[1] for p in out)
    out = [[p[0], round(p[1] - low - 0.02, 5), p[2]] for p in out]
    verts, norms, uvs, tris = [], [], [], []
    for a, b, c in f:
        pa, pb, pc = out[a], out[b], out[c]
        u = [pb[i] - pa[i] for i in range(3)]
        w = [pc[i] - pa[i] for i in range(3)]
        n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
        l = math.sqrt(sum(x * x for x in n)) or 1
        n = [round(x / l, 4) for x in n]
        for p in (pa, pb, pc):
            tris.append(len(verts) // 3)
            verts += p
            norms += n
            uvs += [round(p[0] + p[2], 4), round(p[1], 4)]
    return {"vertices": verts, "normals": norms, "uv": uvs, "triangles": tris}

def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "meshes")
    for n, seed in enumerate([11, 23, 37], start=1):
        with open(os.path.join(root, f"rock{n}.mesh.json"), "w") as fh:
            json.dump(rock(seed), fh, separators=(",", ":"))
            fh.write("\n")

if __name__ == "__main__":
    main()


def rock_field():
    """The rock field of a jackhammer stage: four rocks on the arc the hammer
    sweeps at the rig's reach (3.83 m around the main shaft), written
    relative to the field's centre; every rock's convex collider is its
    mesh's corners. Pieces go to the Default layer, so the bit that rests on
    whole rocks pushes pieces aside instead of resting on them."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    shaft = (3.8, 8.65)
    reach = 3.83
    # Main shaft angles of the rocks; the world direction is 104.7 degrees less the angle.
    angles = [22.5, 37.5, 52.5, 67.5]
    centre_angle = math.radians(104.7 - 45)
    centre = (shaft[0] + reach * math.cos(centre_angle), shaft[1] + reach * math.sin(centre_angle))
    rocks = []
    for i, a in enumerate(angles):
        phi = math.radians(104.7 - a)
        x = shaft[0] + reach * math.cos(phi) - centre[0]
        z = shaft[1] + reach * math.sin(phi) - centre[1]
        mesh_name = f"meshes/rock{i % 3 + 1}.mesh.json"
        with open(os.path.join(root, mesh_name)) as fh:
            m = json.load(fh)
        pts, seen = [], set()
        for k in range(0, len(m["vertices"]), 3):
            p = tuple(m["vertices"][k:k + 3])
            if p not in seen:
                seen.add(p)
                pts.append(list(p))
        name = f"Rock{i + 1}"
        rocks.append({
            "name": name,
            "layer": "Rock",
            "position": [round(x, 3), 0, round(z, 3)],
            "rotation": [0, 37 * i + 10, 0],
            "scale": [0.85, 0.85, 0.85],
            "components": [
                {"type": "MeshFilter", "fields": {"meshPath": mesh_name}},
                {"type": "MeshRenderer", "fields": {"materials": ["siteRock"]}},
                {"type": "MeshCollider", "fields": {"points": pts}},
                {"type": "Rigidbody", "fields": {"mass": 40, "isKinematic": True, "angularDrag": 1.0}},
                {"type": "ShatterComponent", "fields": {"generationLimit": 2, "pushSpeed": 0.8, "pieceLayer": 0}},
                {"type": "ShatterOnCollision", "fields": {"scheduler": "."}},
                {"type": "ShatterToolHandler", "fields": {"outline": name}},
                {"type": "Outline"},
            ],
        })
    field = {
        "name": "RockField",
        "components": [{"type": "ShaaterToolManager"}, {"type": "ShatterScheduler"},
                       {"type": "OutlineEffect", "enabled": False}],
        "children": rocks,
    }
    text = json.dumps(field, indent=1)
    # Number lists on one line each, so the file stays readable.
    text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]", lambda m: "[" + re.sub(r"\s+", " ", m.group(1)) + "]", text)
    with open(os.path.join(root, "prefabs", "rockField.json"), "w") as fh:
        fh.write(text + "\n")
    print("rock field centre", [round(c, 3) for c in centre])


if __name__ == "__main__":
    rock_field()
