#!/usr/bin/env python3
"""Writes the race scene's generated meshes into data/Meshes/:
  Wheel/Tyre_<tread>   tyre bodies rolling about x, outer radius pi/2 at scale 1, 1 m wide:
                       treads Blocks, Chevron, Ribs, Knobby, Slick
  Wheel/Rim_<style>    rim ring and spokes inside the tyre: Spoke5, Star6, Spoke3, Twist8, Double5
  Wheel/Dish           the dark disc behind the spokes (both sides)
  Wheel/Stripe         a ring on both sidewalls (coloured per skin)
  Wheel/Far/...        low-detail stand-ins of the above for wheels far from the camera:
                       fewer segments round the tyre, the tread blocks left out (the
                       crown raised to the tread's height)
  Finish/CubeWall      the intact finish wall: 8 x 4 cubes of 0.9 m, two-tone, front face at z = 0
Run from anywhere: python3 tools/content/scene_meshes.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content_out import DATA, mark  # noqa: E402

MESHES = os.path.join(DATA, "Meshes")

TYRE_R = math.pi / 2   # outer radius at model scale 1 (the collider is 0.48 at scale 0.306, 1.8 at 1.146)
CROWN_R = TYRE_R - 0.075  # tread base: blocks stand from here up to TYRE_R
SEGMENTS = 48
FAR_SEGMENTS = 16  # round a far wheel: a few pixels across, no corner shows


class MeshBuilder:
    def __init__(self):
        self.pos, self.nrm, self.col, self.tri = [], [], [], []
        self.use_colors = False

    def vertex(self, p, n, c=None):
        self.pos.append(p)
        l = math.sqrt(sum(v * v for v in n)) or 1.0
        self.nrm.append(tuple(v / l for v in n))
        self.col.append(c or (1, 1, 1, 1))
        if c:
            self.use_colors = True
        return len(self.pos) - 1

    def triangle(self, a, b, c):
        # wind so that the face turns towards the vertex normals
        pa, pb, pc = self.pos[a], self.pos[b], self.pos[c]
        u = [pb[i] - pa[i] for i in range(3)]
        v = [pc[i] - pa[i] for i in range(3)]
        cross = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        n = [self.nrm[a][i] + self.nrm[b][i] + self.nrm[c][i] for i in range(3)]
        if sum(cross[i] * n[i] for i in range(3)) < 0:
            b, c = c, b
        self.tri += [a, b, c]

    def quad(self, a, b, c, d):
        self.triangle(a, b, c)
        self.triangle(a, c, d)

    def flat_quad(self, p0, p1, p2, p3, outward, color=None):
        """A flat quad; `outward` is any point direction the face should turn to."""
        u = [p1[i] - p0[i] for i in range(3)]
        v = [p3[i] - p0[i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        if sum(n[i] * outward[i] for i in range(3)) < 0:
            n = [-x for x in n]
        ids = [self.vertex(p, n, color) for p in (p0, p1, p2, p3)]
        self.quad(*ids)

    def prism(self, bottom, top, color=None):
        """A closed solid from two quads (4 corners each, same order); flat faces."""
        cx = [sum(p[i] for p in bottom + top) / 8 for i in range(3)]

        def face(a, b, c, d):
            mid = [(a[i] + b[i] + c[i] + d[i]) / 4 - cx[i] for i in range(3)]
            self.flat_quad(a, b, c, d, mid, color)

        face(*bottom)
        face(*top)
        for i in range(4):
            j = (i + 1) % 4
            face(bottom[i], bottom[j], top[j], top[i])

    def save(self, name, note=mark(__file__)):
        path = os.path.join(MESHES, name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        doc = {
            "_note": note,
            "positions": [[round(v, 4) for v in p] for p in self.pos],
            "normals": [[round(v, 3) for v in n] for n in self.nrm],
            "triangles": self.tri,
        }
        if self.use_colors:
            doc["colors"] = [[round(v, 3) for v in c] for c in self.col]
        with open(path, "w") as f:
            json.dump(doc, f, separators=(",", ":"))
        return len(self.pos)


def ring_point(x, r, phi):
    return (x, r * math.cos(phi), r * math.sin(phi))


def lathe(m, profile, segments=SEGMENTS, smooth_deg=40.0):
    """Revolves a profile of (x, r) points about the x axis. A closed solid's profile runs
    clockwise in the (x right, r up) plane, so the left of each step faces out. Each profile
    segment is a band; neighbouring bands share a smooth normal where they meet at less than
    smooth_deg."""
    seg_normals = []
    for (x0, r0), (x1, r1) in zip(profile, profile[1:]):
        dx, dr = x1 - x0, r1 - r0
        l = math.hypot(dx, dr) or 1.0
        seg_normals.append((-dr / l, dx / l))  # (nx, nr): to the left, outwards for a clockwise loop
    def end_normal(k, at_start):
        own = seg_normals[k]
        other_k = k - 1 if at_start else k + 1
        if 0 <= other_k < len(seg_normals):
            o = seg_normals[other_k]
            cosang = own[0] * o[0] + own[1] * o[1]
            if cosang > math.cos(math.radians(smooth_deg)):
                return (own[0] + o[0], own[1] + o[1])
        return own

    def row(x, r, n):
        ids = []
        for s in range(segments + 1):
            phi = 2 * math.pi * s / segments
            c, si = math.cos(phi), math.sin(phi)
            ids.append(m.vertex(ring_point(x, r, phi), (n[0], n[1] * c, n[1] * si)))
        return ids

    shared = None  # the last band's end row, reused where the profile bends smoothly
    for k, ((x0, r0), (x1, r1)) in enumerate(zip(profile, profile[1:])):
        n0, n1 = end_normal(k, True), end_normal(k, False)
        row0 = shared if (shared is not None and n0 != seg_normals[k]) else row(x0, r0, n0)
        row1 = row(x1, r1, n1)
        shared = row1 if n1 != seg_normals[k] else None
        for s in range(segments):
            m.quad(row0[s], row0[s + 1], row1[s + 1], row1[s])


def tyre_profile(crown_r, crown_half=0.3):
    """Inner bead on the left, over the outside, back along the inner face (clockwise)."""
    side = [(-0.4, 0.92), (-0.47, 0.97), (-0.5, 1.08), (-0.505, 1.26), (-0.49, 1.36),
            (-0.455, 1.43), (-0.4, crown_r - 0.035), (-crown_half, crown_r)]
    right = [(-x, r) for (x, r) in reversed(side)]
    return side + right + [(-0.4, 0.92)]


def tyre_body(m, crown_r):
    lathe(m, tyre_profile(crown_r))


def tread_block(m, x0, x1, th0, th1, skew=0.0, r0=CROWN_R - 0.03, r1=TYRE_R):
    """A tread block over x0..x1 and angles th0..th1 (radians); skew shifts the +x edge
    round the tyre (for chevrons)."""
    def p(x, th, r):
        return ring_point(x, r, th)
    corners = [(x0, th0), (x1, th0 + skew), (x1, th1 + skew), (x0, th1)]
    bottom = [p(x, th, r0) for (x, th) in corners]
    top = [p(x, th, r1) for (x, th) in corners]
    m.prism(bottom, top)


def far_tyre(style):
    """The tyre's silhouette without tread: the body lathed with FAR_SEGMENTS, its crown
    at the tread's outer radius."""
    m = MeshBuilder()
    if style == "Slick":
        side = [(-0.4, 0.92), (-0.47, 0.97), (-0.5, 1.08), (-0.505, 1.26), (-0.49, 1.38),
                (-0.45, 1.48), (-0.38, TYRE_R - 0.02), (-0.3, TYRE_R)]
        right = [(-x, r) for (x, r) in reversed(side)]
        lathe(m, side + right + [(-0.4, 0.92)], segments=FAR_SEGMENTS)
    else:
        side = [(-0.4, 0.92), (-0.47, 0.97), (-0.5, 1.08), (-0.505, 1.26), (-0.49, 1.36),
                (-0.455, 1.43), (-0.4, TYRE_R - 0.04), (-0.36, TYRE_R)]
        right = [(-x, r) for (x, r) in reversed(side)]
        lathe(m, side + right + [(-0.4, 0.92)], segments=FAR_SEGMENTS)
    return m.save("Wheel/Far/Tyre_" + style)


def tyre(style):
    m = MeshBuilder()
    pitch = 2 * math.pi
    if style == "Blocks":
        tyre_body(m, CROWN_R)
        n = 22
        for i in range(n):
            a = pitch * i / n
            w = pitch / n * 0.62
            tread_block(m, -0.37, -0.03, a, a + w)
            tread_block(m, 0.03, 0.37, a + pitch / n / 2, a + pitch / n / 2 + w)
    elif style == "Chevron":
        tyre_body(m, CROWN_R)
        n = 20
        for i in range(n):
            a = pitch * i / n
            w = pitch / n * 0.38
            s = pitch / n * 0.45
            tread_block(m, -0.38, -0.01, a + s, a + s + w, skew=-s)
            tread_block(m, 0.01, 0.38, a, a + w, skew=s)
    elif style == "Knobby":
        tyre_body(m, CROWN_R)
        n = 16
        for i in range(n):
            a = pitch * i / n
            w = pitch / n * 0.5
            for row, x in enumerate((-0.27, 0.0, 0.27)):
                off = pitch / n / 2 if row == 1 else 0.0
                tread_block(m, x - 0.1, x + 0.1, a + off, a + off + w)
    elif style == "Ribs":
        # three raised ribs round the crown, grooves between them
        side = [(-0.4, 0.92), (-0.47, 0.97), (-0.5, 1.08), (-0.505, 1.26), (-0.49, 1.36),
                (-0.455, 1.43), (-0.4, TYRE_R - 0.04), (-0.36, TYRE_R)]
        crown = [(-0.36, TYRE_R), (-0.2, TYRE_R), (-0.2, CROWN_R), (-0.12, CROWN_R), (-0.12, TYRE_R),
                 (0.12, TYRE_R), (0.12, CROWN_R), (0.2, CROWN_R), (0.2, TYRE_R), (0.36, TYRE_R)]
        right = [(-x, r) for (x, r) in reversed(side)]
        lathe(m, side + crown[1:-1] + right + [(-0.4, 0.92)], smooth_deg=30)
    elif style == "Slick":
        side = [(-0.4, 0.92), (-0.47, 0.97), (-0.5, 1.08), (-0.505, 1.26), (-0.49, 1.38),
                (-0.45, 1.48), (-0.38, TYRE_R - 0.02), (-0.3, TYRE_R)]
        right = [(-x, r) for (x, r) in reversed(side)]
        lathe(m, side + right + [(-0.4, 0.92)])
    return m.save("Wheel/Tyre_" + style)


def spoke(m, angle, w_in, w_out, r_in=0.2, r_out=0.84, half_x=0.3, twist=0.0):
    """A flat spoke in the wheel plane from r_in to r_out, widths at both ends (metres)."""
    def at(r, t, x):
        a = angle + (twist if r > r_in else 0.0)
        # t: sideways offset along the tangent
        return (x, r * math.cos(a) - t * math.sin(a), r * math.sin(a) + t * math.cos(a))
    bottom = [at(r_in, -w_in / 2, -half_x), at(r_out, -w_out / 2, -half_x),
              at(r_out, w_out / 2, -half_x), at(r_in, w_in / 2, -half_x)]
    top = [at(r_in, -w_in / 2, half_x), at(r_out, -w_out / 2, half_x),
           at(r_out, w_out / 2, half_x), at(r_in, w_in / 2, half_x)]
    m.prism(bottom, top)


def rim(style, far=False):
    m = MeshBuilder()
    # the rim ring: a flanged band just inside the tyre bead
    lathe(m, [(-0.42, 0.93), (0.42, 0.93), (0.44, 0.86), (0.36, 0.8), (-0.36, 0.8), (-0.44, 0.86),
              (-0.42, 0.93)], segments=FAR_SEGMENTS if far else SEGMENTS, smooth_deg=20)
    if style == "Spoke5":
        for i in range(5):
            spoke(m, 2 * math.pi * i / 5, 0.2, 0.14)
    elif style == "Star6":
        for i in range(6):
            spoke(m, 2 * math.pi * i / 6, 0.16, 0.06)
    elif style == "Spoke3":
        for i in range(3):
            spoke(m, 2 * math.pi * i / 3, 0.34, 0.26)
    elif style == "Twist8":
        for i in range(8):
            spoke(m, 2 * math.pi * i / 8, 0.1, 0.08, twist=0.35)
    elif style == "Double5":
        for i in range(5):
            a = 2 * math.pi * i / 5
            spoke(m, a - 0.1, 0.09, 0.07)
            spoke(m, a + 0.1, 0.09, 0.07)
    return m.save(("Wheel/Far/Rim_" if far else "Wheel/Rim_") + style)


def dish(far=False):
    m = MeshBuilder()
    n = FAR_SEGMENTS if far else SEGMENTS
    for x, facing in ((0.2, 1), (-0.2, -1)):
        centre = m.vertex((x, 0, 0), (facing, 0, 0))
        ring = [m.vertex(ring_point(x, 0.82, 2 * math.pi * s / n), (facing, 0, 0)) for s in range(n + 1)]
        for s in range(n):
            m.triangle(centre, ring[s], ring[s + 1])
    return m.save("Wheel/Far/Dish" if far else "Wheel/Dish")


def stripe(far=False):
    m = MeshBuilder()
    for sx in (1, -1):
        x = 0.512 * sx
        lathe(m, [(x, 1.24), (x, 1.12)] if sx > 0 else [(x, 1.12), (x, 1.24)],
              segments=FAR_SEGMENTS if far else SEGMENTS)
    return m.save("Wheel/Far/Stripe" if far else "Wheel/Stripe")


WALL_COLS, WALL_ROWS, CUBE = 8, 4, 0.9
WALL_COLORS = [(1.0, 0.95, 0.84, 1), (1.0, 0.5, 0.36, 1)]


def cube_wall():
    """The intact wall as one mesh: cube (c, r) centred at x = -0.45 - 0.9 c + 1.5... laid out
    exactly like the loose cubes of the finish slot template (see scene_prefabs.py)."""
    m = MeshBuilder()
    h = CUBE * 0.98 / 2
    for c in range(WALL_COLS):
        for r in range(WALL_ROWS):
            cx, cy, cz = wall_cube_centre(c, r)
            color = WALL_COLORS[(c + r) % 2]
            bottom = [(cx - h, cy - h, cz - h), (cx + h, cy - h, cz - h), (cx + h, cy - h, cz + h), (cx - h, cy - h, cz + h)]
            top = [(cx - h, cy + h, cz - h), (cx + h, cy + h, cz - h), (cx + h, cy + h, cz + h), (cx - h, cy + h, cz + h)]
            m.prism(bottom, top, color)
    return m.save("Finish/CubeWall")


def wall_cube_centre(c, r):
    """Centre of wall cube (column c from the +x side, row r from the ground), in the wall's
    own frame: the wall spans x = +1.5 .. -5.7, y = 0 .. 3.6, z = 0 .. 0.9."""
    return (1.5 - CUBE * (c + 0.5), CUBE * (r + 0.5), CUBE / 2)


if __name__ == "__main__":
    counts = {}
    for t in ("Blocks", "Chevron", "Ribs", "Knobby", "Slick"):
        counts["Tyre_" + t] = tyre(t)
        counts["Far/Tyre_" + t] = far_tyre(t)
    for r in ("Spoke5", "Star6", "Spoke3", "Twist8", "Double5"):
        counts["Rim_" + r] = rim(r)
        counts["Far/Rim_" + r] = rim(r, far=True)
    counts["Dish"] = dish()
    counts["Far/Dish"] = dish(far=True)
    counts["Stripe"] = stripe()
    counts["Far/Stripe"] = stripe(far=True)
    counts["CubeWall"] = cube_wall()
    for k, v in counts.items():
        print(f"{k}: {v} vertices")
