#!/usr/bin/env python3
"""The coin reward window's payment survives a killed game: paid once, never twice.

Usage: coin_window_kill_check.py ROLLGAME [--kills N]

A player who raced once and bought the first acceleration level taps the button again
without the coins, watches the offered video and takes the coins of the reward window.
The game is killed with SIGKILL as soon as the trace reports the coins' store (or a few
hundred microseconds later); then it starts again on the same user data folder. The stored
coins must be the balance before plus the reward, both right after the kill and after the
restart (no reward window comes back to pay again).

Exits 77 (skipped) when the run has no rewarded video to watch: the offer then shows the
no-video notice and no reward window ever opens.
"""
import argparse
import json
import os
import random
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

SETUP = [{"wait_for": "window_open:RACING_WHEEL", "timeout": 10}, {"wait": 0.8},
         {"do": "tap", "target": "GameMain/clickRandom"}, {"wait": 0.3}, {"do": "press"},
         {"wait_for": "race_end", "timeout": 300}, {"do": "release"}, {"wait": 1.5},
         {"do": "tap", "target": "FinishFrane/noAdBtn"}, {"wait": 3},
         {"do": "tap", "target": "FinishFrane/noAdBtn"}, {"wait_for": "window_close:FINISH", "timeout": 5},
         {"wait": 0.5},
         {"do": "tap", "target": "GameMain/btnAddSpeed"}, {"wait": 0.3}]
# The second session offers the day's reward first; it is claimed before the offer.
TAKE = [{"wait_for": "window_open:RACING_WHEEL", "timeout": 10}, {"wait": 0.8},
        {"do": "tap", "target": "SevenDayReward/control/btnClose"},
        {"wait_for": "window_close:LB_SEVENT_REWARD", "timeout": 2}, {"wait": 1.7},
        {"do": "tap", "target": "GameMain/btnAddSpeed"}, {"wait": 0.5},
        {"do": "tap", "target": "AdEarnCoinFrame/btnPlay"}, {"wait": 0.5},
        # The video plays to its end (5 s) and is closed on its card.
        {"wait": 5.2}, {"do": "tap", "target": "AdCardFrame/btnClose"},
        {"wait_for": "window_open:COIN_ACHIEVE", "timeout": 15}, {"wait": 0.5},
        {"do": "tap", "target": "CoinAchieveFrame/btnReceive"}, {"wait": 3}]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def stored_gold(data_dir):
    con = sqlite3.connect(os.path.join(data_dir, "prefs.db"))
    try:
        if con.execute("PRAGMA integrity_check").fetchall() != [("ok",)]:
            fail(f"{data_dir}/prefs.db fails the integrity check")
        row = con.execute("SELECT value FROM prefs WHERE key = 'gold'").fetchone()
        return 0 if row is None else int(row[0])
    finally:
        con.close()


def run(rollgame, data_dir, script, kinds, extra=()):
    path = os.path.join(data_dir, "..", "script.json")
    with open(path, "w") as f:
        json.dump(script, f)
    return subprocess.Popen([rollgame, "--headless", "--seed", "4", "--script", path, "--data-dir", data_dir,
                             "--trace", "-", "--trace-kinds", kinds, *extra],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)


def entries_until(proc, stop, timeout=60):
    """Reads trace entries until stop(entry) is true; returns (entries, stopped)."""
    buffer, seen = b"", []
    deadline = time.monotonic() + timeout
    fd = proc.stdout.fileno()
    while True:
        while b"\n" not in buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                return seen, False
            chunk = os.read(fd, 65536)
            if not chunk:
                return seen, False
            buffer += chunk
        line, buffer = buffer.split(b"\n", 1)
        entry = json.loads(line)
        seen.append(entry)
        if stop(entry):
            return seen, True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rollgame")
    parser.add_argument("--kills", type=int, default=4)
    args = parser.parse_args()
    rng = random.Random(7)
    work = tempfile.mkdtemp()
    try:
        # The player's state before the offer, made once and copied for every kill.
        base = os.path.join(work, "base", "user")
        os.makedirs(base)
        setup = run(args.rollgame, base, SETUP, "prefs")
        setup.communicate(timeout=120)
        if setup.returncode != 0:
            fail(f"the set-up run exited {setup.returncode}")
        before = stored_gold(base)
        for kill in range(args.kills):
            data = os.path.join(work, f"k{kill}", "user")
            shutil.copytree(base, data)
            reward = None
            # The day's reward, claimed before the offer, is part of the balance the coins add to.
            balance = before

            def stop(entry):
                nonlocal reward, balance
                if entry["kind"] == "prefs" and entry["key"] == "gold" and reward is None:
                    balance = entry["value"]
                if entry["kind"] == "window" and entry["op"] == "open" and entry["id"] == "CONFIRM":
                    return True
                if entry["kind"] == "window" and entry["op"] == "open" and entry["id"] == "COIN_ACHIEVE":
                    reward = entry["args"][0]
                return entry["kind"] == "prefs" and entry["key"] == "gold" and reward is not None

            proc = run(args.rollgame, data, TAKE, "prefs,window")
            seen, stopped = entries_until(proc, stop)
            if stopped and seen[-1]["kind"] == "window":
                proc.kill()
                proc.wait()
                print("SKIP: no rewarded video in this build's runs (the offer shows the no-video notice)")
                sys.exit(77)
            if not stopped:
                proc.kill()
                fail(f"kill {kill}: the coins of the reward window were never stored; trace: {seen[-5:]}")
            if kill % 2:
                end = time.perf_counter() + rng.uniform(0.0, 0.001)
                while time.perf_counter() < end:
                    pass
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            proc.stdout.close()
            if seen[-1]["value"] != balance + reward:
                fail(f"kill {kill}: the reward stored {seen[-1]['value']}, expected {balance} + {reward}")
            if stored_gold(data) != balance + reward:
                fail(f"kill {kill}: after the kill the store holds {stored_gold(data)}, expected {balance + reward}")
            # The restart: nothing pays again.
            again = run(args.rollgame, data, [{"wait_for": "window_open:RACING_WHEEL", "timeout": 10}, {"wait": 3}],
                        "prefs,window")
            out, _ = again.communicate(timeout=120)
            trace = [json.loads(l) for l in out.splitlines() if l.strip()]
            reopened = [e for e in trace if e["kind"] == "window" and e["id"] == "COIN_ACHIEVE"]
            if reopened or stored_gold(data) != balance + reward:
                fail(f"kill {kill}: after the restart the store holds {stored_gold(data)}, reward windows {reopened}")
        print(f"ok: {args.kills} kills right after the reward's store, each paid once")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
