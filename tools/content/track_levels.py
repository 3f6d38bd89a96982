"""Levels 1-50: the piece list of every level.

Levels 1-5 each teach one idea and are short; from level 6 the ideas are mixed and the
track grows to about 750 m (some 40 s of racing). Every level from 4 on needs both sizes:
big on open road and at charge pickups, small under bars, through tunnels and gates and in
the air over pits.
"""

import random

# Piece names by kind (see track_pieces.catalogue for what each one asks).
OPEN = ["Straight20", "Straight30", "Straight40", "Straight60", "Hill30", "Dip30", "Bumps40", "Valley60"]
BREATHER = ["Straight10", "Straight20", "Straight20", "Straight30"]

# Feature pieces and the first level that uses them.
FEATURES = {
    "small": [("Bar20", 3), ("Bars30", 7), ("Tunnel30", 6), ("Gate20", 8), ("BarBoost30", 9),
              ("Tunnel50", 12), ("DipBar50", 14), ("BarGate40", 16)],
    "jump": [("Jump40", 4), ("JumpLong50", 8), ("DoubleJump70", 13), ("BoostJump50", 10)],
    "pickup": [("PickupStraight30", 5), ("PickupBoost30", 5), ("PickupBar36", 7), ("PickupJump50", 11)],
    "boost": [("Boost20", 2), ("BoostStrong20", 6), ("BoostPair40", 6)],
    "open": [(name, 1) for name in OPEN if name != "Valley60"] + [("Valley60", 8)],
}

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

# Levels 1-3 are single-piece levels: whole-track templates in the scene's roadList.
SINGLE_PIECE = (1, 2, 3)


def target_length(level):
    """Metres of road before the end piece: ~320 m at level 6 rising to ~740 m at 50."""
    return round(320 + (740 - 320) * (level - 6) / 44)


def generate(level, lengths):
    """A mixed level: features from every kind unlocked so far, in a shuffled cycle, with
    breathers between them that get rarer as levels rise."""
    rng = random.Random(1000 + level)
    pools = {kind: [n for n, first in items if first <= level] for kind, items in FEATURES.items()}
    cycle = ["small", "pickup", "open", "jump", "small", "boost", "pickup", "open", "small", "jump"]
    rng.shuffle(cycle)
    # 40 m of open road first: the start boost, then the first idea
    pieces = ["Straight40"]
    total = lengths[pieces[0]]
    goal = target_length(level)
    # every idea gets some open road after it on the first mixed levels; later ones pack tighter
    breather_chance = 1.0 if level < 10 else max(0.3, 1.0 - (level - 10) * 0.0175)
    last = None
    counts = {k: 0 for k in pools}

    def lacking():
        return [k for k, n in (("pickup", 2), ("small", 2)) if counts[k] < n]

    while total < goal - 30 or lacking():
        kind = cycle[(len(pieces) + level) % len(cycle)]
        # every mixed level asks for both sizes: at least two pickups and two small-only places
        needed = lacking()
        if needed and goal - total < 50 * len(needed) + 30:
            kind = needed[0]
        choices = [n for n in pools[kind] if n != last] or pools[kind]
        name = rng.choice(choices)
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
    return pieces


def levels(lengths):
    out = {}
    for n in range(1, 51):
        out[n] = list(FIRST[n]) if n in FIRST else generate(n, lengths)
        assert out[n][-1] == "End" and out[n].count("End") == 1
    return out
