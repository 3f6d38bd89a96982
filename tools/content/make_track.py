#!/usr/bin/env python3
"""Writes the track content: the piece templates (data/Prefabs/Road), the whole-track
templates of the single-piece levels, the obstacle materials (data/Materials/Road), the
level files 1-50 (data/LevelData/level) and the three track lists of the race scene's
AssetPrefabsManager (roadList, lstAllRoad, lstAllRoadLength in data/scenes/Demo0.json).

    python3 tools/content/make_track.py            # write everything
    python3 tools/content/make_track.py --table    # print the catalogue and level tables

The scene file belongs to the scene's author: only the values of the three keys are
replaced, in place, and the rest of the file is left byte for byte as it was.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import track_levels  # noqa: E402
import track_pieces  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data")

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


def replace_key_value(text, key, value):
    """Replaces the JSON value of the one "key": in `text`, keeping everything else."""
    needle = json.dumps(key)
    starts = []
    i = text.find(needle)
    while i >= 0:
        j = i + len(needle)
        while j < len(text) and text[j] in " \t\r\n":
            j += 1
        if j < len(text) and text[j] == ":":
            starts.append(j + 1)
        i = text.find(needle, i + 1)
    if len(starts) != 1:
        raise SystemExit(f"scenes/Demo0.json: expected one key {needle}, found {len(starts)}")
    start = starts[0]
    while text[start] in " \t\r\n":
        start += 1
    _, end = json.JSONDecoder().raw_decode(text, start)
    return text[:start] + json.dumps(value) + text[end:]


def update_scene(road_list, all_road, lengths):
    path = os.path.join(DATA, "scenes", "Demo0.json")
    if not os.path.exists(path):
        print("data/scenes/Demo0.json does not exist yet: scene lists not written", file=sys.stderr)
        return False
    with open(path, encoding="utf-8") as f:
        text = f.read()
    new = text
    for key, value in (("roadList", road_list), ("lstAllRoad", all_road), ("lstAllRoadLength", lengths)):
        new = replace_key_value(new, key, value)
    json.loads(new)  # still one valid document
    if new != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(new)
    return True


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
        write_json(f"Materials/Road/{name}.json", mat)
    for p in pieces:
        write_json(p.path + ".json", track_pieces.piece_template(p))

    road_list = []
    for index, n in enumerate(single):
        name = f"Track{index}"
        total = sum(by_name[x].length for x in levels[n])
        note = f"whole track of level {n} ({total} m): " + " ".join(levels[n])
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

    update_scene(road_list, [p.path for p in pieces], [p.length for p in pieces])


if __name__ == "__main__":
    main()
