"""The track piece catalogue: every piece with its id, length and what it asks of the player.

A piece is one lane of road along +z from z = 0 to z = length, with its road surface at
y = 0 at both ends so that pieces chain in any order. The id is the piece's index in the
race scene's lstAllRoad list. Ids 29-50 carry the track elements and 51, 52, 54 and 55
are the bridges (track_element_pieces).
"""

import math

import track_elements as e
import track_geometry as g


class Piece:
    def __init__(self, pid, name, length, body, asks, tag=None, end=None):
        self.id = pid
        self.name = name
        self.length = length
        self.body = body          # the objects of the piece, in piece coordinates
        self.asks = asks          # one line for the catalogue table
        self.tag = tag            # "N2": the controller puts a charge pickup at z + 10
        self.end = end            # piece 1 only: (end line z, key z, key y, accelerator objects)

    @property
    def path(self):
        return "Prefabs/Road/" + self.name


def flat(length, prefix="Floor"):
    return g.profile(prefix, [(0, 0), (length, 0)])


def jump_profile(z_kick, kick_len, kick_h, pit_len, pit_depth, length, exit_deg=35.0):
    """Road points and kicker of a jump: flat run-in, a kicker ramp whose lip stands
    kick_h above the road, a pit pit_depth deep, an exit slope back up and a flat landing.
    A wheel that flies far enough lands on the landing; a short one drops into the pit and
    loses speed on the steep exit slope."""
    lip = z_kick + kick_len
    pit_end = lip + pit_len
    exit_end = pit_end + pit_depth / math.tan(math.radians(exit_deg))
    floors = g.profile("RunIn", [(0, 0), (lip, 0)])
    kicker = g.segment("Kicker", z_kick, 0, lip, kick_h, g.ROAD_2)
    pit = g.profile("Pit", [(lip, -pit_depth), (pit_end, -pit_depth), (exit_end, 0), (length, 0)],
                    [g.ROAD_2, g.ROAD_2, g.ROAD])
    return floors + [kicker] + pit


def catalogue():
    P = []

    P.append(Piece(0, "Straight20", 20, flat(20), "open road: be big"))

    # Piece 1, the end piece: the end line 6 m before its end, the key above the road 12 m
    # before the line, the end accelerator just past the line. The finish area (built by
    # the race controller at the end line) starts at the line, so the last 6 m of this
    # piece run into the first finish slot.
    end_line, key_z, key_y = 34, 22, 1.2
    end_body = flat(40) + [g.deco_box("FinishLine", (0, 0.01, end_line), (g.FLOOR_WIDTH, 0.02, 0.6), g.FINISH_LINE)]
    accel = [g.end_accelerator("EndAccelerate", end_line + 1.0)]
    P.append(Piece(1, "End", 40, end_body, "end line, key (even levels), final acceleration into the finish slots",
                   end=(end_line, key_z, key_y, accel)))

    for pid, length in ((2, 10), (3, 30), (4, 40), (5, 60)):
        P.append(Piece(pid, f"Straight{length}", length, flat(length), "open road: be big"))

    P.append(Piece(6, "Hill30", 30, g.profile("Floor", [(0, 0), (3, 0), (12, 1.5), (18, 1.5), (27, 0), (30, 0)]),
                   "climb: big pushes harder uphill; a fast wheel leaves the crest"))
    P.append(Piece(7, "Dip30", 30, g.profile("Floor", [(0, 0), (3, 0), (12, -2), (18, -2), (27, 0), (30, 0)]),
                   "dip: speed down, push up the far side (big)"))
    P.append(Piece(8, "Valley60", 60, g.profile("Floor", [(0, 0), (5, 0), (22, -4), (38, -4), (55, 0), (60, 0)]),
                   "long valley: big keeps the most speed up the climb"))
    P.append(Piece(9, "Bumps40", 40, g.profile("Floor", [(0, 0), (4, 0), (10, 0.8), (12, 0.8), (18, 0), (22, 0),
                                                         (28, 0.8), (30, 0.8), (36, 0), (40, 0)]),
                   "two bumps: short hops, stay on the road"))

    P.append(Piece(10, "Jump40", 40, jump_profile(6, 6, 1.2, 8, 2.5, 40),
                   "jump over a pit: small flies farther, big falls short"))
    P.append(Piece(11, "JumpLong50", 50, jump_profile(6, 7, 1.5, 9, 3.0, 50),
                   "long jump: only a small wheel clears the pit"))
    dj = (jump_profile(4, 6, 1.0, 7, 2.0, 32) +
          [shift(o, 32) for o in _rename(jump_profile(0, 6, 1.2, 8, 2.5, 38), "B")])
    P.append(Piece(12, "DoubleJump70", 70, dj, "two jumps in a row: stay small in the air"))

    P.append(Piece(13, "Bar20", 20, flat(20) + [g.bar("Bar", 12)], "low bar: be small to roll under"))
    P.append(Piece(14, "Bars30", 30, flat(30) + [g.bar("Bar0", 10), g.bar("Bar1", 22)],
                   "two bars: stay small between them"))
    P.append(Piece(15, "Tunnel30", 30, flat(30) + [g.tunnel("Tunnel", 8, 22)],
                   "low tunnel: small through it, no growing inside"))
    P.append(Piece(16, "Tunnel50", 50, flat(50) + [g.tunnel("Tunnel", 8, 42)], "long tunnel: small for 34 m"))
    P.append(Piece(17, "Gate20", 20, flat(20) + [g.gate("Gate", 12)], "narrow gate: fully small to fit"))

    P.append(Piece(18, "Boost20", 20, flat(20) + [g.boost_plate("Boost", 8, 3, 1.3)],
                   "boost plate: free push up to 1.3 x top speed"))
    P.append(Piece(19, "BoostStrong20", 20,
                   flat(20) + [g.boost_plate("Boost", 8, 4, 1.6, accelerate_time=2.5, end_force=600)],
                   "strong plate: push up to 1.6 x top speed"))
    P.append(Piece(20, "BoostPair40", 40, flat(40) + [g.boost_plate("Boost0", 8, 3, 1.35),
                                                      g.boost_plate("Boost1", 24, 3, 1.35)],
                   "two plates: keep the boost going"))
    bj = jump_profile(12, 6, 1.4, 12, 3.0, 50) + [g.boost_plate("Boost", 3, 3, 1.5)]
    P.append(Piece(21, "BoostJump50", 50, bj, "plate into a long jump: small flies over"))

    P.append(Piece(22, "PickupStraight30", 30, flat(30), "charge pickup at 10 m: be big to reach it", tag="N2"))
    P.append(Piece(23, "PickupBoost30", 30, flat(30) + [g.boost_plate("Boost", 16, 3, 1.35)],
                   "pickup then a plate: big for the pickup", tag="N2"))
    P.append(Piece(24, "PickupBar36", 36, flat(36) + [e.loose_barrier("Bar", 28)],
                   "pickup then a loose barrier: big for the pickup, small by 28 m (big smashes it, slowly)",
                   tag="N2"))
    P.append(Piece(25, "PickupJump50", 50, jump_profile(18, 6, 1.2, 8, 2.5, 50),
                   "pickup then a jump: big, then small for the flight", tag="N2"))

    P.append(Piece(26, "BarBoost30", 30, flat(30) + [e.loose_barrier("Bar", 8), g.boost_plate("Boost", 16, 3, 1.4)],
                   "loose barrier (small under it, big smashes it), then a plate that gives the speed back"))
    P.append(Piece(27, "BarGate40", 40, flat(40) + [e.loose_barrier("Bar", 10), e.loose_barrier("Gate", 28)],
                   "two loose barriers: small for 20 m, or smash both"))
    dip = g.profile("Floor", [(0, 0), (4, 0), (16, -2), (32, -2), (44, 0), (50, 0)])
    P.append(Piece(28, "DipBar50", 50, dip + [e.loose_barrier("Bar", 28, floor_y=-2)],
                   "loose barrier at the bottom of a dip: small down, big up"))

    import track_element_pieces  # noqa: E402 (it builds on this module's helpers)
    P += track_element_pieces.pieces()

    # Loose barriers for the mixed levels: costly for a grown wheel, not a wall.
    P.append(Piece(56, "LooseBar20", 20, flat(20) + [e.loose_barrier("Bar", 12)],
                   "loose barrier: small rolls under, big smashes it and loses much of its speed"))
    P.append(Piece(57, "LooseBars40", 40, flat(40) + [e.loose_barrier("Bar0", 10), e.loose_barrier("Bar1", 26)],
                   "two loose barriers: stay small between them or smash both"))

    for i, p in enumerate(P):
        assert p.id == i, f"piece ids must run 0..n-1 without gaps ({p.name})"
    return P


def shift(obj, dz):
    """A copy of the part `obj` moved `dz` metres along the lane."""
    o = dict(obj)
    pos = list(o.get("position", [0, 0, 0]))
    pos[2] = g.r(pos[2] + dz)
    o["position"] = pos
    return o


def _rename(objs, prefix):
    out = []
    for o in objs:
        o = dict(o)
        o["name"] = prefix + o["name"]
        out.append(o)
    return out


def piece_template(p, note):
    """The lstAllRoad template of a piece."""
    root = {"name": p.name, "_note": f"{note}: piece {p.id}, {p.length} m: {p.asks}"}
    if p.tag:
        root["tag"] = p.tag
    if getattr(p, "root_components", None):
        root["components"] = p.root_components
    if p.end:
        end_line, key_z, key_y, accel = p.end
        # child 0 the road, child 1 the end line, child 2 the key position
        root["children"] = [g.node("Road", children=p.body), g.marker("EndLine", end_line),
                            g.marker("KeyPos", key_z, key_y)] + accel
    else:
        root["children"] = p.body
    return root


def whole_track(name, pieces, note):
    """A single-piece level's whole-track template built from a piece list that ends with
    the end piece: child 0 the road (with 4 m of run-up behind z = 0, where the wheels
    start), child 1 the end group (child 1 end line, child 2 key), child 2 the charge pickup
    markers (one leaf object each)."""
    # The wheels start right at the track's origin: a short run-up lies behind it.
    road, pickups = [g.segment("RunUp", -4, 0, 0, 0)], []
    z = 0
    end_group = None
    for p in pieces:
        road.append(g.node(f"{p.name}_{len(road)}", (0, 0, z), children=p.body))
        if p.end:
            end_line, key_z, key_y, accel = p.end
            end_group = g.node("End", (0, 0, z), children=accel[:1] + [g.marker("EndLine", end_line),
                                                                        g.marker("KeyPos", key_z, key_y)] + accel[1:])
        elif p.tag == "N2":
            pickups.append(g.marker(f"Pickup{len(pickups)}", z + 10))
        z += p.length
    assert end_group is not None and pieces[-1].end, "a whole track ends with the end piece"
    return {"name": name, "_note": note, "children": [g.node("Road", children=road), end_group,
                                                       g.node("Pickups", children=pickups)]}
