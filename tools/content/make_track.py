#!/usr/bin/env python3
"""Writes the track content: the piece templates (data/Prefabs/Road), the whole-track
templates of the single-piece levels, the obstacle materials (data/Materials/Road), the
level files 1-50 (data/LevelData/level). The race scene's three track lists (roadList,
lstAllRoad, lstAllRoadLength) come from scene_lists() here and are written with the rest
of the scene by scene_prefabs.py.

    python3 tools/content/make_track.py            # write everything
    python3 tools/content/make_track.py --table    # print the catalogue and level tables

python3 tools/content/build.py runs this with every other generator, in order.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import track_levels  # noqa: E402
import track_pieces  # noqa: E402
from content_out import DATA, mark  # noqa: E402

NOTE = mark(__file__)

MATERIALS = {
    "Bar": {"shader": "Lit", "color": [0.95, 0.25, 0.2, 1]},
    "Post": {"shader": "Lit", "color": [0.97, 0.97, 0.95, 1]},
    "Tunnel": {"shader": "Lit", "color": [0.3, 0.35, 0.55, 1]},
    "Boost": {"shader": "Unlit", "color": [1.0, 0.75, 0.1, 1]},
    "FinishLine": {"shader": "Unlit", "color": [1, 1, 1, 1]},
}


def write_json(rel, obj, compact=False):
    path = os.path.join(DATA, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(obj, separators=(", ", ": ")) if compact else json.dumps(obj, indent=1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def scene_lists():
    """The race scene's three track lists: roadList (the whole tracks of the single-piece
    levels), lstAllRoad and lstAllRoadLength (the catalogue), as scene_prefabs.py writes them
    into scenes/Demo0."""
    pieces = track_pieces.catalogue()
    road_list = [f"Prefabs/Road/Track{i}" for i in range(len(track_levels.SINGLE_PIECE))]
    return road_list, [p.path for p in pieces], [p.length for p in pieces]


def build():
    pieces = track_pieces.catalogue()
    by_name = {p.name: p for p in pieces}
    lengths = {p.name: p.length for p in pieces}
    levels = track_levels.levels(lengths)
    single = list(track_levels.SINGLE_PIECE)
    return pieces, by_name, levels, single


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--table", action="store_true", help="print the catalogue and level tables and stop")
    args = ap.parse_args()
    pieces, by_name, levels, single = build()

    if args.table:
        print("| id | piece | length (m) | asks the player |\n|---|---|---|---|")
        for p in pieces:
            tag = " (N2)" if p.tag else ""
            print(f"| {p.id} | {p.name}{tag} | {p.length} | {p.asks} |")
        print()
        for n, names in levels.items():
            total = sum(by_name[x].length for x in names)
            kind = "whole track" if n in single else "pieces"
            print(f"level {n:2d} ({kind}, {total} m): {' '.join(names)}")
        return

    for name, mat in MATERIALS.items():
        write_json(f"Materials/Road/{name}.json", {"_note": f"{NOTE}: the track obstacles' {name.lower()} colour", **mat})
    for p in pieces:
        write_json(p.path + ".json", track_pieces.piece_template(p, NOTE))

    road_list = []
    for index, n in enumerate(single):
        name = f"Track{index}"
        total = sum(by_name[x].length for x in levels[n])
        note = f"{NOTE}: whole track of level {n} ({total} m): " + " ".join(levels[n])
        write_json(f"Prefabs/Road/{name}.json",
                   track_pieces.whole_track(name, [by_name[x] for x in levels[n]], note))
        road_list.append(f"Prefabs/Road/{name}")

    for n, names in levels.items():
        ids = [single.index(n)] if n in single else [by_name[x].id for x in names]
        write_json(f"LevelData/level/{n}.json", {"allAi": ids}, compact=True)

    # Pieces dropped from the catalogue leave no stale template behind.
    written = {os.path.basename(p.path) for p in pieces} | {os.path.basename(x) for x in road_list}
    road_dir = os.path.join(DATA, "Prefabs", "Road")
    for name in sorted(os.listdir(road_dir)):
        if name.endswith(".json") and name[:-5] not in written:
            os.remove(os.path.join(road_dir, name))

    assert road_list == scene_lists()[0], "the whole tracks and the scene's roadList disagree"


if __name__ == "__main__":
    main()
