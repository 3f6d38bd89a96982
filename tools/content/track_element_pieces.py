"""The pieces with track elements (ids 29-50) and the bridges (51, 52, 54, 55; 53 is plain).

Each piece asks something of the player: sand wants a big wheel (it brakes a big one less),
springs, glider pickups and glide ramps want a small one in the air (a big wheel is pulled
down hard and falls into the pit they carry you over), the tilting block launches only a
fully grown wheel, glass panes shatter under any wheel that comes (the charge pickup,
plate or bar beside them asks the question), and bridges are loose boards
over a gap that the race rebuilds on a replay.
"""

import track_elements as e
import track_geometry as g
from track_pieces import Piece, flat, jump_profile, shift

# A wheel that misses a flight falls into a pit with a flat floor and a 35 degree exit.
PIT_DEPTH = 2.5

# The drag factor a small wheel gets in the sand of the mixed pieces (Sand30, the first
# sand, keeps the gentler default of 3): there a wheel that stays small crawls.
MIXED_SAND = 6.0


def pit(prefix, z0, z1, length, depth=PIT_DEPTH, run_in=True):
    """Road to z0, a pit `depth` deep from z0 to z1, a 35 degree exit slope and road to
    the piece's end."""
    exit_end = z1 + depth / 0.7002075
    pts = [(z0, -depth), (z1, -depth), (exit_end, 0), (length, 0)]
    out = g.profile(prefix + "Pit", pts, [g.ROAD_2, g.ROAD_2, g.ROAD])
    if run_in:
        out = g.profile(prefix + "RunIn", [(0, 0), (z0, 0)]) + out
    return out


def ledge_deck(prefix, z0, z1, y=0.0, solid=True):
    """Two side ledges along the gap (under the boards' ends, outside the small wheel's
    track) on which loose boards rest; drawn only (solid False) under a deck of boards
    that rest on nothing."""
    length = z1 - z0
    size = (0.12, 0.3, length)
    out = []
    for side, x in (("L", 0.62), ("R", -0.62)):
        centre = (x, y - 0.1 - 0.15, (z0 + z1) / 2)
        if solid:
            out.append(g.node(f"{prefix}Ledge{side}", centre,
                              components=[g.box_mesh(size), g.renderer(g.ROAD_2), g.box_collider(size)]))
        else:
            out.append(g.deco_box(f"{prefix}Ledge{side}", centre, size, g.ROAD_2))
    return out


def rails(prefix, z0, z1):
    """The drawn hand rails of a bridge, 2 m a section, on both lane edges."""
    out = []
    z = z0
    i = 0
    while z + 2.0 <= z1 + 0.01:
        for side, x in (("L", 0.66), ("R", -0.66)):
            out.append(e.look(f"Deco{prefix}Rail{side}{i}", "BridgeRail", (x, 0, z)))
        z += 2.0
        i += 1
    return out


def bridge(pid, name, length):
    """A bridge piece: road, a gap of length - 12 m decked with trapdoor boards, road. Each
    board swings open under the wheel that touches it: a wheel at speed is across before
    its boards open, one that stops on the deck drops into the pit and climbs out up the
    35 degree slope. The root carries BridgeControl: on a reset the piece removes itself
    and the race builds a fresh copy."""
    z0, z1 = 6.0, length - 6.0
    # the exit slope comes up just past the gap's far edge, clear under the last board
    body = pit("", z0, z1 + 0.3 - PIT_DEPTH / 0.7002075, length)
    body += ledge_deck("", z0, z1, solid=False)
    n = int((z1 - z0) / 1.0)
    step = (z1 - z0) / n
    # 5 cm from the road ends and 4 cm apart: no board touches anything until a wheel comes
    boards = [e.deck_board(f"Board{i}", z0 + 0.05 + (step - 0.025) * i, step - 0.065) for i in range(n)]
    body += boards + rails("", z0, z1)
    p = Piece(pid, name, length, body,
              f"collapsing bridge over a {z1 - z0:g} m gap: its boards swing open under a wheel; rebuilt on a replay")
    p.root_components = [{"type": "BridgeControl"}]
    return p


def pieces():
    P = []
    # 29: glider pickup over a pit: small glides over, big (pulled down) drops in
    body = pit("", 12, 33, 40) + [e.glider_pickup("GliderPickup", 4)]
    P.append(Piece(29, "GliderPickup40", 40, body,
                   "glider pickup: small rises high enough to glide over the pit, big drops in"))
    # 30: glide ramp over a 28 m pit
    body = jump_profile(6, 6, 0.5, 28, PIT_DEPTH, 50) + [e.glide_ramp("GlideRamp", 12)]
    P.append(Piece(30, "GlideRamp50", 50, body,
                   "glide ramp: small lifts high and glides over 28 m of pit, big falls in"))
    # 31: sand
    P.append(Piece(31, "Sand30", 30, flat(30) + [e.sand("Sand", 3, 27)],
                   "sand: be big, it brakes a big wheel less"))
    # 32: spring over a pit
    P.append(Piece(32, "Spring30", 30, pit("", 6, 15, 30) + [e.spring("Spring", 4)],
                   "spring over a pit: small flies over, big drops in"))
    # 33: tilting block: a grown wheel grazes it, it turns into a ramp over the pit
    block, (r0, r1, top) = e.tilt_block("TiltBlock", 3)
    P.append(Piece(33, "TiltBlock30", 30, pit("", r1, 16, 30, 2.0) + [block],
                   f"tilting block: fully big tips it into a ramp ({top:.1f} m) over the pit; small rolls through it"))
    # 34: glass
    P.append(Piece(34, "Glass20", 20, flat(20) + [e.glass("Glass", 10)],
                   "glass: any wheel smashes it; open road: be big"))
    # 35: tipping board over a gap
    body = pit("", 10, 16, 40) + [e.tipping_board("TipBoard", 10, 9.0)]
    P.append(Piece(35, "TipBoard40", 40, body,
                   "tipping board: knock it over to span the gap (the push costs speed), roll up it and off"))
    # 36: loose boards on ledges over a short gap
    body = pit("", 6, 24 - PIT_DEPTH / 0.7002075, 30) + ledge_deck("", 6, 24)
    body += [e.loose_board(f"Board{i}", 6 + 0.5 * i + 0.25, 0.0, 0.46) for i in range(36)]
    P.append(Piece(36, "LooseBoards30", 30, body, "loose boards over an 18 m gap, put back on a reset"))

    # 37-50: the elements mixed with each other and with the older ideas
    P.append(Piece(37, "SandLong60", 60, flat(60) + [e.sand("Sand", 4, 56, MIXED_SAND)], "long sand: stay big for 52 m"))
    P.append(Piece(38, "SandPickup40", 40, flat(40) + [e.sand("Sand", 4, 36, MIXED_SAND)],
                   "sand with a charge pickup: big for both", tag="N2"))
    P.append(Piece(39, "SpringPit40", 40, pit("", 6, 19, 40) + [e.spring("Spring", 4, e.launch_force(11.5))],
                   "strong spring over a 13 m pit: small in the air"))
    block, (r0, r1, top) = e.tilt_block("TiltBlock", 3)
    body = pit("", r1, 16, 40, 2.0) + [block, g.boost_plate("Boost", 26, 4, 1.5)]
    P.append(Piece(40, "TiltBoost40", 40, body, "tilting block over a pit, then a plate: fully big"))
    body = pit("", 12, 64, 80) + [e.glider_pickup("GliderPickup", 4, continue_time=2.2)]
    P.append(Piece(41, "GliderGap80", 80, body, "glider pickup over a 52 m gap: small to glide it"))
    P.append(Piece(42, "GlassPlate30", 30, flat(30) + [e.glass("Glass", 8), g.boost_plate("Boost", 12, 4, 1.5)],
                   "glass before a plate: smash through onto the plate, big for the speed"))
    P.append(Piece(43, "GlassPickup30", 30, flat(30) + [e.glass("Glass", 6)],
                   "glass before a charge pickup: big for the pickup", tag="N2"))
    body = flat(40) + [e.spring("Spring", 4), e.sand("Sand", 8, 32, MIXED_SAND)]
    P.append(Piece(44, "SpringSand40", 40, body, "spring over sand: small flies over the sand, big lands in it"))
    body = jump_profile(6, 6, 0.5, 46, PIT_DEPTH, 70) + [e.glide_ramp("GlideRamp", 12, continue_time=2.2)]
    P.append(Piece(45, "GlideRampLong70", 70, body, "glide ramp over a 46 m pit: small for the lift"))
    P.append(Piece(46, "SandBar40", 40, flat(40) + [e.sand("Sand", 3, 25, MIXED_SAND), e.loose_barrier("Bar", 32)],
                   "sand then a bar: big through the sand, small by 32 m"))
    body = flat(20) + [e.sand("Sand", 3, 18, MIXED_SAND)] + _shifted(pit("", 4, 12, 20) + [e.spring("Spring", 2)], 20)
    P.append(Piece(47, "SandSpring40", 40, body, "sand then a spring over a pit: big, then small in the air"))
    P.append(Piece(48, "GlassBar30", 30, flat(30) + [e.glass("Glass", 8), e.loose_barrier("Bar", 22)],
                   "glass then a loose barrier: smash the pane, then small by 22 m"))
    body = pit("", 6, 15, 26) + [e.spring("Spring", 4)]
    body += [o for o in _shifted(pit("B", 6, 15, 34) + [e.spring("SpringB", 4)], 26)]
    P.append(Piece(49, "SpringDouble60", 60, body, "two springs over two pits: stay small"))
    body = flat(20) + _shifted(jump_profile(6, 6, 0.5, 24, PIT_DEPTH, 40) + [e.glide_ramp("GlideRamp", 12)], 20)
    P.append(Piece(50, "PickupGlide60", 60, body, "charge pickup, then a glide ramp: big, then small", tag="N2"))

    P.append(bridge(51, "Bridge30", 30))
    P.append(bridge(52, "Bridge40", 40))
    P.append(Piece(53, "Straight50", 50, flat(50), "open road: be big"))
    P.append(bridge(54, "Bridge50", 50))
    P.append(bridge(55, "Bridge60", 60))
    return P


def _shifted(objs, dz):
    return [shift(o, dz) for o in objs]
