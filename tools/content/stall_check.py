#!/usr/bin/env python3
"""Finds the places on the track that hold a small wheel still: races every piece of the
race scene's catalogue (or chosen levels) headless with the `none` bot, which never
grows, and reports each stretch where the player's forward speed stays under a threshold
for longer than allowed, and each race that does not finish.

    python3 tools/content/stall_check.py build/app/rollgame                 # every piece
    python3 tools/content/stall_check.py build/app/rollgame --pieces Glass20,Sand30
    python3 tools/content/stall_check.py build/app/rollgame --levels 1-50 --seeds 1-3
    python3 tools/content/stall_check.py build/app/rollgame --keep /tmp/stalls  # keep traces

A piece is raced as Straight20,<piece>,Straight20,End, the way the element cases race
them. The clock of a stall starts at the start signal and stops at the race's end, so the
wait at the start and the rest in the finish area do not count. Exit status 1 when any
race stalls or does not finish.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Not raced on their own: the end piece ends every track anyway.
SKIP = {"End"}


def catalogue(data_root):
    """Piece names of the race scene's lstAllRoad, in catalogue order."""
    with open(os.path.join(data_root, "scenes", "Demo0.json"), encoding="utf-8") as f:
        scene = json.load(f)
    for obj in scene["objects"]:
        for comp in obj.get("components", []):
            if comp.get("type") == "AssetPrefabsManager":
                return [os.path.basename(p) for p in comp["lstAllRoad"]]
    raise SystemExit("data/scenes/Demo0.json: no AssetPrefabsManager with lstAllRoad")


def number_list(text):
    out = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        out += list(range(int(lo), int(hi or lo) + 1))
    return out


def stalls(lines, threshold, limit):
    """(stretches, finished): the stretches [start, end] in seconds from the start signal
    during which the player's forward speed stayed under `threshold` for more than `limit`
    seconds, and whether the race ended."""
    start = None
    slow_since = None
    out = []
    finished = False
    last_t = 0.0
    for line in lines:
        e = json.loads(line)
        kind = e.get("kind")
        if kind == "msg" and e.get("type") == "RACING_WHEEL_GAME_START" and start is None:
            start = e["t"]
        elif kind == "race_end":
            finished = True
            break
        elif kind == "wheel" and start is not None:
            last_t = e["t"]
            if e["vel"][2] < threshold:
                if slow_since is None:
                    slow_since = e["t"]
            else:
                if slow_since is not None and e["t"] - slow_since > limit:
                    out.append((slow_since - start, e["t"] - start))
                slow_since = None
    if slow_since is not None and start is not None and last_t - slow_since > limit:
        out.append((slow_since - start, last_t - start))
    return out, finished


def race(rollgame, policy, label, args, threshold, limit, max_seconds, keep):
    trace_dir = keep or tempfile.mkdtemp(prefix="stall-")
    trace = os.path.join(trace_dir, label.replace(",", "_").replace(" ", "_") + ".jsonl")
    cmd = [rollgame, "--headless", "--autoplay", policy, "--max-seconds", str(max_seconds),
           "--trace", trace, "--trace-kinds", "wheel,msg,race_end"] + args
    run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    problems = []
    if not os.path.exists(trace):
        return label, [f"no trace written (exit {run.returncode}): {run.stderr.strip()[-300:]}"]
    with open(trace, encoding="utf-8") as f:
        found, finished = stalls(f, threshold, limit)
    for a, b in found:
        problems.append(f"held under {threshold:g} m/s from {a:.1f} s to {b:.1f} s after the start ({b - a:.1f} s)")
    if not finished:
        problems.append(f"the race did not finish in {max_seconds:g} s")
    if not keep:
        os.remove(trace)
        os.rmdir(trace_dir)
    return label, problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("rollgame", help="the rollgame executable")
    ap.add_argument("--data-root", default=os.path.join(ROOT, "data"), help="packaged data folder (default data/)")
    ap.add_argument("--pieces", help="comma list of piece names (default: the whole catalogue)")
    ap.add_argument("--levels", help="race these levels (e.g. 1-50) instead of pieces")
    ap.add_argument("--seeds", default="1", help="run seeds for --levels (default 1)")
    ap.add_argument("--policy", default="none", help="the bot that plays (default none: never grows)")
    ap.add_argument("--threshold", type=float, default=1.0, help="forward speed, m/s, under which the wheel counts as held (default 1)")
    ap.add_argument("--limit", type=float, default=3.0, help="seconds a wheel may be held (default 3)")
    ap.add_argument("--max-seconds", type=float, default=120.0, help="simulated seconds a race may take (default 120)")
    ap.add_argument("--jobs", type=int, default=4, help="races side by side (default 4)")
    ap.add_argument("--keep", help="keep the traces in this folder")
    args = ap.parse_args()
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)

    runs = []
    data = ["--data-root", args.data_root]
    if args.levels:
        for level in number_list(args.levels):
            for seed in number_list(args.seeds):
                runs.append((f"level {level} seed {seed}", ["--level", str(level), "--seed", str(seed)] + data))
    else:
        names = args.pieces.split(",") if args.pieces else [n for n in catalogue(args.data_root) if n not in SKIP]
        for name in names:
            runs.append((name, ["--track", f"Straight20,{name},Straight20,End"] + data))

    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda r: race(args.rollgame, args.policy, r[0], r[1], args.threshold, args.limit,
                                               args.max_seconds, args.keep), runs))
    bad = 0
    for label, problems in results:
        for p in problems:
            print(f"{label}: {p}")
        bad += bool(problems)
    print(f"stall check: {len(results) - bad} passed, {bad} failed")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
