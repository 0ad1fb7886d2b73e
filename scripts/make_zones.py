#!/usr/bin/env python3
"""Writes the level scenes of zones 2 to 6 and their terrains.

Every work site keeps the layout it was built with (its "home" place around
the digger of the first zone); a zone turns each of its sites about the main
shaft's pivot to its own direction. The sites of a zone are packed around the
pivot with even gaps in the order the zone lists them, and the script refuses
a zone whose sites would overlap. A site's target angle for the stage is its
home angle plus the turn. Run from the repository root:

    python3 scripts/make_zones.py
"""
import json
import math
import struct
import zlib
from pathlib import Path

CONTENT = Path(__file__).resolve().parent.parent / "content"
PIVOT = (3.8, 8.65)         # the main shaft's pivot, on the ground plane
DIGGER_YAW = 340.0
PAD_DEGREES = 9.0           # half the width of a lump pit end, a rock or an object at the working reach
MIN_GAP_DEGREES = 4.0
# Where the arm rests when a scene starts (its default pose): the bit hangs low there, so no rock,
# object or pit may lie under it; the sites are packed to leave it in the middle of a gap.
REST_ANGLE = -64.7


def load(name):
    return json.loads((CONTENT / name).read_text())


def heading(x, z):
    """Shaft angle of a ground point: 0 straight ahead of the digger, growing clockwise seen from above."""
    a = math.degrees(math.atan2(x - PIVOT[0], z - PIVOT[1])) - (DIGGER_YAW - 360.0)
    return (a + 180.0) % 360.0 - 180.0


def turn_point(x, z, degrees):
    r = math.radians(degrees)
    dx, dz = x - PIVOT[0], z - PIVOT[1]
    return (PIVOT[0] + dx * math.cos(r) + dz * math.sin(r), PIVOT[1] - dx * math.sin(r) + dz * math.cos(r))


def turned(position, rotation, degrees):
    """A root transform turned about the pivot."""
    x, y, z = position or (0.0, 0.0, 0.0)
    nx, nz = turn_point(x, z, degrees)
    rx, ry, rz = rotation or (0.0, 0.0, 0.0)
    return [round(nx, 3), y, round(nz, 3)], [rx, round((ry + degrees) % 360.0, 2), rz]


def child_points(prefab, names, offset=(0.0, 0.0), yaw=0.0):
    """Ground places of the named children of a prefab placed at `offset` turned by `yaw`."""
    out = []
    r = math.radians(yaw)
    for c in prefab["children"]:
        if names is not None and c["name"] not in names:
            continue
        p = c.get("position")
        if not p:
            continue
        x, z = p[0] * math.cos(r) + p[2] * math.sin(r), -p[0] * math.sin(r) + p[2] * math.cos(r)
        out.append((offset[0] + x, offset[1] + z))
    return out


def drill_points():
    site = load("prefabs/drillSite.json")
    pts = []

    def leaves(o):
        if not o.get("children"):
            p = o.get("position")
            if p:
                pts.append((p[0], 9.0 + p[2]))
        for c in o.get("children", []):
            leaves(c)

    leaves(site["children"][0])
    return pts


def lift_points(prefab):
    """The objects and their target areas (a truck parked far out is no part of the working ring)."""
    site = load(prefab)
    return child_points(site, [c["name"] for c in site["children"] if c.get("prefab") != "prefabs/truck.json"])


def trucks_of(prefab):
    """Trucks among a site's children, by path, with the pick-up place each drives to in world space."""
    out = {}
    for c in load(prefab)["children"]:
        if c.get("prefab") == "prefabs/truck.json":
            pick = c.get("fields", {}).get("TruckAnimation", {}).get("pickUpPoint")
            if pick:
                out[c["name"]] = pick
    return out


# Every site as the first zone (or the crane zone) built it: its prefab, its home transform, the
# ground places it covers, its home target angle and how the sequencer is wired to it.
SITES = {
    "Drill": dict(
        prefab="prefabs/drillSite.json", object="DrillSite", position=[0, 0, 9], rotation=None,
        points=drill_points(), angle=-70.0, angleField="mainShaftAngleDrill",
        wiring={"digArea": "DrillSite"}),
    "Scoop": dict(
        prefab="prefabs/scoopSite.json", object="ScoopSite", position=None, rotation=None,
        points=[(1.31, 11.45), (0.38, 10.62), (2.24, 12.28), (3.15, 12.9)], angle=-27.0, angleField="mainShaftAngleScoop",
        wiring={"truckScoop": "ScoopSite/Trucks/Truck", "collectArea": "ScoopSite/ClayPit/Area", "dropZone": "ScoopSite/DropZone"},
        trucks={"Trucks/Truck": [3.15, 0, 12.9]}),
    "Scoop2": dict(
        prefab="prefabs/scoopSite.json", object="ScoopSite", position=None, rotation=None,
        points=[(1.31, 11.45), (0.38, 10.62), (2.24, 12.28), (3.15, 12.9)], angle=-27.0, angleField="mainShaftAngleScoop2",
        wiring={"truckScoop2": "ScoopSite/Trucks/Truck", "collectArea2": "ScoopSite/ClayPit/Area", "dropZone": "ScoopSite/DropZone"},
        trucks={"Trucks/Truck": [3.15, 0, 12.9]}),
    "Hilti": dict(
        prefab="prefabs/rockField.json", object="RockField", position=[5.732, 0, 11.957], rotation=None,
        points=child_points(load("prefabs/rockField.json"), None, (5.732, 11.957)), angle=45.0, angleField="mainShaftAngleHilti",
        wiring={"outlineEffect": "RockField", "shatterToolManager": "RockField"}),
    "Magnet": dict(
        prefab="prefabs/liftSite.json", object="LiftSite", position=None, rotation=None,
        points=lift_points("prefabs/liftSite.json"), angle=88.0, angleField="mainShaftAngleMagnet",
        wiring={"outlineEffectCrane": "LiftSite/LiftOutline", "movableObjectHandler": "LiftSite/LiftHandler"},
        saved=["LiftSite/MovableObjectPipe", "LiftSite/MovableObjectCrate", "LiftSite/MovableObjectBeam"]),
    "Crane": dict(
        prefab="prefabs/level4CraneSite.json", object="CraneSite", position=None, rotation=None,
        points=lift_points("prefabs/level4CraneSite.json"), angle=-70.0, angleField=None,
        wiring={"outlineEffectCrane": "CraneSite/CraneOutline", "movableObjectHandler": "CraneSite/CraneHandler"},
        saved=["CraneSite/MovableObjectCranePipe", "CraneSite/MovableObjectCraneBeam"]),
    "Magnet2": dict(
        prefab="prefabs/level4Magnet2Site.json", object="Magnet2Site", position=None, rotation=None,
        points=lift_points("prefabs/level4Magnet2Site.json"), angle=64.0, angleField="mainShaftAngleMagnet2",
        wiring={"outlineEffectCrane2": "Magnet2Site/Magnet2Outline", "movableObjectHandler2": "Magnet2Site/Magnet2Handler",
                "truckMagnet2": "Magnet2Site/Truck"},
        trucks=trucks_of("prefabs/level4Magnet2Site.json"),
        saved=["Magnet2Site/MovableObjectMagnet2Crate", "Magnet2Site/MovableObjectMagnet2Block"]),
    "Magnet3": dict(
        prefab="prefabs/level4Magnet3Site.json", object="Magnet3Site", position=None, rotation=None,
        points=lift_points("prefabs/level4Magnet3Site.json"), angle=168.0, angleField="mainShaftAngleMagnet3",
        wiring={"outlineEffectCrane3": "Magnet3Site/Magnet3Outline", "movableObjectHandler3": "Magnet3Site/Magnet3Handler",
                "truckMagnet3": "Magnet3Site/Truck"},
        trucks=trucks_of("prefabs/level4Magnet3Site.json"),
        saved=["Magnet3Site/MovableObjectMagnet3Pipe", "Magnet3Site/MovableObjectMagnet3Crate", "Magnet3Site/MovableObjectMagnet3Beam"]),
    "Concrate": dict(
        prefab="prefabs/concreteSite.json", object="ConcreteSite", position=[1.087, 0, 5.966], rotation=[0, 45.3, 0],
        points=[(1.087, 5.966), (0.4, 5.3), (1.8, 6.6)], angle=-120.0, angleField="mainShaftAngleConcrate",
        wiring={"concrateAreaManager": "ConcreteSite"}),
}


def extent(kind):
    """The site's span of shaft angles at home, unwrapped around its first point, padded."""
    angles = [heading(x, z) for x, z in SITES[kind]["points"]]
    first = angles[0]
    rel = [((a - first + 180.0) % 360.0) - 180.0 for a in angles]
    # The drill's probe points mark the patch itself; the other sites list the centres of things with a size.
    pad = 2.0 if kind == "Drill" else PAD_DEGREES
    return first + min(rel) - pad, first + max(rel) + pad


def pack(kinds):
    """Turns for the zone's sites so they follow each other clockwise from the rest pose with even gaps."""
    spans = [extent(k) for k in kinds]
    widths = [hi - lo for lo, hi in spans]
    gap = (360.0 - sum(widths)) / len(kinds)
    if gap < MIN_GAP_DEGREES:
        raise SystemExit(f"zone {kinds}: the sites need {sum(widths):.0f} degrees, more than fits around the digger")
    turns, at = {}, REST_ANGLE + gap / 2.0
    for kind, (lo, hi), w in zip(kinds, spans, widths):
        turns[kind] = round(at - lo, 2)
        at += w + gap
    return turns, gap


# ---- terrain ----------------------------------------------------------------------------------

RES = 257


def write_png_gray(path, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", RES, RES, 8, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def height_rows(shape):
    """Gray rows of a heightmap: 128 is the working ground; the ring around the digger stays level."""
    rows = []
    for j in range(RES):
        row = []
        for i in range(RES):
            x, z = -64.0 + i * 0.5, -64.0 + j * 0.5
            d = math.hypot(x - PIVOT[0], z - PIVOT[1])
            h = shape(x, z) if d > 11.0 else 0.0
            if 11.0 < d < 15.0:
                h *= (d - 11.0) / 4.0
            row.append(max(0, min(255, int(round(128 + h / 8.0 * 255)))))
        rows.append(row)
    # Image rows run top to bottom, the terrain's along +z: a map seen from above, north up.
    rows.reverse()
    return rows


def smooth_step(a, b, t):
    t = max(0.0, min(1.0, (t - a) / (b - a)))
    return t * t * (3 - 2 * t)


ZONE_SHAPES = {
    # a quarry: terraced walls rising all round
    "quarry": lambda x, z: 0.8 * math.floor(max(0.0, math.hypot(x - PIVOT[0], z - PIVOT[1]) - 13.0) / 4.0) * 1.0,
    # a foundation pit: the lot sunk below the street, which rises beyond a steep bank
    "pit": lambda x, z: 2.6 * smooth_step(15.0, 19.0, max(abs(x - PIVOT[0]), abs(z - PIVOT[1]))),
    # a harbour quay: the ground falls away to the water on the far side
    "quay": lambda x, z: -3.2 * smooth_step(17.0, 19.0, z - PIVOT[1]),
    # a pipeline trench: a long cut across the site and spoil banks beside it
    "trench": lambda x, z: (-1.6 * (1.0 - smooth_step(1.0, 2.5, abs(x - PIVOT[0] + 14.0)))
                            + 0.9 * smooth_step(2.5, 4.0, abs(x - PIVOT[0] + 14.0)) * (1.0 - smooth_step(5.0, 8.0, abs(x - PIVOT[0] + 14.0)))),
    # a building lot: gently rolling, a raised plinth behind
    "lot": lambda x, z: 0.35 * math.sin(x * 0.21) * math.cos(z * 0.17) + 1.2 * smooth_step(16.0, 18.0, -(z - PIVOT[1])),
}


def write_terrain(key, layers):
    name = f"zone_{key}"
    write_png_gray(CONTENT / "terrain" / f"{name}_height.png", height_rows(ZONE_SHAPES[key]))
    desc = {"resolution": RES, "size": [128, 8, 128], "heightmap": f"{name}_height.png", "alphamapResolution": 256,
            "layers": [{"name": n, "color": c} for n, c in layers]}
    (CONTENT / "terrain" / f"{name}.json").write_text(json.dumps(desc, indent=2) + "\n")
    return f"terrain/{name}.json"


# ---- props ------------------------------------------------------------------------------------

def box(name, position, scale, material, rotation=None, collider=False):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"primitive": "Box"}}, {"type": "MeshRenderer", "fields": {"materials": [material]}}]}
    if rotation:
        o["rotation"] = rotation
    if collider:
        o["components"].append({"type": "BoxCollider"})
    return o


def cylinder(name, position, scale, material, rotation=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "MeshFilter", "fields": {"primitive": "Cylinder"}}, {"type": "MeshRenderer", "fields": {"materials": [material]}}]}
    if rotation:
        o["rotation"] = rotation
    return o


def props_quarry():
    kids = []
    for i, (x, z, s) in enumerate([(-12, 20, 2.2), (18, 14, 1.6), (-15, -2, 1.9), (16, 26, 2.6), (-6, 27, 1.4)]):
        kids.append(box(f"Boulder{i}", [x, s * 0.4, z], [s, s * 0.8, s * 1.2], "siteRock", [0, i * 37, 8]))
    kids.append(box("CrusherBody", [-17, 2.0, 10], [4, 4, 3], "diggerYellow"))
    kids.append(box("CrusherBelt", [-12.5, 2.6, 10], [6, 0.3, 0.9], "siteSteel", [0, 0, -22]))
    return kids


def props_pit():
    kids = []
    for i in range(6):
        kids.append(box(f"SheetPile{i}", [-12 + i * 5, 1.5, 24], [4.6, 3.2, 0.25], "siteSteel"))
    kids.append(cylinder("TowerCraneMast", [-14, 7, 22], [0.8, 7, 0.8], "diggerYellow"))
    kids.append(box("TowerCraneJib", [-8, 14.2, 22], [14, 0.6, 0.6], "diggerYellow"))
    kids.append(box("SiteHut", [17, 1.3, 16], [5, 2.6, 2.4], "siteCabin"))
    return kids


def props_quay():
    kids = [box("Water", [0, -1.2, 50], [160, 0.2, 60], "zoneWater")]
    for i in range(5):
        kids.append(cylinder(f"Bollard{i}", [-16 + i * 8, 0.4, 26.2], [0.5, 0.4, 0.5], "siteSteel"))
    for i, c in enumerate(["diggerRed", "siteSteel", "diggerYellow"]):
        kids.append(box(f"Container{i}", [-18 + i * 0.2, 1.3 + i * 2.6, 8 + i * 0.1], [2.4, 2.6, 6], c))
    kids.append(box("Ship", [6, 1.5, 40], [24, 5, 6], "diggerRed"))
    return kids


def props_trench():
    kids = []
    for i in range(6):
        kids.append(cylinder(f"Pipe{i}", [-4.0, 0.5, -14 + i * 7], [0.9, 3.2, 0.9], "zonePipe", [90, 0, 0]))
    for i in range(4):
        kids.append(box(f"Barrier{i}", [-7.5, 0.5, -8 + i * 8], [0.3, 0.9, 3.5], "siteWhite"))
    return kids


def props_lot():
    kids = []
    for i, (x, z) in enumerate([(-14, 18), (-14, 26), (-6, 18), (-6, 26)]):
        kids.append(box(f"Column{i}", [x, 3, z], [0.5, 6, 0.5], "siteConcrete"))
    kids.append(box("Slab", [-10, 6.2, 22], [9, 0.4, 9], "siteConcrete"))
    for i in range(4):
        kids.append(box(f"BrickPallet{i}", [15, 0.5, 4 + i * 3], [1.4, 1.0, 1.4], "zoneBrick"))
    kids.append(box("SiteHut", [16, 1.3, 22], [5, 2.6, 2.4], "siteCabin"))
    return kids


# ---- zones ------------------------------------------------------------------------------------

# Build scene, theme, stages in play order, first site's direction, terrain layers, light, props.
ZONES = [
    dict(scene=4, name="Level4", theme="quarry", stages=["Scoop", "Drill", "Crane", "Concrate", "Hilti"],
         layers=[("quarry dust", [0.72, 0.66, 0.58, 1]), ("scrub", [0.50, 0.55, 0.36, 1]), ("rubble", [0.55, 0.52, 0.50, 1])],
         light="#FFF6E8", props=props_quarry),
    dict(scene=2, name="Level2", theme="pit", stages=["Drill", "Scoop2", "Magnet2", "Hilti", "Concrate"],
         layers=[("clay", [0.66, 0.42, 0.28, 1]), ("topsoil", [0.40, 0.33, 0.24, 1]), ("sand", [0.80, 0.70, 0.50, 1])],
         light="#FFE9D0", props=props_pit),
    dict(scene=5, name="Level5", theme="quay", stages=["Scoop", "Hilti", "Magnet3", "Drill", "Concrate"],
         layers=[("harbour gravel", [0.52, 0.53, 0.54, 1]), ("salt grass", [0.48, 0.56, 0.42, 1]), ("asphalt", [0.30, 0.30, 0.32, 1])],
         light="#E8F0FF", props=props_quay),
    dict(scene=3, name="Level3", theme="trench", stages=["Hilti", "Scoop2", "Crane", "Magnet2", "Concrate"],
         layers=[("loam", [0.50, 0.38, 0.26, 1]), ("meadow", [0.36, 0.52, 0.26, 1]), ("ballast", [0.58, 0.56, 0.52, 1])],
         light="#FFF2DE", props=props_trench),
    dict(scene=6, name="Level6", theme="lot", stages=["Magnet3", "Scoop2", "Drill", "Hilti", "Concrate"],
         layers=[("yellow sand", [0.82, 0.72, 0.48, 1]), ("cut lawn", [0.44, 0.60, 0.32, 1]), ("paving", [0.66, 0.64, 0.62, 1])],
         light="#FFF0E0", props=props_lot),
]


def site_object(kind, turn):
    s = SITES[kind]
    pos, rot = turned(s["position"], s["rotation"], turn)
    o = {"name": s["object"], "prefab": s["prefab"], "position": pos, "rotation": rot}
    if s.get("trucks"):
        # A truck drives to its pick-up place in world space: the place turns with the site.
        o["overrides"] = []
        for path, (x, y, z) in s["trucks"].items():
            px, pz = turn_point(x, z, turn)
            o["overrides"].append({"path": path, "fields": {"TruckAnimation": {"pickUpPoint": [round(px, 3), y, round(pz, 3)]}}})
    return o


def shared_objects(terrain, light):
    level1 = load("scenes/Level1.json")["objects"]
    keep = {o["name"]: o for o in level1}
    site = {"name": "Site", "prefab": "prefabs/SiteBase.json", "overrides": [
        {"path": "DeformableTerrain", "fields": {"Terrain": {"dataFile": terrain}}},
        {"path": "Directional Light", "fields": {"Light": {"color": light}}}]}
    # The far props stay; the cones near the working ring would stand in the sites' way.
    props = {"name": "SiteProps", "prefab": "prefabs/SiteProps.json",
             "overrides": [{"path": f"Cone{i}", "active": False} for i in range(4)]}
    return [site, props, keep["CameraRig"], keep["Digger"], keep["HUD"], keep["ArmDragging"], keep["Hoses"], keep["GameAssets"]], keep


def write_zone(zone):
    terrain = write_terrain(zone["theme"], zone["layers"])
    turns, gap = pack(zone["stages"])
    objects, keep = shared_objects(terrain, zone["light"])
    objects.append({"name": "ZoneProps", "children": zone["props"]()})
    fields = {"stageTypeses": zone["stages"], "digger": "Digger"}
    saved = []
    for kind in zone["stages"]:
        s = SITES[kind]
        objects.append(site_object(kind, turns[kind]))
        fields.update(s["wiring"])
        if s["angleField"]:
            fields[s["angleField"]] = round(((s["angle"] + turns[kind] + 180.0) % 360.0) - 180.0, 1)
        saved += s.get("saved", [])
    objects.append({"name": "PoolKillVolume", "prefab": "prefabs/poolKillVolume.json", "position": [0, -9, 9]})
    manager = [{"type": "StageManager", "fields": fields}, {"type": "SceneSaver"}, {"type": "TerrainReset"}]
    if saved:
        manager[1]["fields"] = {"loadedObjects": saved}
    objects.append({"name": "StageManager", "components": manager})
    objects += [keep["LevelManager"], keep["ParticleManager"]]
    scene = {"name": zone["name"], "objects": objects}
    (CONTENT / "scenes" / f"{zone['name']}.json").write_text(json.dumps(scene, indent=1) + "\n")
    print(f"{zone['name']} ({zone['theme']}): " + ", ".join(f"{k} {turns[k]:+.0f}" for k in zone["stages"]) + f"; gaps {gap:.1f} degrees")


def write_materials():
    for name, colour in [("zoneWater", [0.16, 0.36, 0.52, 1]), ("zonePipe", [0.20, 0.22, 0.24, 1]), ("zoneBrick", [0.66, 0.30, 0.22, 1])]:
        (CONTENT / "materials" / f"{name}.json").write_text(
            json.dumps({"shader": "Lit", "color": colour, "emission": [0, 0, 0, 1], "smoothness": 0.3 if name == "zoneWater" else 0.15}) + "\n")


if __name__ == "__main__":
    write_materials()
    for z in ZONES:
        write_zone(z)
