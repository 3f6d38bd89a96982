"""Building blocks of the track pieces: floors, slopes, curbs, bars, tunnels, gates, plates.

Every function returns template objects (dicts in the data/README.md template format) in
the coordinates of one lane: the lane runs along +z from z = 0, its centre line is x = 0 and
the road surface of a flat floor is y = 0. Colliders stay on layer 0; the race controller
moves each lane's copy to its lane layer. Objects whose name starts with "Deco" are drawn
only and carry no collider.
"""

import math

# Lane cross-section (metres). Lanes sit 1.4 apart, so a floor of 1.36 leaves a thin seam.
FLOOR_WIDTH = 1.36
FLOOR_THICKNESS = 0.5
# Curbs on both floor edges. Low enough that a big wheel (sphere of radius 1.8 rolling on
# the centre line) clears them: its surface is 0.114 m above the floor at |x| = 0.63.
CURB_X = 0.655
CURB_WIDTH = 0.05
CURB_HEIGHT = 0.08

# Obstacles a big wheel cannot pass. A small wheel is a sphere of radius 0.48 (0.96 tall);
# a big one has radius 1.8 and its centre 1.8 above the road. The opening under a bar is
# 1.35 m. The face above it is a tall wall: a big wheel meets it square on and stops, and
# even a fast one that bounces up the face cannot get over the top (it rises some 3 m at
# 25 m/s).
BAR_BOTTOM = 1.35
BAR_TOP = 5.5
BAR_DEPTH = 0.4
OBSTACLE_WIDTH = 1.4
# A narrow gate leaves 1.1 m between its posts: only a (nearly) small wheel fits through.
GATE_HALF_OPENING = 0.55
GATE_HEIGHT = 5.5

ROAD = "Materials/Materials/PlatformMaterial_3"    # main road surface, recoloured per sky
ROAD_2 = "Materials/Materials/PlatformMaterial_4"  # curbs, ramps and pit floors
BAR = "Materials/Road/Bar"
POST = "Materials/Road/Post"
TUNNEL = "Materials/Road/Tunnel"
BOOST = "Materials/Road/Boost"
FINISH_LINE = "Materials/Road/FinishLine"


def r(v):
    """Rounds a coordinate for the data files (0.1 mm)."""
    v = round(v, 4)
    return 0 if v == 0 else v


def vec(*values):
    return [r(v) for v in values]


def box_mesh(size):
    return {"type": "MeshFilter", "mesh": {"shape": "box", "size": vec(*size)}}


def renderer(material):
    return {"type": "MeshRenderer", "material": material}


def box_collider(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": vec(*size)}
    if any(center):
        c["center"] = vec(*center)
    if trigger:
        c["isTrigger"] = True
    return c


def node(name, position=(0, 0, 0), rotation=None, components=None, children=None, tag=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if any(position):
        n["position"] = vec(*position)
    if rotation and any(rotation):
        n["rotation"] = vec(*rotation)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def deco_box(name, position, size, material):
    """A drawn-only box (no collider)."""
    return node("Deco" + name, position, components=[box_mesh(size), renderer(material)])


def segment(name, z0, y0, z1, y1, material=ROAD, curbs=True):
    """A floor from road point (z0, y0) to (z1, y1): flat when y0 == y1, else a slope.

    One object: the floor box (drawn, solid) with its two curb colliders; the curbs are
    drawn by two children.
    """
    dz, dy = z1 - z0, y1 - y0
    length = math.hypot(dz, dy)
    theta = math.atan2(dy, dz)
    # A box turned by -theta about x has its local +z along the slope and its local +y
    # along the surface normal (0, cos theta, -sin theta).
    up = (0.0, math.cos(theta), -math.sin(theta))
    mid = (0.0, (y0 + y1) / 2, (z0 + z1) / 2)
    centre = tuple(m - FLOOR_THICKNESS / 2 * u for m, u in zip(mid, up))
    size = (FLOOR_WIDTH, FLOOR_THICKNESS, length)
    components = [box_mesh(size), renderer(material), box_collider(size)]
    children = []
    if curbs:
        curb_size = (CURB_WIDTH, CURB_HEIGHT, length)
        curb_y = FLOOR_THICKNESS / 2 + CURB_HEIGHT / 2
        for side, x in (("L", CURB_X), ("R", -CURB_X)):
            components.append(box_collider(curb_size, (x, curb_y, 0)))
            children.append(deco_box("Curb" + side, (x, curb_y, 0), curb_size, ROAD_2))
    return node(name, centre, (-math.degrees(theta), 0, 0), components, children)


def profile(prefix, points, materials=None):
    """Floor segments along a polyline of road points [(z, y), ...]."""
    out = []
    for i in range(len(points) - 1):
        (z0, y0), (z1, y1) = points[i], points[i + 1]
        mat = materials[i] if materials else (ROAD if y0 == y1 else ROAD_2)
        out.append(segment(f"{prefix}{i}", z0, y0, z1, y1, mat))
    return out


# Drawn height of a bar's beam: the wall above it is a collider only (with a thin drawn
# frame), so the player sees the road beyond it.
BEAM_HEIGHT = 0.7


def barrier(name, z, floor_y=0.0, material=None):
    """A wall across the lane from BAR_BOTTOM to BAR_TOP above the road at floor_y, face at
    z: one collider, tagged "scene"; drawn as a beam over the opening, two posts and a top
    rail."""
    height = BAR_TOP - BAR_BOTTOM
    size = (OBSTACLE_WIDTH, height, BAR_DEPTH)
    cy = floor_y + (BAR_BOTTOM + BAR_TOP) / 2
    bottom = BAR_BOTTOM - (BAR_BOTTOM + BAR_TOP) / 2  # local y of the opening's top edge
    top = height / 2
    deco = [deco_box("Beam", (0, bottom + BEAM_HEIGHT / 2, 0), (OBSTACLE_WIDTH, BEAM_HEIGHT, BAR_DEPTH),
                     material or BAR),
            deco_box("Stripe", (0, bottom + BEAM_HEIGHT / 2, -BAR_DEPTH / 2 - 0.01),
                     (OBSTACLE_WIDTH * 0.8, BEAM_HEIGHT * 0.3, 0.02), POST),
            deco_box("Rail", (0, top - 0.1, 0), (OBSTACLE_WIDTH, 0.2, 0.2), POST)]
    for side, x in (("L", 0.67), ("R", -0.67)):
        # posts from the road to the top rail, just inside the lane edge
        deco.append(deco_box("Post" + side, (x, -BAR_BOTTOM / 2, 0),
                             (0.06, BAR_TOP, 0.3), POST))
    return node(name, (0, cy, z + BAR_DEPTH / 2), components=[box_collider(size)], children=deco, tag="scene")


def bar(name, z, floor_y=0.0):
    """A low bar across the lane: a small wheel rolls under it, a big one is stopped.

    Tagged "scene" so that a wheel under or next to it cannot grow.
    """
    return barrier(name, z - BAR_DEPTH / 2, floor_y)


def tunnel(name, z0, z1):
    """A low tunnel from z0 to z1: the bar's wall at the entrance stops a big wheel, and an
    undrawn roof collider at bar height runs over the whole length (a wheel inside cannot
    grow). The roof is drawn as open ribs so that the camera sees the wheel inside.
    """
    length = z1 - z0
    roof_t = 0.25
    roof_size = (OBSTACLE_WIDTH, roof_t, length)
    header = barrier("Header", z0, material=TUNNEL)
    roof = node("Roof", (0, BAR_BOTTOM + roof_t / 2, (z0 + z1) / 2),
                components=[box_collider(roof_size)], tag="scene")
    deco = []
    n_ribs = max(2, int(length // 2) + 1)
    for i in range(n_ribs):
        z = z0 + BAR_DEPTH + (length - BAR_DEPTH - 0.15) * i / (n_ribs - 1)
        deco.append(deco_box(f"Rib{i}", (0, BAR_BOTTOM + 0.15, z), (OBSTACLE_WIDTH, 0.2, 0.3), TUNNEL))
    for side, x in (("L", 0.67), ("R", -0.67)):
        deco.append(deco_box("Wall" + side, (x, BAR_BOTTOM / 2, (z0 + z1) / 2), (0.06, BAR_BOTTOM, length), TUNNEL))
        deco.append(deco_box("Beam" + side, (x, BAR_BOTTOM + 0.15, (z0 + z1) / 2), (0.08, 0.25, length), TUNNEL))
    return node(name, children=[header, roof] + deco)


def gate(name, z):
    """A narrow gate: two posts tagged "scene" leave 1.1 m; a big wheel hits them."""
    post_w = OBSTACLE_WIDTH / 2 - GATE_HALF_OPENING
    size = (post_w, GATE_HEIGHT, BAR_DEPTH)
    posts = []
    for side, sign in (("L", 1), ("R", -1)):
        x = sign * (GATE_HALF_OPENING + post_w / 2)
        posts.append(node("Post" + side, (x, GATE_HEIGHT / 2, z),
                          components=[box_mesh(size), renderer(BAR), box_collider(size)], tag="scene"))
    posts.append(deco_box("Top", (0, GATE_HEIGHT + 0.1, z), (OBSTACLE_WIDTH, 0.2, BAR_DEPTH), POST))
    return node(name, children=posts)


def boost_plate(name, z, length=3.0, speed_times=1.3, accelerate_time=2.0, end_force=500.0):
    """A boost plate: a trigger over the road that pushes any wheel rolling over it (while
    its forward speed is below speedTimes x its speed cap), drawn as a bright strip."""
    trigger = (1.3, 1.2, length)
    plate = {"type": "AcceleratePlateCollider", "accelerateTime": accelerate_time,
             "speedTimes": speed_times, "endForce": end_force}
    strip = deco_box("Strip", (0, -0.58, 0), (1.1, 0.04, length), BOOST)
    chevrons = [deco_box(f"Arrow{i}", (0, -0.55, -length / 2 + length * (i + 0.5) / 3), (0.7, 0.03, 0.25), POST)
                for i in range(3)]
    return node(name, (0, 0.6, z + length / 2), components=[box_collider(trigger, trigger=True), plate],
                children=[strip] + chevrons)


def end_accelerator(name, z0, length=3.0):
    """The end accelerator: a tall trigger that starts any wheel's final acceleration."""
    size = (1.3, 4.0, length)
    return node(name, (0, 2.0, z0 + length / 2), components=[box_collider(size, trigger=True),
                                                             {"type": "AccelerateCollider"}])


def marker(name, z, y=0.0):
    return node(name, (0, y, z))
