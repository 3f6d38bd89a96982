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
- a big wheel's centre starts 1.3 m higher, so only a strong launch separates the two:
  measured in races, the glider pickup's 20 m/s lifts a small wheel's centre to about 9.2 m
  (8.6 m when it comes in falling off a bump) and a big one's to 5.3-6.1 m, and the glide
  ramp's 19 m/s (with the kicker's lift) a small one to about 9.6 m and a big one to 6.5-7.3
  m; a `height` of 8 (pickup) and 8.5 (ramp) lets only the small wheel glide, with a metre
  to spare on either side;
- a spring of 10 m/s keeps a small wheel in the air about 1 s (15-19 m at race speed) and
  a big one 0.4 s (8 m).
"""

import track_geometry as g

ELEMENTS = "Prefabs/Elements/"

# Body mass of the loose boards and the tipping board (kg). Light enough that a wheel
# (3 kg) knocks them about, heavy enough to carry it while they rest on their ledges.
BOARD_MASS = 1.0

# The loose boards, the tipping board and the deck boards are rigid bodies (the validator
# takes a body on an object carrying BoardReset or DontFall). False builds them static (a
# bridge that holds, a board already lying across its gap), with the same colliders.
LOOSE_BODIES = True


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


def glider_pickup(name, z, spring_force=launch_force(20), height=8.0, continue_time=1.2,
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


def glide_ramp(name, z_lip, spring_force=launch_force(19), height=8.5, continue_time=1.5,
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


# Glass: a pane across the lane that any wheel shatters as it enters, small or grown.
# The pane is one trigger from the road up to GLASS_TOP, a little deeper than the look;
# it holds no wheel back (nothing of it is solid).
GLASS_TOP = 2.3
GLASS_DEPTH = 0.3
GLASS_LOOK_HEIGHT = 1.5   # the pane look's own height


def glass(name, z):
    """A glass pane standing across the lane at z: the first wheel in shatters it (the
    object goes) and rolls on; a reset puts it back."""
    return g.node(name, (0, 0, z), components=[
        g.box_collider((1.3, GLASS_TOP, GLASS_DEPTH), (0, GLASS_TOP / 2, 0), trigger=True),
        {"type": "GlassCollider"}],
        children=[look("Look", "Glass", scale=(1, GLASS_TOP / GLASS_LOOK_HEIGHT, 1))])


def _board_body(components, mass=BOARD_MASS, gravity=True, drag=0.1, angular_drag=0.5):
    if LOOSE_BODIES:
        body = {"type": "Rigidbody", "mass": mass, "drag": drag, "angularDrag": angular_drag}
        if not gravity:
            body["useGravity"] = False
        components.append(body)
    return components


def loose_board(name, z, y=0.0, length=0.45):
    """One loose board across the lane, top at y, centred on z (0.1 m thick): it carries
    BoardReset, so a reset puts it back where it was built."""
    size = (g.FLOOR_WIDTH, 0.1, length)
    comps = _board_body([g.box_collider(size, (0, -0.05, 0)), {"type": "BoardReset"}])
    return g.node(name, (0, y, z), components=comps,
                  children=[look("Look", "BridgeBoard", scale=(1, 1, length / 0.45))])


# Deck boards of the collapsing bridges. A board that tips over starts turning at its first
# contact, and a board lying on ledges would touch them at once and fall before any wheel
# came; so a deck board rests on nothing: it floats without gravity (a heavy body with
# drag, so a rolling wheel hardly moves it). The wheel's touch starts its turn: it swings
# down about its back edge like a trapdoor (about 2 degrees a frame, 78 degrees in some 0.8
# s), and the wheel's weight pushes it down. A fast wheel has left each board long before
# it opens; a wheel that stops or crawls on the deck drops through into the pit.
# A wheel's touch may kick a board back (nose up) a little in the step it starts turning,
# and a board read just below 360 degrees counts as past 78 and is damped at once: so the
# boards are built 1.5 degrees nose down and heavy enough that a kick turns them less.
DECK_MASS = 40.0
DECK_DRAG = 3.0
DECK_THICKNESS = 0.1
DECK_WIDTH = 1.26      # clear of the curbs of the road at both ends
DECK_TILT = 3.0


def deck_board(name, z_back, length, y=0.0):
    """A trapdoor deck board: top at y, from z_back to z_back + length. The object's origin
    is its back edge (the turning pivot); its first child marks the centre of mass."""
    size = (DECK_WIDTH, DECK_THICKNESS, length)
    centre = (0, -DECK_THICKNESS / 2, length / 2)
    comps = _board_body([g.box_collider(size, centre), {"type": "DontFall"}, {"type": "BoardReset"}],
                        mass=DECK_MASS, gravity=False, drag=DECK_DRAG, angular_drag=1.0)
    return g.node(name, (0, y, z_back), (DECK_TILT, 0, 0), components=comps,
                  children=[g.node("CentreOfMass", centre),
                            look("Look", "BridgeBoard", (0, 0, length / 2), scale=(1, 1, length / 0.45))])


# The tipping board stands on the lip of a gap, its foot 3 cm over the road so that it
# touches nothing until a wheel runs into it (it floats without gravity, heavy and damped,
# so the wheel's push hardly shifts it). The touch turns it forward about its foot; at 78
# degrees it is damped and lies across the gap as a 12 degree ramp up to the far side.
TIP_MASS = 40.0
TIP_DRAG = 8.0
TIP_FOOT_GAP = 0.03
TIP_WIDTH = 1.22       # clear of the road's curbs
# A wheel's hit above the centre of mass turns the top forward; one below it would kick
# the top back, and a board read just below 360 degrees is damped at once. So the centre
# of mass sits low, under any wheel's contact. The board is built leaning 30 degrees
# forward over the gap: it has less far to turn, so the wheel it holds up waits about half
# as long (0.45 s) and keeps more speed.
TIP_MASS_HEIGHT = 0.25
TIP_LEAN = 30.0


def tipping_board(name, z, height):
    """A tipping board standing with its foot at z (the lip of a gap); its first child
    marks the centre of mass (low, see TIP_MASS_HEIGHT)."""
    size = (TIP_WIDTH, height, 0.12)
    centre = (0, height / 2, 0.06)
    comps = _board_body([g.box_collider(size, centre), {"type": "DontFall"}, {"type": "BoardReset"}],
                        mass=TIP_MASS, gravity=False, drag=TIP_DRAG, angular_drag=1.0)
    rot = (TIP_LEAN, 0, 0) if LOOSE_BODIES else (90, 0, 0)
    return g.node(name, (0, TIP_FOOT_GAP, z), rot, components=comps,
                  children=[g.node("CentreOfMass", (0, TIP_MASS_HEIGHT, 0.06)),
                            look("Look", "Board", (0, 0, 0.06), scale=(TIP_WIDTH / 1.3, height / 1.8, 1))])


# A barrier of loose parts where a bar would be: two light posts standing on the road at
# the lane edges with a beam board across their tops at bar height. A small wheel rolls
# between the posts under the beam; a grown wheel smashes it all down and loses much of
# its speed. Tagged "scene", so no wheel grows under or next to it. Four bodies a lane.
# The beams are thin along the lane: one that a grown wheel knocked into the road lies
# there 0.1 m high, and the small wheel that comes next (or the same wheel, let go) rolls
# over it; a thicker beam lying across the lane held a small wheel for good.
POST_X = 0.62
POST_SIZE = (0.1, 1.35, 0.25)
BEAM_BOARD = (1.36, 0.3, 0.1)
POST_MASS = 1.0
BEAM_MASS = 5.0


def loose_barrier(name, z, floor_y=0.0):
    """Loose posts and two beam boards across the lane at z (the beam's face), a small
    wheel's way under the beam."""
    parts = []
    for side, x in (("L", POST_X), ("R", -POST_X)):
        parts.append(g.node("Post" + side, (x, floor_y + POST_SIZE[1] / 2, z + POST_SIZE[2] / 2), tag="scene",
                            components=_board_body([g.box_mesh(POST_SIZE), g.renderer(g.POST),
                                                    g.box_collider(POST_SIZE), {"type": "BoardReset"}],
                                                   mass=POST_MASS)))
    for i in range(2):
        y = floor_y + POST_SIZE[1] + BEAM_BOARD[1] * (i + 0.5)
        parts.append(g.node(f"Beam{i}", (0, y, z + BEAM_BOARD[2] / 2), tag="scene",
                            components=_board_body([g.box_mesh(BEAM_BOARD), g.renderer(g.BAR),
                                                    g.box_collider(BEAM_BOARD), {"type": "BoardReset"}],
                                                   mass=BEAM_MASS)))
    return g.node(name, children=parts)
