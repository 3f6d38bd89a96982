"""Track elements placed on the pieces: glider pickups, glide ramps, sand, springs, the
tilting block, glass panes, tipping boards and loose boards.

Every function returns template objects in one lane's coordinates (see track_geometry).
The element behaviours are the registered game components; their looks are the element
templates in data/Prefabs/Elements, nested with {"template": ...}.

Numbers behind the settings (the wheel has mass 3, one physics step is 0.02 s, so an
upward force F for one step gives F x 0.02 / 3 m/s):
- in the air a small player wheel slows its rise at about 19.5 m/s^2 (gravity, the model's
  extra gravity and the small airborne pull, as measured in races), a big one at about
  47 m/s^2 (the big pull);
- a big wheel's centre starts 1.3 m higher, so only a strong launch separates the two: 20
  m/s lifts a small wheel's centre to about 10 m and a big one's to about 7.7 m, so a
  `height` of 9 lets only the small wheel glide;
- a spring of 10 m/s keeps a small wheel in the air about 1 s (15-19 m at race speed) and
  a big one 0.4 s (8 m).
"""

import track_geometry as g

ELEMENTS = "Prefabs/Elements/"

# Body mass of the loose boards and the tipping board (kg). Light enough that a wheel
# (3 kg) knocks them about, heavy enough to carry it while they rest on their ledges.
BOARD_MASS = 1.0

# The validator refuses rigid bodies in track pieces until it knows the loose boards: while
# this is False the boards are built static (a bridge that holds, a board already lying
# across its gap), with the same colliders and behaviours.
LOOSE_BODIES = False


def launch_force(dv):
    """The one-step upward force (N) that changes a 3 kg wheel's vertical speed by dv (m/s)."""
    return round(dv * 3 / 0.02)


def look(name, template, position=(0, 0, 0), rotation=None, scale=None):
    n = {"template": ELEMENTS + template, "name": name}
    if any(position):
        n["position"] = g.vec(*position)
    if rotation and any(rotation):
        n["rotation"] = g.vec(*rotation)
    if scale:
        n["scale"] = g.vec(*scale)
    return n


def glider_pickup(name, z, spring_force=launch_force(20), height=9.0, continue_time=1.2,
                  max_speed_times=1.5, down_force=200, end_force=500):
    """A glider pickup standing on the road at z: a trigger 3 m tall; the first wheel in
    is thrown up, and above `height` it glides level for `continue_time` s with a forward
    push. The pickup object is the look itself, so its first renderer and its child
    "GlowCircle" are the ones the behaviour hides."""
    n = look(name, "GliderPickup", (0, 0, z))
    n["components"] = [g.box_collider((1.3, 3.0, 1.2), (0, 1.5, 0), trigger=True),
                       {"type": "GliderColider", "springForce": spring_force, "height": height,
                        "continueTime": continue_time, "maxSpeedTimes": max_speed_times,
                        "downForce": down_force, "endForce": end_force}]
    return n


def glide_ramp(name, z_lip, spring_force=launch_force(19), height=9.0, continue_time=1.5,
               max_speed_times=1.5, down_speed=4):
    """The glide ramp's trigger over the last 1.5 m before the kicker's lip at z_lip: every
    wheel in is thrown up; above `height` a glider follows it, it holds its height for
    `continue_time` s with a growing forward push and then drops at `down_speed`."""
    size = (1.3, 3.0, 1.5)
    arrows = [g.deco_box(f"Arrow{i}", (0, -1.0, -0.5 + 0.5 * i), (0.6, 0.03, 0.2), g.POST) for i in range(3)]
    return g.node(name, (0, 1.5, z_lip - 0.75),
                  components=[g.box_collider(size, trigger=True),
                              {"type": "GlidingCollider", "springForce": spring_force, "height": height,
                               "continueTime": continue_time, "maxSpeedTimes": max_speed_times,
                               "downSpeed": down_speed}],
                  children=arrows)


def sand(name, z0, z1, drag_min=3.0, drag_max=1.5):
    """Sand over the road from z0 to z1: a trigger 1 m tall that brakes a wheel inside it
    (drag x drag_min small, x drag_max big: big keeps more speed). The object is scaled
    along z to the sand's length; its child "Sand" is the look with "shazi" under it."""
    length = z1 - z0
    n = g.node(name, (0, 0.5, z0), components=[
        g.box_collider((1.3, 1.0, 1.0), (0, 0, 0.5), trigger=True),
        {"type": "SandCollider", "dragMin": drag_min, "dragMax": drag_max}],
        children=[look("Sand", "SandSurface", (0, -0.5, 0))])
    n["scale"] = g.vec(1, 1, length)
    return n


def spring(name, z, spring_force=launch_force(10), end_force=500):
    """A spring pad at z: a trigger over it throws every wheel that enters up once."""
    return g.node(name, (0, 0.4, z), components=[
        g.box_collider((1.2, 0.8, 1.0), trigger=True),
        {"type": "SpringCollider", "springForce": spring_force, "endForce": end_force}],
        children=[look("Pad", "Spring", (0, -0.4, 0))])


# The tilting block hangs high over the road, out of every wheel's reach; two low rails
# along the lane edges below it belong to it. A small wheel runs between them untouched; a
# grown wheel (a ball of radius 1.8) rolls over them with a slight bump, and the block then
# turns 60 degrees forward about its pivot, which lies TILT_PIVOT_DEPTH below the road: the
# face that looked backwards becomes a 30 degree launch ramp with its foot on the road a
# few metres ahead (0.5 x TILT_Y0 = TILT_PIVOT_DEPTH), and the rails swing under the road.
# A small wheel that runs onto the ramp lays the block flat again.
TILT_PIVOT_DEPTH = 3.7                 # also the flat block's clearance over the road
TILT_Y0 = 2 * TILT_PIVOT_DEPTH         # local height of the block's bottom above the pivot
TILT_SIZE_Y = 3.4                      # becomes the ramp's length
TILT_DEPTH = 1.0
RAIL_X = 0.61                          # rail centre: a small wheel (0.48) never reaches it
RAIL_TOP = 0.13                        # a big wheel's surface is 0.09-0.13 m up there
RAIL_Z = (0.5, 4.5)                    # along the lane, from the pivot


def tilt_block(name, z):
    """The hanging block over z (its pivot's z) with its rails. Returns the pivot node and
    the ramp it turns into: (foot z, top z, top height)."""
    cy = TILT_Y0 + TILT_SIZE_Y / 2
    block_size = (1.3, TILT_SIZE_Y, TILT_DEPTH)
    rail_len = RAIL_Z[1] - RAIL_Z[0]
    rail_size = (0.1, RAIL_TOP, rail_len)
    rail_centre_y = TILT_PIVOT_DEPTH + RAIL_TOP / 2
    rail_centre_z = (RAIL_Z[0] + RAIL_Z[1]) / 2
    colliders = [g.box_collider(block_size, (0, cy, TILT_DEPTH / 2))]
    rails = []
    for side, x in (("L", RAIL_X), ("R", -RAIL_X)):
        colliders.append(g.box_collider(rail_size, (x, rail_centre_y, rail_centre_z)))
        rails.append(g.deco_box("Rail" + side, (x, rail_centre_y, rail_centre_z), rail_size, g.BOOST))
    block = g.node("Block", components=colliders + [{"type": "CubeCollider"}],
                   children=[look("Look", "TiltBlock", (0, TILT_Y0, TILT_DEPTH / 2),
                                  scale=(1, TILT_SIZE_Y / 0.45, TILT_DEPTH / 1.6))] + rails)
    pivot = g.node(name, (0, -TILT_PIVOT_DEPTH, z), children=[block])
    # where the tilted block's back face runs (block turned 60 degrees, moved 0.4 back)
    c, s = 0.5, 0.8660254
    start = z - 0.4 + s * TILT_Y0
    end = z - 0.4 + s * (TILT_Y0 + TILT_SIZE_Y)
    top = 0.02 - TILT_PIVOT_DEPTH + c * (TILT_Y0 + TILT_SIZE_Y)
    return pivot, (start, end, top)


def glass(name, z):
    """A glass pane standing across the lane at z. Its solid lower part (1.4 m) stops a
    small wheel; the trigger above 1 m, reaching 0.4 m in front of the pane, is met first
    by a grown wheel, which smashes the pane (the object goes, with its solid part)."""
    return g.node(name, (0, 0, z), components=[
        g.box_collider((1.3, 1.4, 0.06), (0, 0.7, 0)),
        g.box_collider((1.3, 2.0, 0.5), (0, 2.0, -0.2), trigger=True),
        {"type": "GlassCollider"}],
        children=[look("Look", "Glass")])


def _board_body(components):
    if LOOSE_BODIES:
        components.append({"type": "Rigidbody", "mass": BOARD_MASS, "drag": 0.1, "angularDrag": 0.5})
    return components


def loose_board(name, z, y=0.0, length=0.45):
    """One loose board across the lane, top at y, centred on z (0.1 m thick): it carries
    BoardReset, so a reset puts it back where it was built."""
    size = (g.FLOOR_WIDTH, 0.1, length)
    comps = _board_body([g.box_collider(size, (0, -0.05, 0)), {"type": "BoardReset"}])
    return g.node(name, (0, y, z), components=comps,
                  children=[look("Look", "BridgeBoard", scale=(1, 1, length / 0.45))])


def tipping_board(name, z, height):
    """A tipping board standing on the road with its foot at z (the lip of a gap): any
    touch turns it forward until it leans 78 degrees, so it falls across the gap ahead.
    Its first child marks the centre of mass (half way up). Static (LOOSE_BODIES False) it
    is built already lying across the gap."""
    size = (1.3, height, 0.12)
    comps = _board_body([g.box_collider(size, (0, height / 2, 0.06)), {"type": "DontFall"}, {"type": "BoardReset"}])
    rot = None if LOOSE_BODIES else (90, 0, 0)
    return g.node(name, (0, 0, z), rot, components=comps,
                  children=[g.node("CentreOfMass", (0, height / 2, 0.06)),
                            look("Look", "Board", (0, 0, 0.06), scale=(1, height / 1.8, 1))])
