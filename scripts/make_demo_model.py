#!/usr/bin/env python3
"""Writes content/models/windmill.gltf: a small low-poly windmill for the engine's demo scene,
made here from boxes and prisms (no outside art). One self-contained glTF 2.0 file: the buffer is
embedded as a data URI; five materials with base colours; flat normals; the sails on their own
node, turned by its rotation.

    /usr/bin/python3 scripts/make_demo_model.py [OUTPUT]

glTF is right-handed with +Y up and the front facing +Z; triangles are counter-clockwise seen
from outside.
"""
import base64
import json
import math
import pathlib
import struct
import sys


class Part:
    """Triangles of one material with flat normals."""

    def __init__(self):
        self.positions = []
        self.normals = []

    def triangle(self, a, b, c):
        u = [b[i] - a[i] for i in range(3)]
        v = [c[i] - a[i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        length = math.sqrt(sum(x * x for x in n))
        if length < 1e-12:
            return
        n = [x / length for x in n]
        for p in (a, b, c):
            self.positions.append(p)
            self.normals.append(n)

    def quad(self, a, b, c, d):
        self.triangle(a, b, c)
        self.triangle(a, c, d)


def turn_z(p, angle):
    c, s = math.cos(angle), math.sin(angle)
    return [p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2]]


def box(part, centre, size, angle=0.0):
    """An axis-aligned box turned by `angle` about Z around the origin (after placing)."""
    hx, hy, hz = (s / 2 for s in size)
    corners = {}
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                p = [centre[0] + sx * hx, centre[1] + sy * hy, centre[2] + sz * hz]
                corners[(sx, sy, sz)] = turn_z(p, angle)
    k = corners
    # Each face counter-clockwise seen from outside.
    part.quad(k[(1, -1, -1)], k[(1, 1, -1)], k[(1, 1, 1)], k[(1, -1, 1)])       # +X
    part.quad(k[(-1, -1, 1)], k[(-1, 1, 1)], k[(-1, 1, -1)], k[(-1, -1, -1)])   # -X
    part.quad(k[(-1, 1, -1)], k[(-1, 1, 1)], k[(1, 1, 1)], k[(1, 1, -1)])       # +Y
    part.quad(k[(-1, -1, 1)], k[(-1, -1, -1)], k[(1, -1, -1)], k[(1, -1, 1)])   # -Y
    part.quad(k[(-1, -1, 1)], k[(1, -1, 1)], k[(1, 1, 1)], k[(-1, 1, 1)])       # +Z
    part.quad(k[(1, -1, -1)], k[(-1, -1, -1)], k[(-1, 1, -1)], k[(1, 1, -1)])   # -Z


def prism(part, sides, y0, r0, y1, r1, cap_bottom=True):
    """A frustum around Y from (y0, r0) to (y1, r1); a cone when r1 is 0."""
    ring = lambda y, r: [[r * math.cos(2 * math.pi * i / sides + math.pi / sides), y,
                          r * math.sin(2 * math.pi * i / sides + math.pi / sides)] for i in range(sides)]
    low, high = ring(y0, r0), ring(y1, r1)
    for i in range(sides):
        j = (i + 1) % sides
        if r1 > 0:
            part.quad(low[i], high[i], high[j], low[j])
        else:
            part.triangle(low[i], high[i], low[j])
    if cap_bottom:
        for i in range(1, sides - 1):
            part.triangle(low[0], low[i], low[i + 1])
    if r1 > 0:
        for i in range(1, sides - 1):
            part.triangle(high[0], high[i + 1], high[i])


def build():
    stone, roof, wood, sail, glass = Part(), Part(), Part(), Part(), Part()
    prism(stone, 8, 0.0, 0.95, 3.0, 0.62)
    prism(stone, 8, 3.0, 0.72, 3.12, 0.72)            # the ledge under the cap
    prism(roof, 8, 3.12, 0.74, 4.05, 0.0, cap_bottom=True)
    box(wood, [0, 0.5, 0.86], [0.5, 1.0, 0.16])         # the door
    box(wood, [0, 1.05, 0.9], [0.62, 0.1, 0.12])        # its lintel
    for y, z in ((1.7, 0.77), (2.5, 0.69)):
        box(glass, [0, y, z], [0.3, 0.36, 0.1])          # windows up the front
    box(glass, [0.78, 1.5, 0.0], [0.1, 0.34, 0.28])      # and one at the side
    hub = Part()
    sails_wood, sails_cloth = Part(), Part()
    box(hub, [0, 0, 0.05], [0.26, 0.26, 0.3])
    for k in range(4):
        angle = k * math.pi / 2
        box(sails_wood, [0, 0.95, 0.12], [0.09, 1.9, 0.07], angle)
        box(sails_cloth, [0.25, 1.1, 0.1], [0.36, 1.5, 0.03], angle)
        for t in (0.55, 1.0, 1.45, 1.85):
            box(sails_wood, [0.25, t, 0.125], [0.44, 0.05, 0.04], angle)
    return [("Stone", (0.86, 0.8, 0.7, 1.0), stone), ("Roof", (0.62, 0.24, 0.18, 1.0), roof),
            ("Wood", (0.47, 0.32, 0.2, 1.0), wood), ("Glass", (0.16, 0.2, 0.26, 1.0), glass)], \
           [("Wood", None, sails_wood), ("Sail", (0.96, 0.93, 0.86, 1.0), sails_cloth), ("Wood", None, hub)]


def write(path):
    tower, sails = build()
    blob = bytearray()
    views, accessors, materials, names = [], [], [], {}

    def add(values):
        while len(blob) % 4:
            blob.append(0)
        offset = len(blob)
        for v in values:
            blob.extend(struct.pack("<3f", *v))
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(values) * 12, "target": 34962})
        lo = [min(v[i] for v in values) for i in range(3)]
        hi = [max(v[i] for v in values) for i in range(3)]
        accessors.append({"bufferView": len(views) - 1, "componentType": 5126, "count": len(values),
                          "type": "VEC3", "min": lo, "max": hi})
        return len(accessors) - 1

    def material(name, colour):
        if name not in names:
            names[name] = len(materials)
            materials.append({"name": name, "pbrMetallicRoughness": {
                "baseColorFactor": list(colour), "metallicFactor": 0.0, "roughnessFactor": 0.9}})
        return names[name]

    def mesh(name, parts):
        primitives = []
        for part_name, colour, part in parts:
            m = material(part_name, colour) if colour else names[part_name]
            primitives.append({"attributes": {"POSITION": add(part.positions), "NORMAL": add(part.normals)},
                               "material": m})
        return {"name": name, "primitives": primitives}

    meshes = [mesh("Tower", tower), mesh("Sails", sails)]
    # The sails face the front, a little above the door, turned a few degrees off square.
    turn = math.radians(20)
    doc = {
        "asset": {"version": "2.0", "generator": "woldkeep scripts/make_demo_model.py"},
        "scene": 0,
        "scenes": [{"name": "Windmill", "nodes": [0]}],
        "nodes": [{"name": "Windmill", "mesh": 0, "children": [1]},
                  {"name": "Sails", "mesh": 1, "translation": [0, 2.75, 0.72],
                   "rotation": [0, 0, math.sin(turn / 2), math.cos(turn / 2)]}],
        "meshes": meshes,
        "materials": materials,
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
        "bufferViews": views,
        "accessors": accessors,
    }
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    root = pathlib.Path(__file__).resolve().parent.parent
    write(pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "content" / "models" / "windmill.gltf")
