"""Levels 1-50: the piece list of every level.

Levels 1-5 each teach one idea and are short; levels 6-13 bring in the track elements one
at a time (sand, springs, the glider pickup, the glide ramp, the tilting block, glass,
tipping and loose boards, bridges), each alone between stretches of open road with one
charge pickup; from level 14 every idea is mixed and the track grows to about 750 m (some
40 s of racing). Every level from 4 on needs both sizes: big on open road, in sand, at
charge pickups and tilting blocks, small under bars, through tunnels and gates and
in the air over pits, off springs and into gliders.
"""

import random

# Piece names by kind (see track_pieces.catalogue for what each one asks).
OPEN = ["Straight20", "Straight30", "Straight40", "Straight60", "Hill30", "Dip30", "Bumps40", "Valley60"]
BREATHER = ["Straight10", "Straight20", "Straight20", "Straight30"]

# Feature pieces and the first level that uses them.
FEATURES = {
    # the mixed levels (14 on) have loose barriers only: a grown wheel smashes through at a
    # cost; the hard bars, tunnels and gates stay in the first levels
    "small": [("LooseBar20", 14), ("BarBoost30", 14), ("LooseBars40", 15), ("DipBar50", 14), ("BarGate40", 16)],
    "jump": [("Jump40", 4), ("JumpLong50", 8), ("DoubleJump70", 13), ("BoostJump50", 10)],
    "pickup": [("PickupStraight30", 5), ("PickupBoost30", 5), ("PickupBar36", 14), ("PickupJump50", 11)],
    "boost": [("Boost20", 2), ("BoostStrong20", 6), ("BoostPair40", 6)],
    "open": [(name, 1) for name in OPEN if name != "Valley60"] + [("Valley60", 8)],
    "sand": [("Sand30", 6), ("SandLong60", 16), ("SandBar40", 18), ("SandSpring40", 22)],
    "air": [("Spring30", 7), ("GliderPickup40", 8), ("GlideRamp50", 9), ("SpringPit40", 15),
            ("SpringSand40", 17), ("GliderGap80", 20), ("GlideRampLong70", 24), ("SpringDouble60", 26)],
    "tilt": [("TiltBlock30", 10), ("TiltBoost40", 17)],
    "glass": [("Glass20", 11), ("GlassPlate30", 16), ("GlassBar30", 19)],
    "bridge": [("Bridge30", 13), ("Bridge40", 13), ("Bridge50", 21), ("Bridge60", 25), ("TipBoard40", 14),
               ("LooseBoards30", 14)],
}
FEATURES["pickup"] += [("SandPickup40", 18), ("GlassPickup30", 20), ("PickupGlide60", 23)]

# Pieces laid as another from a level on: the first sand is gentle (it teaches sand on level
# 6); from level 20 a drawn Sand30 is laid as the long, deep sand, where a wheel that stays
# small crawls. The draw itself is unchanged, so the rest of the level stays as it was.
LAID_AS = {"Sand30": (20, "SandLong60")}

# A glider or glide ramp carries a wheel some 40-50 m past the end of its piece: the road
# under its landing is open, or a small glider would sail over the sand that follows and a
# wheel still big from the glide would land on a barrier.
GLIDES = {"GliderPickup40", "GlideRamp50", "GliderGap80", "GlideRampLong70", "PickupGlide60"}
LANDING = "Straight50"
# A spring or a jump throws a small wheel some 20-30 m past its piece: sand does not come
# straight after one (the small wheel would fly over it), some open road lies between.
LAUNCHES = {"Jump40", "JumpLong50", "DoubleJump70", "BoostJump50", "PickupJump50", "Spring30", "SpringPit40",
            "SandSpring40", "SpringDouble60"}
SAND = {"Sand30", "SandLong60", "SandPickup40", "SandBar40", "SandSpring40", "SpringSand40"}
SAND_RUN_IN = "Straight30"

# Authored first levels: one idea each.
FIRST = {
    # 1: hold to grow, big is fast: open road only
    1: ["Straight30", "Straight40", "Hill30", "Straight40", "Bumps40", "Straight60", "Dip30", "Straight40",
        "Straight20", "End"],
    # 2: boost plates
    2: ["Straight30", "Straight30", "Boost20", "Straight40", "BoostPair40", "Straight30", "BoostStrong20",
        "Straight40", "Hill30", "Boost20", "Straight30", "End"],
    # 3: low bars: let go to roll under
    3: ["Straight30", "Straight30", "Bar20", "Straight40", "Bar20", "Straight40", "Bars30", "Straight40",
        "Bar20", "Straight30", "End"],
    # 4: jumps: small flies over the pits
    4: ["Straight30", "Straight20", "Jump40", "Straight40", "Jump40", "Straight30", "Jump40", "Straight40",
        "Jump40", "Straight20", "End"],
    # 5: charge pickups: big at each one for a stronger final run
    5: ["Straight30", "PickupStraight30", "Straight20", "PickupStraight30", "Straight20", "PickupBoost30",
        "Straight30", "PickupStraight30", "Straight20", "PickupStraight30", "Straight40", "End"],
}

# Levels 6-13: one new element each, alone, with one charge pickup.
FIRST.update({
    6: ["Straight40", "Sand30", "Straight30", "PickupStraight30", "Straight20", "SandLong60", "Straight30",
        "Sand30", "Straight20", "End"],
    # 7-9 keep a low bar or two from level 3 between their flights: the wheels in the air
    # meet each other on equal terms, on the road a good line still tells
    7: ["Straight40", "Spring30", "Straight30", "PickupStraight30", "Bar20", "Straight20", "Spring30", "Straight30",
        "Bar20", "Spring30", "Straight20", "End"],
    8: ["Straight40", "GliderPickup40", "Straight30", "PickupStraight30", "Bar20", "Straight20", "GliderPickup40",
        "Straight30", "Bar20", "Straight30", "End"],
    9: ["Straight40", "GlideRamp50", "Straight30", "PickupStraight30", "Bar20", "Straight20", "GlideRamp50",
        "Straight30", "Bar20", "Straight20", "End"],
    10: ["Straight40", "TiltBlock30", "Straight30", "PickupStraight30", "Straight20", "TiltBlock30", "Straight30",
         "TiltBlock30", "Straight20", "End"],
    11: ["Straight40", "Glass20", "Straight30", "PickupStraight30", "Straight20", "Glass20", "Straight30",
         "Glass20", "Straight20", "End"],
    # 12 and 13 also bring in the loose barrier (small under it, a grown wheel smashes it
    # at a cost), which the mixed levels use instead of hard bars
    12: ["Straight40", "TipBoard40", "Straight30", "PickupStraight30", "Straight20", "LooseBoards30", "Straight20",
         "LooseBar20", "Straight20", "TipBoard40", "Straight20", "End"],
    13: ["Straight40", "Bridge30", "Straight30", "PickupStraight30", "Straight20", "Bridge40", "Straight20",
         "LooseBar20", "Straight20", "Bridge50", "Straight20", "End"],
})

# Mixed levels whose first draw raced badly (won by a wheel held big, or never grown, as
# often as by playing well) are drawn again: level -> how many draws to skip. (40, 44 and
# 45 were won by a wheel that never grew in 4 races of 10; 19, 30, 37, 46 and 50 by a wheel
# held big in 9 or 10.)
REDRAW = {14: 1, 19: 6, 20: 2, 30: 3, 35: 3, 36: 1, 37: 7, 39: 2, 40: 2, 43: 1, 44: 7, 45: 1, 46: 5, 50: 4}

# Levels 1-3 are single-piece levels: whole-track templates in the scene's roadList.
SINGLE_PIECE = (1, 2, 3)


def target_length(level):
    """Metres of road drawn before the end piece: ~420 m at level 14 rising to ~680 m at 50
    (the landing strips after glides and flights come on top)."""
    return round(420 + (680 - 420) * (level - 14) / 36)


def generate(level, lengths):
    """A mixed level: features from every kind unlocked so far, in a shuffled cycle, with
    breathers between them that get rarer as levels rise."""
    rng = random.Random(1000 + level + 100 * REDRAW.get(level, 0))
    pools = {kind: [n for n, first in items if first <= level] for kind, items in FEATURES.items()}
    # sand twice: it is where staying small costs the most
    cycle = ["small", "pickup", "sand", "open", "jump", "air", "small", "boost", "pickup", "tilt", "glass", "open",
             "bridge", "open", "jump", "air", "sand"]
    rng.shuffle(cycle)
    # 40 m of open road first: the start boost, then the first idea
    pieces = ["Straight40"]
    total = lengths[pieces[0]]
    goal = target_length(level)
    # every idea gets some open road after it on the first mixed levels; later ones pack tighter
    breather_chance = 1.0 if level < 10 else max(0.3, 1.0 - (level - 10) * 0.0175)
    last = None
    counts = {k: 0 for k in pools}

    # from level 20 every level has a glass pane to smash;
    # the longer levels from 34 on ask for a third place where only a small wheel does well,
    # so that holding all the way falls behind as they grow; and every level has sand, where
    # a wheel that never grows falls far behind
    small = 2 + (level >= 34)
    needs = (("pickup", 2), ("small", small), ("air", 1), ("sand", 1)) + ((("glass", 1),) if level >= 20 else ())

    def lacking():
        return [k for k, n in needs if counts[k] < n]

    while total < goal - 30 or lacking():
        kind = cycle[(len(pieces) + level) % len(cycle)]
        # every mixed level asks for both sizes: at least two pickups and two small-only places
        needed = lacking()
        missing = sum(max(0, n - counts[k]) for k, n in needs)
        if needed and goal - total < 60 * missing + 30:
            kind = needed[0]
        choices = [n for n in pools[kind] if n != last] or pools[kind]
        name = rng.choice(choices)
        if name in LAID_AS and level >= LAID_AS[name][0]:
            name = LAID_AS[name][1]
        pieces.append(name)
        counts[kind] += 1
        total += lengths[name]
        last = name
        if rng.random() < breather_chance:
            b = rng.choice(BREATHER)
            pieces.append(b)
            total += lengths[b]
    for kind, need in (("pickup", 2), ("small", 2)):
        assert counts[kind] >= need, f"level {level} lacks {kind} pieces"
    pieces += [rng.choice(["Straight20", "Straight30"]), "End"]
    return with_landings(pieces)


def with_landings(pieces):
    """The pieces with open road after every glide (a breather there becomes the landing
    strip, any other piece moves back behind one) and between a spring or jump and sand."""
    out = []
    for name in pieces:
        if out and out[-1] in GLIDES:
            out.append(LANDING)
            if name in BREATHER or name in OPEN:
                continue
        elif out and out[-1] in LAUNCHES and name in SAND and name != "SpringSand40":
            out.append(SAND_RUN_IN)
        out.append(name)
    return out


def levels(lengths):
    out = {}
    for n in range(1, 51):
        out[n] = list(FIRST[n]) if n in FIRST else generate(n, lengths)
        assert out[n][-1] == "End" and out[n].count("End") == 1
    return out
