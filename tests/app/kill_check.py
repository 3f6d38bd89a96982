#!/usr/bin/env python3
"""A race's result, its payment, an upgrade purchase and the start-up rewards survive a killed game whole or not at all.

Usage: kill_check.py ROLLGAME [--kills N] [--seed S] [--data DIR]

Runs `rollgame --headless --autoplay smart` again and again on one user data folder and
kills it with SIGKILL at moments around race ends, finish window payments and upgrade
purchases (the smart bot takes the finish window's plain option, then buys the cheaper of
acceleration and top speed between races, with the race window's buttons): as soon as the
race_end entry is read, a few hundred microseconds later, right after the race's first
stored-settings entry, right after the finish window's coin store, right after a purchase's
first stored-settings entry, somewhere in the pause between races where the finish window is
answered and the purchases are made, or somewhere in the race. After each kill it reopens the database and checks every stored key of the
profile's coins, level and upgrades against the trace the game wrote before it died:

- the database passes SQLite's integrity check and nothing was moved aside;
- its values are those of the profile after the events the trace reports (race payments
  and purchases, each applied whole: never the coins of a race without its level-up, nor a
  purchase's price without its level or the other way round; the game writes a "prefs"
  entry once a write is committed), or after one event more that was committed but not yet
  reported: the last race's level-up (stored when the finish window opens on a win) or its
  coins (stored when its plain button is pressed), or one purchase (its price from the
  tuning file) -- never fewer, so a reported payment or purchase is never lost, and never
  one more of anything the game did not do: a race is paid once and its level stored once.

From the second start on, the daily reward's window opens at start-up and the bot claims
it: the claim (its cycle day, the day and the coins) is one more event, stored whole; its
window's opening in the trace announces it, so a claim committed but not yet reported is
allowed as the one event more.

The offline coins and the daily reward get kills of their own: a player away three hours
collects the offline window's coins and closes the daily window; a kill right after the
first of their stored-settings entries, or anywhere, then a restart: each is paid once.

The sign-in reward of the settings window (100 coins, paid once per installation) gets kills
of its own around the first sign-in: its coins and the mark that they were given are stored
together or not at all. So does an ad's show count (stored at each show of a counted group):
killed right after it is stored, the count is there, and the next run counts on from it. So do
a key-chest session (three keys, three chests: each key spent with its prize) and a skin
purchase (the price with the skin owned and in use), each from a profile seeded for it; after
each kill a restart of the game must not change them.

A payment is one row of PAYMENTS: the stored key, its value on a fresh profile, and how a
race's race_end entry changes it. Whatever a race's result stores gets a row here; an
upgrade is one row of UPGRADES: its stored level key and its price list in the tuning file.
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

# (stored level key, price list in cfg/RacingWheelModelData.json, cap key there)
UPGRADES = [
    ("RACING_WHEEL_ADD_SPEED_LEVEL", "GoldAddSpeed", "addSpeedLevel"),
    ("RACING_WHEEL_MAX_SPEED_LEVEL", "GoldAddMaxSpeed", "maxSpeedLevet"),
]
UPGRADE_KEYS = {key for key, _, _ in UPGRADES}
# Every stored key checked, in the order of a state tuple.
KEYS = [key for key, _, _ in PAYMENTS] + [key for key, _, _ in UPGRADES]
DEFAULTS = tuple(default for _, default, _ in PAYMENTS) + tuple(0 for _ in UPGRADES)
GOLD = KEYS.index("gold")
# The daily reward's coins by cycle day, and its stored next-day key.
DAY_REWARD = [50, 50, 50, 50, 80, 80, 100]
DAY_KEY = "rewardDayCount"

MOMENTS = ["at_race_end", "just_after_race_end", "after_first_payment_entry", "after_coin_store",
           "after_first_purchase_entry", "between_races", "in_the_race"]
LEVEL = KEYS.index("RACING_WHEEL_LEVEL_NUMBER")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def read_prices(data_dir):
    """{upgrade level key: its prices, one per level below the cap} from the tuning file."""
    path = os.path.join(data_dir, "cfg", "RacingWheelModelData.json")
    with open(path) as f:
        tuning = json.load(f)
    return {key: tuning[prices][:tuning[cap]] for key, prices, cap in UPGRADES}


def has_prefs_table(con):
    """A kill between the database's creation and its first table leaves a file without one:
    nothing was stored yet."""
    return con.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'").fetchone() is not None


def stored_state(db_path):
    """The checked keys' values in the database (defaults for absent keys), after checks."""
    if not os.path.exists(db_path):
        return DEFAULTS
    con = sqlite3.connect(db_path)
    try:
        integrity = con.execute("PRAGMA integrity_check").fetchall()
        if integrity != [("ok",)]:
            fail(f"{db_path} fails the integrity check: {integrity}")
        if not has_prefs_table(con):
            return DEFAULTS  # killed after the file was made, before its table was
        values = []
        for key, default in zip(KEYS, DEFAULTS):
            row = con.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
            values.append(default if row is None else row[0])
        return tuple(values)
    finally:
        con.close()


def after(state, race, part):
    """The state after one part of a race's payment: "level" (the level-up of a win, stored as
    the finish window opens) or "coins" (its plain button)."""
    index = LEVEL if part == "level" else GOLD
    out = list(state)
    out[index] = PAYMENTS[index][2](state[index], race)
    return tuple(out)


def bought(state, key, prices):
    """The state after buying the next level of upgrade `key`, or None when it is at its cap."""
    index = KEYS.index(key)
    level = state[index]
    if level >= len(prices[key]):
        return None
    out = list(state)
    out[index] = level + 1
    out[GOLD] -= prices[key][level]
    return tuple(out)


class Run:
    """One rollgame process whose trace is read line by line as it comes."""

    def __init__(self, rollgame, data_dir, seed):
        self.proc = subprocess.Popen(
            [rollgame, "--headless", "--autoplay", "smart", "--races", "1000", "--seed", str(seed),
             "--data-dir", data_dir, "--trace", "-", "--trace-kinds", "race_end,prefs,window"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.buffer = b""
        self.entries = []
        self.gold = None  # the last stored coins seen

    def entries_gold_rose(self):
        """The last entry stores more coins than the one before it (a payment, not a purchase)."""
        value = self.entries[-1]["value"]
        before = self.gold
        self.gold = value
        return before is None or value > before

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
        if entry["kind"] == "prefs" and entry.get("key") == "gold" and seen >= races_to_see \
                and moment == "after_coin_store" and run.entries_gold_rose():
            break
        if entry["kind"] == "prefs" and entry.get("key") in UPGRADE_KEYS and seen >= races_to_see - 1 \
                and moment == "after_first_purchase_entry":
            break
        if entry["kind"] == "race_end" and moment == "between_races":
            # The pause after a race (a simulated second, a few milliseconds here) holds the
            # rebuild and the purchases.
            spin(rng.uniform(0.0, 0.03))
            break
    run.kill()
    return run.entries


def stored_day(db_path):
    """The stored next day of the daily reward's cycle (0 when absent)."""
    if not os.path.exists(db_path):
        return 0
    con = sqlite3.connect(db_path)
    try:
        if not has_prefs_table(con):
            return 0
        row = con.execute("SELECT value FROM prefs WHERE key = ?", (DAY_KEY,)).fetchone()
        return 0 if row is None else row[0]
    finally:
        con.close()


def events_of(entries, start_gold):
    """The trace's race ends, key chests and purchases in order: ["race", race_end entry,
    {"level": level-up reported, "coins": coins reported}], ["chests", coins of the prizes
    reported, None] and ["buy", upgrade key or None while only its price is seen, price]. A purchase shows as an
    upgrade level entry and a fall of the coins, stored together; either may be the one the
    kill left in the trace."""
    events = []
    gold = start_gold
    for entry in entries:
        if entry["kind"] == "race_end":
            events.append(["race", entry, {"level": entry["rank"] != 0, "coins": False}])
            continue
        if entry["kind"] == "window":
            if entry.get("op") == "open" and entry.get("id") == "LB_SEVENT_REWARD":
                events.append(["daily", None, False])
            if entry.get("op") == "open" and entry.get("id") == "RACING_WHEEL_BOX":
                events.append(["chests", 0, None])  # the finish window's key chests: prizes so far
            continue
        if entry["kind"] != "prefs":
            continue
        key = entry.get("key")
        last = events[-1] if events else None
        if key == "gold":
            value = entry["value"]
            if value < gold:
                if last and last[0] == "buy" and last[2] is None:
                    last[2] = gold - value
                else:
                    events.append(["buy", None, gold - value])
            elif last and last[0] == "race":
                last[2]["coins"] = True
            elif last and last[0] == "chests":
                last[1] += value - gold
            elif last and last[0] == "daily":
                last[2] = True
            gold = value
        elif key == DAY_KEY and last and last[0] == "daily":
            last[1] = DAY_REWARD[(entry["value"] - 1) % len(DAY_REWARD)]
        elif key == "RACING_WHEEL_LEVEL_NUMBER" and last and last[0] == "race":
            last[2]["level"] = True
        elif key in UPGRADE_KEYS:
            if last and last[0] == "buy" and last[1] is None:
                last[1] = key
            else:
                events.append(["buy", key, None])
    return events


def check(before, entries, stored, context, prices, day_before):
    """The stored state is that after the reported races, purchases and daily claims, or after
    one more that was committed but not reported (the last race's payment, a purchase, or the
    claim of a daily window that opened)."""
    events = events_of(entries, before[GOLD])
    races = [e for e in events if e[0] == "race"]
    if any(not (paid["level"] and paid["coins"]) for _, _, paid in races[:-1]):
        fail(f"{context}: a race before the last one has no whole payment in the trace: {races}")
    state = before
    unreported = None  # (race, part) of the last race not reported yet, the first one only
    unreported_daily = None
    for kind, what, detail in events:
        if kind == "daily":
            if detail:
                state = state[:GOLD] + (state[GOLD] + what,) + state[GOLD + 1:]
            else:
                unreported_daily = DAY_REWARD[day_before % len(DAY_REWARD)]
            continue
        if kind == "chests":
            state = state[:GOLD] + (state[GOLD] + what,) + state[GOLD + 1:]
            continue
        if kind == "race":
            for part in ("level", "coins"):
                if detail[part]:
                    state = after(state, what, part)
                elif unreported is None:
                    unreported = (what, part)
            continue
        keys = [what] if what else [k for k in UPGRADE_KEYS if bought(state, k, prices) is not None
                                   and state[GOLD] - bought(state, k, prices)[GOLD] == detail]
        if not keys:
            fail(f"{context}: the trace shows a purchase that no upgrade's price explains: {kind, what, detail}")
        nxt = bought(state, keys[0], prices)
        if nxt is None:
            fail(f"{context}: the trace shows {keys[0]} bought past its last level")
        if detail is not None and state[GOLD] - nxt[GOLD] != detail:
            fail(f"{context}: {keys[0]} bought for {detail} coins where its price is {state[GOLD] - nxt[GOLD]}")
        state = nxt
    allowed = [state]
    if unreported is not None:
        allowed.append(after(state, *unreported))
    if unreported_daily is not None:
        allowed.append(state[:GOLD] + (state[GOLD] + unreported_daily,) + state[GOLD + 1:])
    if events and events[-1][0] == "chests":
        # A chest's key and prize stored together, not reported yet: 10 to 15 coins, or the
        # best prize's 200 when no skin is left to give (a skin pays no coins).
        for prize in list(range(10, 16)) + [200]:
            allowed.append(state[:GOLD] + (state[GOLD] + prize,) + state[GOLD + 1:])
    for key in sorted(UPGRADE_KEYS):
        more = bought(state, key, prices)
        if more is not None and more[GOLD] >= 0:
            allowed.append(more)
    if stored not in allowed:
        fail(f"{context}: stored {dict(zip(KEYS, stored))}, but after the {len(races)} race(s) and "
             f"{len(events) - len(races)} purchase(s) in the trace only {[dict(zip(KEYS, s)) for s in allowed]} "
             f"may be stored; events: {events}")
    return stored != state


LOGIN_SCRIPT = [
    {"wait_for": "window_open:RACING_WHEEL", "timeout": 10},
    {"do": "tap", "target": "GameMain/btnSet"},
    {"wait_for": "window_open:SETTING", "timeout": 2},
    {"do": "tap", "target": "SettingWindow/frmBtn/barLogin"},
    {"wait_for": "window_open:SIGN_IN", "timeout": 2},
    {"wait": 0.3},
    {"do": "tap", "target": "SignInFrame/btnSignIn"},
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
        if not has_prefs_table(con):
            return False  # killed after the file was made, before its table was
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


# A chest opening and a skin purchase, each from a profile made for it: three keys before the
# key chests (opened by the script, as the finish window does at three keys), or the price of
# a skin with a second skin owned (so the race window shows its skin button).
CHEST_SCRIPT = [
    {"wait_for": "window_open:RACING_WHEEL", "timeout": 30},
    {"do": "open_window", "id": "RACING_WHEEL_BOX"},
    {"wait": 1.5},
    {"do": "tap", "target": "BoxsRwdFrame/comBoxs/slot0"},
    {"wait": 0.3},
    {"do": "tap", "target": "BoxsRwdFrame/comBoxs/slot4"},
    {"wait": 0.3},
    {"do": "tap", "target": "BoxsRwdFrame/comBoxs/slot8"},
    {"wait": 1},
]
SKIN_SCRIPT = [
    {"wait_for": "window_open:RACING_WHEEL", "timeout": 30},
    {"do": "tap", "target": "GameMain/btnSkin"},
    {"wait_for": "window_open:RACING_WHEEL_SKIN", "timeout": 5},
    {"wait": 0.7},
    {"do": "tap", "target": "SkinPage/btnVideo"},
    {"wait": 4},
]
SKIN_PRICE_KEY = "GoldSkinGet"


def seeded_profile(data_dir, values):
    """A user data folder whose stored settings hold `values` before the game first starts."""
    os.makedirs(data_dir)
    con = sqlite3.connect(os.path.join(data_dir, "prefs.db"))
    con.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
    con.executemany("INSERT INTO prefs VALUES (?, ?)", list(values.items()))
    con.commit()
    con.close()


def stored_values(data_dir, keys, context):
    """{key: stored value or None} after a kill; None when the database has no table yet."""
    con = sqlite3.connect(os.path.join(data_dir, "prefs.db"))
    try:
        if con.execute("PRAGMA integrity_check").fetchall() != [("ok",)]:
            fail(f"{context}: the settings database fails the integrity check")
        row = lambda key: con.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
        return {key: (None if row(key) is None else row(key)[0]) for key in keys}
    finally:
        con.close()


def scripted_kill(rollgame, data_dir, script_path, first_keys, window, n, rng, context):
    """Runs the script and kills the game: on even n right after the first stored-settings
    entry of one of `first_keys`, on odd n at a random moment soon after `window` opened
    (before, during or after the payments). Returns the trace entries."""
    proc = subprocess.Popen([rollgame, "--headless", "--seed", str(n + 1), "--script", script_path, "--data-dir",
                             data_dir, "--trace", "-", "--trace-kinds", "prefs,window"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    run = Run.__new__(Run)
    run.proc, run.buffer, run.entries = proc, b"", []
    while True:
        entry = run.next_entry(timeout=30)
        if entry is None:
            fail(f"{context}: rollgame stopped or went quiet before the first payment")
        if n % 2 == 0 and entry.get("key") in first_keys:
            break
        if n % 2 == 1 and entry.get("kind") == "window" and entry.get("op") == "open" and entry.get("id") == window:
            spin(rng.uniform(0.0, 0.004))  # the whole session takes a few milliseconds
            break
    run.kill()
    return run.entries


def restart_changes(rollgame, data_dir, keys):
    """A later start of the game on the same folder: the stored `keys` it writes (none, when
    nothing was paid twice or lost)."""
    out = subprocess.run([rollgame, "--headless", "--max-seconds", "1", "--data-dir", data_dir, "--trace", "-",
                          "--trace-kinds", "prefs"], capture_output=True, timeout=60)
    return [json.loads(line) for line in out.stdout.splitlines()
            if line.strip() and json.loads(line).get("key") in keys]


def chest_kill_once(rollgame, work, n, rng):
    """Three keys, three chests: a kill anywhere leaves every key spent with its prize paid
    (10 to 15 coins each) and none paid without its key. Returns the chests paid."""
    context = f"chest kill {n + 1}"
    data_dir = os.path.join(work, f"chest{n}")
    seeded_profile(data_dir, {"cnt_key": 3, "box_keys_cnt": 3, "gold": 0})
    script = os.path.join(work, "chest.json")
    with open(script, "w") as f:
        json.dump(CHEST_SCRIPT, f)
    entries = scripted_kill(rollgame, data_dir, script, ("cnt_key", "gold"), "RACING_WHEEL_BOX", n, rng, context)
    keys = ("cnt_key", "box_keys_cnt", "gold")
    v = stored_values(data_dir, keys, context)
    opened = 3 - v["cnt_key"]
    if v["box_keys_cnt"] != v["cnt_key"] or not 0 <= opened <= 3:
        fail(f"{context}: stored keys {v['cnt_key']} / box_keys_cnt {v['box_keys_cnt']}")
    if not 10 * opened <= v["gold"] <= 15 * opened:
        fail(f"{context}: {opened} chests opened (keys {v['cnt_key']}) but {v['gold']} coins stored: "
             "each key spent pays 10 to 15 coins, in the same write")
    reported = [e["value"] for e in entries if e.get("key") == "cnt_key"]
    if reported and v["cnt_key"] > reported[-1]:
        fail(f"{context}: the trace reports {reported[-1]} keys stored, the database has {v['cnt_key']}")
    again = restart_changes(rollgame, data_dir, keys)
    if again:
        fail(f"{context}: a restart changed the chest's payment: {again}")
    return opened


def skin_kill_once(rollgame, work, n, rng, price):
    """A skin bought for its price: a kill anywhere leaves the coins and the skin (owned and in
    use) stored together or neither. Returns whether it was bought."""
    context = f"skin kill {n + 1}"
    data_dir = os.path.join(work, f"skin{n}")
    seeded_profile(data_dir, {"gold": price, "TOOLS_ALL_GET": '{"lstAllTools":[0,1]}', "TOOLS_USE": 0})
    script = os.path.join(work, "skin.json")
    with open(script, "w") as f:
        json.dump(SKIN_SCRIPT, f)
    entries = scripted_kill(rollgame, data_dir, script, ("gold", "TOOLS_ALL_GET"), "RACING_WHEEL_SKIN", n, rng,
                            context)
    keys = ("gold", "TOOLS_ALL_GET", "TOOLS_USE")
    v = stored_values(data_dir, keys, context)
    owned = json.loads(v["TOOLS_ALL_GET"])["lstAllTools"]
    if (v["gold"], len(owned)) == (price, 2) and v["TOOLS_USE"] == 0:
        bought = False
    elif v["gold"] == 0 and len(owned) == 3 and len(set(owned)) == 3 and v["TOOLS_USE"] == owned[-1]:
        bought = True
    else:
        fail(f"{context}: stored gold {v['gold']}, skins {owned}, in use {v['TOOLS_USE']}: the price, the skin "
             "and the skin in use must be stored together")
    if any(e.get("key") == "TOOLS_ALL_GET" for e in entries) and not bought:
        fail(f"{context}: the trace reports the skin stored, the database has none")
    again = restart_changes(rollgame, data_dir, keys)
    if again:
        fail(f"{context}: a restart changed the purchase: {again}")
    return bought
REWARD_CLOCK = 1700000000
REWARD_MOMENTS = ["after_offer_entry", "after_offline_payment_entry", "after_daily_entry", "anywhere"]


def reward_run(rollgame, data_dir, clock, extra=()):
    proc = subprocess.Popen([rollgame, "--headless", "--clock", str(clock), "--data-dir", data_dir, "--trace", "-",
                             "--trace-kinds", "prefs,window", *extra],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    run = Run.__new__(Run)
    run.proc, run.buffer, run.entries = proc, b"", []
    return run


def reward_kill_once(rollgame, work, n, rng):
    """An install started once, then three hours later: the bot collects the offline coins and
    claims the daily reward; the second start is killed at a chosen moment, and a third start
    a minute later finishes what is left. Each reward is paid exactly once."""
    data_dir = os.path.join(work, f"rewards{n}")
    quit_script = os.path.join(work, "quit.json")
    with open(quit_script, "w") as f:
        json.dump([{"wait_for": "window_open:RACING_WHEEL", "timeout": 10}, {"do": "quit"}], f)
    first = reward_run(rollgame, data_dir, REWARD_CLOCK, ["--script", quit_script])
    if first.proc.wait() != 0:
        fail(f"reward kill {n + 1}: the first start failed")
    first.proc.stdout.close()
    moment = REWARD_MOMENTS[n % len(REWARD_MOMENTS)]
    away = REWARD_CLOCK + 3 * 3600
    bot = ["--autoplay", "hold", "--max-seconds", "5"]
    run = reward_run(rollgame, data_dir, away, bot)
    if moment == "anywhere":
        spin(rng.uniform(0.0, 0.25))
    else:
        gold_entries = 0
        while True:
            entry = run.next_entry(timeout=30)
            if entry is None:
                fail(f"reward kill {n + 1} ({moment}): rollgame stopped or went quiet before the moment")
            key = entry.get("key")
            gold_entries += key == "gold"
            if (moment == "after_offer_entry" and key == "OFF_LINE_COIN_OFFER") or \
                    (moment == "after_offline_payment_entry" and key == "gold" and gold_entries == 1) or \
                    (moment == "after_daily_entry" and key == DAY_KEY):
                break
    run.kill()
    last = reward_run(rollgame, data_dir, away + 60, bot)
    while last.next_entry(timeout=30) is not None:
        pass
    # The run ends by its time limit in its first race (status 1, "--max-seconds reached").
    if last.proc.wait() not in (0, 1):
        fail(f"reward kill {n + 1} ({moment}): the start after the kill failed")
    last.proc.stdout.close()
    offers = [e["args"][0] for e in run.entries + last.entries
              if e["kind"] == "window" and e.get("op") == "open" and e.get("id") == "OFF_LINE_COIN"]
    if not offers:
        fail(f"reward kill {n + 1} ({moment}): no offline window after three hours away")
    offline = offers[0]
    con = sqlite3.connect(os.path.join(data_dir, "prefs.db"))
    try:
        row = lambda key: con.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
        gold, day, offer = row("gold"), row(DAY_KEY), row("OFF_LINE_COIN_OFFER")
    finally:
        con.close()
    gold = 0 if gold is None else gold[0]
    if (gold, day, offer) != (offline + DAY_REWARD[0], (1,), None):
        fail(f"reward kill {n + 1} ({moment}): after the restart gold {gold}, next daily day {day}, offer left "
             f"{offer}; the offline coins ({offline}) and day 1 of the daily reward ({DAY_REWARD[0]}) "
             f"must be paid once each, the offer gone")


# A placement whose first group counts its shows (DAILY_CNT_LIMIT, stored under AD_KEY at each
# show), published as the remote ad configuration; no cooldown, so every race end shows one.
AD_KEY = "AD_scn_insert_game_start_daily_ONLY"
AD_CFG = {"scenes": [{"code": "scn_insert_game_start",
                      "groups": [{"group": "daily", "policy": 2, "weight": 3}, {"group": "main"}]}],
          "groups": [{"code": "daily", "units": [{"unit": "d1"}]}, {"code": "main", "units": [{"unit": "m1"}]}],
          "units": [{"code": "d1", "platform": "admob", "format": "interstitial"},
                    {"code": "m1", "platform": "unity", "format": "interstitial"}]}


def stored_int(db_path, key):
    if not os.path.exists(db_path):
        return 0
    con = sqlite3.connect(db_path)
    try:
        if con.execute("PRAGMA integrity_check").fetchall() != [("ok",)]:
            fail(f"{db_path} fails the integrity check")
        if not has_prefs_table(con):
            return 0
        row = con.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
        return 0 if row is None else row[0]
    finally:
        con.close()


def ad_count_kill_once(rollgame, work, n, rng):
    """Races on one user data folder until an ad's show count is stored, then kills the game:
    right after the count's entry, or a moment later. The count reported is stored, once: the
    next run goes on from it (one more per show, never the same show counted twice)."""
    data_dir = os.path.join(work, "ads")
    remote = os.path.join(work, "ad_remote.json")
    with open(remote, "w") as f:
        json.dump({"values": {"Ad_Cfg_V6": json.dumps(AD_CFG)}}, f)
    db = os.path.join(data_dir, "prefs.db")
    before = stored_int(db, AD_KEY)
    proc = subprocess.Popen([rollgame, "--headless", "--autoplay", "smart", "--races", "1000", "--seed", str(n),
                             "--data-dir", data_dir, "--remote-config", remote, "--trace", "-",
                             "--trace-kinds", "prefs"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    run = Run.__new__(Run)
    run.proc, run.buffer, run.entries = proc, b"", []
    while True:
        entry = run.next_entry(timeout=30)
        if entry is None:
            fail(f"ad count kill {n + 1}: rollgame stopped or went quiet before storing a show count")
        if entry.get("key") == AD_KEY:
            break
    if n % 2 == 1:
        spin(rng.uniform(0.0, 0.01))
    run.kill()
    seen = [e["value"] for e in run.entries if e.get("key") == AD_KEY]
    if seen != list(range(before + 1, before + 1 + len(seen))):
        fail(f"ad count kill {n + 1}: from a stored {before} the run counted {seen}, not one more per show")
    stored = stored_int(db, AD_KEY)
    if stored not in (seen[-1], seen[-1] + 1):
        fail(f"ad count kill {n + 1}: the trace reports the count {seen[-1]} stored, the database has {stored}")
    return stored


PARTS = ("races", "sign_in", "rewards", "ads", "chests", "skins")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("rollgame")
    parser.add_argument("--kills", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--part", choices=PARTS + ("all",), default="all",
                        help="which payments to kill around (each part is its own CTest check)")
    parser.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"),
                        help="the packaged data the game reads (for the upgrade prices)")
    args = parser.parse_args()
    prices = read_prices(args.data)
    rng = random.Random(args.seed)
    wants = lambda part: args.part in (part, "all")
    with tempfile.TemporaryDirectory(prefix="roll-kill-") as work:
        if wants("races"):
            data_dir = os.path.join(work, "user")
            db_path = os.path.join(data_dir, "prefs.db")
            counts = {moment: 0 for moment in MOMENTS}
            unreported = 0
            purchases = 0
            for n in range(args.kills):
                moment = MOMENTS[n % len(MOMENTS)]
                counts[moment] += 1
                before = stored_state(db_path)
                day_before = stored_day(db_path)
                entries = kill_once(args.rollgame, data_dir, args.seed * 1000 + n, moment, rng)
                stored = stored_state(db_path)
                if check(before, entries, stored, f"kill {n + 1} ({moment})", prices, day_before):
                    unreported += 1
                purchases += sum(1 for e in entries if e["kind"] == "prefs" and e.get("key") in UPGRADE_KEYS)
                moved = [name for name in os.listdir(data_dir) if ".corrupt" in name]
                if moved:
                    fail(f"kill {n + 1} ({moment}): the database was moved aside: {moved}")
            final = stored_state(db_path)
            print(f"{args.kills} kills {counts}: every payment and purchase whole; {unreported} killed between a "
                  f"committed write and its report; {purchases} purchases seen; profile now {dict(zip(KEYS, final))}")
            if purchases == 0:
                fail("no upgrade was bought in any run: the purchases went unchecked")
        if wants("sign_in"):
            login_kills = max(4, args.kills // 4)
            paid = sum(login_kill_once(args.rollgame, work, n, rng) for n in range(login_kills))
            print(f"{login_kills} kills around the sign-in reward: coins and their mark stored together ({paid} paid)")
        if wants("rewards"):
            reward_kills = max(4, args.kills // 5)
            for n in range(reward_kills):
                reward_kill_once(args.rollgame, work, n, rng)
            print(f"{reward_kills} kills around the offline coins and the daily reward: each paid once")
        if wants("ads"):
            ad_kills = max(4, args.kills // 10)
            counted = [ad_count_kill_once(args.rollgame, work, n, rng) for n in range(ad_kills)]
            print(f"{ad_kills} kills right after an ad's show count was stored: each count kept once ({counted})")
        box_kills = max(4, args.kills // 4)
        if wants("chests"):
            chests = [chest_kill_once(args.rollgame, work, n, rng) for n in range(box_kills)]
            print(f"{box_kills} kills around chest openings: every key spent paid once ({chests} chests paid)")
        if wants("skins"):
            with open(os.path.join(args.data, "cfg", "RacingWheelModelData.json")) as f:
                skin_price = json.load(f)[SKIN_PRICE_KEY]
            skins = sum(skin_kill_once(args.rollgame, work, n, rng, skin_price) for n in range(box_kills))
            print(f"{box_kills} kills around a skin purchase: price and skin stored together ({skins} bought)")


if __name__ == "__main__":
    main()
