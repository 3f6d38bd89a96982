#!/usr/bin/env python3
"""A race's payment survives a killed game whole or not at all.

Usage: kill_check.py ROLLGAME [--kills N] [--seed S]

Runs `rollgame --headless --autoplay smart` again and again on one user data folder and
kills it with SIGKILL at moments around race ends: as soon as the race_end entry is read,
a few hundred microseconds later, right after the payment's first stored-settings entry,
or somewhere in the race. After each kill it reopens the database and checks every stored
payment key against the trace the game wrote before it died:

- the database passes SQLite's integrity check and nothing was moved aside;
- its values are those of the profile after some number k of races, all keys the same k
  (never the coins of a race without its level-up, or the other way round);
- k is the number of races whose payment the trace reports (the game writes a "prefs"
  entry once a write is committed), or one more when the last race_end was written but
  its payment entries were not: never fewer, so a reported payment is never lost.

The sign-in reward of the settings window (100 coins, paid once per installation) gets kills
of its own around the first sign-in: its coins and the mark that they were given are stored
together or not at all.

A payment is one row of PAYMENTS: the stored key, its value on a fresh profile, and how a
race's race_end entry changes it. Whatever a race stores when it ends gets a row here.
"""
import argparse
import os
import random
import select
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import json

# (stored key, value when absent, value after a race given the value before and the race_end entry)
PAYMENTS = [
    ("gold", 0, lambda before, race: before + race["coins"]),
    ("RACING_WHEEL_LEVEL_NUMBER", 1, lambda before, race: before + (1 if race["rank"] == 0 else 0)),
]
PAYMENT_KEYS = {key for key, _, _ in PAYMENTS}

MOMENTS = ["at_race_end", "just_after_race_end", "after_first_payment_entry", "in_the_race"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def stored_state(db_path):
    """The payment keys' values in the database (defaults for absent keys), after checks."""
    if not os.path.exists(db_path):
        return tuple(default for _, default, _ in PAYMENTS)
    con = sqlite3.connect(db_path)
    try:
        integrity = con.execute("PRAGMA integrity_check").fetchall()
        if integrity != [("ok",)]:
            fail(f"{db_path} fails the integrity check: {integrity}")
        values = []
        for key, default, _ in PAYMENTS:
            row = con.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
            values.append(default if row is None else row[0])
        return tuple(values)
    finally:
        con.close()


def after(state, race):
    return tuple(pay(value, race) for value, (_, _, pay) in zip(state, PAYMENTS))


class Run:
    """One rollgame process whose trace is read line by line as it comes."""

    def __init__(self, rollgame, data_dir, seed):
        self.proc = subprocess.Popen(
            [rollgame, "--headless", "--autoplay", "smart", "--races", "1000", "--seed", str(seed),
             "--data-dir", data_dir, "--trace", "-", "--trace-kinds", "race_end,prefs"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.buffer = b""
        self.entries = []

    def next_entry(self, timeout):
        """The next trace entry, or None when the process ended or the time ran out."""
        deadline = time.monotonic() + timeout
        fd = self.proc.stdout.fileno()
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                return None
            chunk = os.read(fd, 65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        entry = json.loads(line)
        self.entries.append(entry)
        return entry

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        # Whatever the game wrote before it died is still in the pipe.
        rest = self.proc.stdout.read()
        self.proc.stdout.close()
        for line in (self.buffer + rest).split(b"\n"):
            if line.strip():
                try:
                    self.entries.append(json.loads(line))
                except json.JSONDecodeError:
                    pass  # a line cut short by the kill
        self.buffer = b""


def spin(seconds):
    end = time.perf_counter() + seconds
    while time.perf_counter() < end:
        pass


def kill_once(rollgame, data_dir, seed, moment, rng):
    """Runs the game until the chosen moment, kills it; returns the run's trace entries."""
    run = Run(rollgame, data_dir, seed)
    races_to_see = rng.randint(1, 2)
    seen = 0
    started = time.monotonic()
    in_race_at = rng.uniform(0.05, 0.4)
    while True:
        if moment == "in_the_race" and time.monotonic() - started >= in_race_at:
            break
        entry = run.next_entry(timeout=0.01 if moment == "in_the_race" else 30)
        if entry is None:
            if moment == "in_the_race" and run.proc.poll() is None:
                continue
            fail(f"rollgame stopped or went quiet before the kill (moment {moment}, seed {seed})")
        if entry["kind"] == "race_end":
            seen += 1
            if seen < races_to_see:
                continue
            if moment == "at_race_end":
                break
            if moment == "just_after_race_end":
                spin(rng.uniform(0.0, 0.002))
                break
        if entry["kind"] == "prefs" and entry.get("key") in PAYMENT_KEYS and seen >= races_to_see \
                and moment == "after_first_payment_entry":
            break
    run.kill()
    return run.entries


def check(before, entries, stored, context):
    """The stored state is that after the reported races, or one more if it was not reported."""
    races = []  # [race_end entry, payment reported]
    for entry in entries:
        if entry["kind"] == "race_end":
            races.append([entry, False])
        elif entry["kind"] == "prefs" and entry.get("key") in PAYMENT_KEYS and races:
            races[-1][1] = True
    reported = sum(1 for _, paid in races if paid)
    if any(not paid for _, paid in races[:-1]):
        fail(f"{context}: a race before the last one has no payment in the trace: {races}")
    states = [before]
    for race, _ in races:
        states.append(after(states[-1], race))
    allowed = {reported: states[reported]}
    if len(races) > reported:
        allowed[len(races)] = states[len(races)]
    if stored not in allowed.values():
        keys = [key for key, _, _ in PAYMENTS]
        fail(f"{context}: stored {dict(zip(keys, stored))}, but after the {len(races)} race(s) in the trace "
             f"({reported} reported paid) only {[dict(zip(keys, s)) for s in allowed.values()]} may be stored; "
             f"states race by race: {states}")
    return len(races) > reported


LOGIN_SCRIPT = [
    {"wait_for": "window_open:RACING_WHEEL", "timeout": 10},
    {"do": "tap", "target": "GameMain/btnSet"},
    {"wait_for": "window_open:SETTING", "timeout": 2},
    {"do": "tap", "target": "SettingWindow/frmBtn/barLogin"},
    {"wait": 2},
]
LOGIN_REWARD = 100


def login_kill_once(rollgame, work, n, rng):
    """A first sign-in from the settings window pays its coins and marks them paid; a kill
    anywhere around it leaves both stored or neither. Returns whether the reward was stored."""
    data_dir = os.path.join(work, f"login{n}")
    script = os.path.join(work, "login.json")
    with open(script, "w") as f:
        json.dump(LOGIN_SCRIPT, f)
    proc = subprocess.Popen([rollgame, "--headless", "--script", script, "--data-dir", data_dir, "--trace", "-",
                             "--trace-kinds", "prefs"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    run = Run.__new__(Run)
    run.proc, run.buffer, run.entries = proc, b"", []
    # Half the kills come as soon as the payment is reported, the others at a random moment.
    if n % 2 == 0:
        while True:
            entry = run.next_entry(timeout=30)
            if entry is None:
                fail(f"login kill {n + 1}: rollgame stopped or went quiet before paying the sign-in")
            if entry.get("key") in ("gold", "lbLoginRwd"):
                break
    else:
        spin(rng.uniform(0.0, 0.12))
    run.kill()
    db = os.path.join(data_dir, "prefs.db")
    if not os.path.exists(db):
        return False
    con = sqlite3.connect(db)
    try:
        if con.execute("PRAGMA integrity_check").fetchall() != [("ok",)]:
            fail(f"login kill {n + 1}: {db} fails the integrity check")
        row = lambda key: con.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
        gold, flag = row("gold"), row("lbLoginRwd")
    finally:
        con.close()
    gold = 0 if gold is None else gold[0]
    flag = 0 if flag is None else flag[0]
    if (gold, flag) not in ((0, 0), (LOGIN_REWARD, 1)):
        fail(f"login kill {n + 1}: stored gold {gold} with the sign-in reward mark {flag}: "
             f"the coins and their mark must be stored together")
    reported = any(e.get("key") == "lbLoginRwd" for e in run.entries)
    if reported and flag != 1:
        fail(f"login kill {n + 1}: the trace reports the sign-in reward stored, the database has none")
    return flag == 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rollgame")
    parser.add_argument("--kills", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory(prefix="roll-kill-") as work:
        data_dir = os.path.join(work, "user")
        db_path = os.path.join(data_dir, "prefs.db")
        counts = {moment: 0 for moment in MOMENTS}
        unreported = 0
        for n in range(args.kills):
            moment = MOMENTS[n % len(MOMENTS)]
            counts[moment] += 1
            before = stored_state(db_path)
            entries = kill_once(args.rollgame, data_dir, args.seed * 1000 + n, moment, rng)
            stored = stored_state(db_path)
            if check(before, entries, stored, f"kill {n + 1} ({moment})"):
                unreported += 1
            moved = [name for name in os.listdir(data_dir) if ".corrupt" in name]
            if moved:
                fail(f"kill {n + 1} ({moment}): the database was moved aside: {moved}")
        login_kills = max(4, args.kills // 4)
        paid = sum(login_kill_once(args.rollgame, work, n, rng) for n in range(login_kills))
        print(f"{login_kills} kills around the sign-in reward: coins and their mark stored together ({paid} paid)")
        final = stored_state(db_path)
        print(f"{args.kills} kills {counts}: every payment whole; {unreported} killed between a race's end and "
              f"its report; profile now {dict(zip([k for k, _, _ in PAYMENTS], final))}")


if __name__ == "__main__":
    main()
