#!/usr/bin/env bash
# Whole-process checks of the finish window, each a headless run with a bot on a profile made
# for the case, asserting on the window, prefs, ad and analytics traces.
# Usage: finish_checks.sh ROLLGAME CASE. Exit 77: the case needs the ad layer, which this
# build does not start.
set -uo pipefail
rollgame="$1"
case_name="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kinds=window,prefs,ad,analytics,race_end,log,run

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_exit() {  # expect_exit CODE args...
    local want="$1"; shift
    "$rollgame" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "rollgame $* exited $got, expected $want; stderr: $(cat "$work/err")"
}

# seed_prefs KEY=VALUE...: a user data folder whose profile starts with these stored values.
seed_prefs() {
    mkdir -p "$work/user"
    python3 - "$work/user/prefs.db" "$@" <<'PY' || fail "cannot seed the profile"
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
con.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
for pair in sys.argv[2:]:
    key, value = pair.split("=", 1)
    con.execute("INSERT OR REPLACE INTO prefs VALUES (?, ?)", (key, int(value) if value.lstrip("-").isdigit() else value))
con.commit()
PY
}

# The ad settings of the local ad service for this run.
ad_settings() { mkdir -p "$work/user"; echo "$1" >"$work/user/ads.json"; }

# Two races by the smart bot from the profile in $work/user; the trace in $work/out.
run_races() {  # run_races [more options]
    expect_exit 0 --headless --autoplay smart --seed 3 --races 2 --data-dir "$work/user" \
        --trace - --trace-kinds "$kinds" "$@"
}

# The checks shared by every case, then the case's own (Python on `entries` and helpers).
check() {
    python3 - "$work/out" "$@" <<PY || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
ends = [e for e in entries if e["kind"] == "race_end"]
assert len(ends) == 2, ends
end = ends[0]
def after(e, t=None): return e["t"] >= (end["t"] if t is None else t)
def windows(op, wid): return [e for e in entries if e["kind"] == "window" and e["op"] == op and e["id"] == wid]
def prefs(key):  # the values stored from the first race's end on
    return [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == key and after(e)]
def events(name): return [e for e in entries if e["kind"] == "analytics" and e["name"] == name]
def warned(text): return any(e["kind"] == "log" and e["level"] == "warn" and text in e["text"] for e in entries)
def opened_or_asked(wid):
    # Opened, or asked for in a build that does not have that window yet.
    return bool(windows("open", wid)) or warned("@WindowManager unregister " + wid)
finish = windows("open", "FINISH")
assert [(e["f"], e["args"]) for e in finish][:1] == [(end["f"], [end["coins"]])], (finish, end)
assert not warned("unregister FINISH")
closed = windows("close", "FINISH")
assert closed and closed[0]["t"] < ends[1]["t"], "the first finish window closes before the next race ends"
starts = events("game_start")
assert len(starts) >= 2 and starts[1]["t"] > closed[0]["t"], "the next race starts after the finish window"
game_end = events("game_end")[0]
assert game_end["params"]["Rank"] == end["rank"] + 1 and game_end["params"]["coin"] == end["coins"], (game_end, end)
assert game_end["t"] == end["t"], "game_end goes out as the window opens"
level = prefs("RACING_WHEEL_LEVEL_NUMBER")
if end["rank"] == 0:
    assert level[:1] == [end["level"] + 1], level
    assert [e["f"] for e in entries if e["kind"] == "prefs" and e["key"] == "RACING_WHEEL_LEVEL_NUMBER"][0] == end["f"]
paid = [e for e in entries if e["kind"] == "prefs" and e["key"] == "gold" and e["t"] < closed[0]["t"]]
$CASE_CHECK
PY
}

# With the ad layer running the trace has "ad" entries; without it the video cases cannot run.
need_ads() {
    grep -q '"kind":"ad"' "$work/out" || { echo "SKIP: this build starts no ad layer"; exit 77; }
}

case "$case_name" in
plain)
    # The plain option: the slot's coins paid once on the coin page, the skin page after a
    # win, then the next race; no video asked for.
    seed_prefs gold=7
    run_races
    CASE_CHECK='
assert [e["value"] for e in paid] == [7 + end["coins"]], paid
assert not [e for e in entries if e["kind"] == "ad" and e.get("scene", "").startswith("scn_video")]
assert game_end["params"]["IsVideo"] == 0 and game_end["params"]["Multiple"] == 0
if end["rank"] == 0:
    assert prefs("COLLECT_SKIN_PROGRESS")[:1] == [20], prefs("COLLECT_SKIN_PROGRESS")
' check
    ;;
no_video)
    # The bot asks for the double video and none is there: the no-video notice (the confirm
    # window), nothing paid for it, and the plain coins after all.
    seed_prefs gold=0
    ad_settings '{"fillRate": 0.0}'
    run_races --ads watch
    CASE_CHECK='
assert opened_or_asked("CONFIRM"), "the player is told that no video is there"
confirm = windows("open", "CONFIRM")
assert not confirm or confirm[0]["t"] < closed[0]["t"]
assert [e["value"] for e in paid] == [end["coins"]], paid
' check
    ;;
double_video)
    # A rewarded double video: the coin window pays twice the slot's coins, the base coins
    # are not paid, and the next race.
    seed_prefs gold=0
    ad_settings '{"fillRate": 1.0, "latency": 0.5, "rewardEarned": true, "showSeconds": 2}'
    run_races --ads watch
    need_ads
    CASE_CHECK='
shows = [e for e in entries if e["kind"] == "ad" and e.get("scene") == "scn_video_settle" and e["t"] < closed[0]["t"]]
assert shows, "the double video is shown"
assert opened_or_asked("COIN_ACHIEVE")
assert [e["value"] for e in paid][:1] == [2 * end["coins"]], paid
assert end["coins"] not in [e["value"] for e in paid], "the base coins are not paid on this path"
' check
    ;;
video_refused)
    # The double video closes without its reward: nothing changes, the plain coins follow.
    seed_prefs gold=0
    ad_settings '{"fillRate": 1.0, "latency": 0.5, "rewardEarned": false, "showSeconds": 2}'
    run_races --ads watch
    need_ads
    CASE_CHECK='
assert [e for e in entries if e["kind"] == "ad" and e.get("scene") == "scn_video_settle"], "the video is shown"
assert not windows("open", "COIN_ACHIEVE")
assert [e["value"] for e in paid] == [end["coins"]], paid
' check
    ;;
video_every_finish)
    # With the banner strip up (the first banner fills after the first finish), every finish
    # window's double video is still the button the player taps: three finishes, three double
    # videos watched.
    seed_prefs gold=0
    expect_exit 0 --headless --autoplay smart --ads watch --seed 3 --races 4 --data-dir "$work/user" \
        --trace - --trace-kinds ad,race_end
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
ends = [e["t"] for e in entries if e["kind"] == "race_end"]
banner = [e["t"] for e in entries if e["kind"] == "ad" and e["op"] == "loaded" and e.get("unit", "").startswith("banner")]
assert banner and banner[0] < ends[1], ("a banner is up before the second finish", banner, ends)
videos = [e["t"] for e in entries if e["kind"] == "ad" and e["op"] == "show" and e.get("scene") == "scn_video_settle"]
for a, b in zip(ends, ends[1:]):
    assert len([t for t in videos if a < t < b]) == 1, ("one double video after each finish", ends, videos)
PY
    ;;
skin_page_100)
    # At 80 % a win fills the card: 100 % is never stored, the plain button gives the skin
    # (owned and in use), and the next skin becomes the target with the bar at 0.
    seed_prefs COLLECT_SKIN=3 COLLECT_SKIN_PROGRESS=80
    run_races
    CASE_CHECK='
assert end["rank"] == 0, "this seed wins its first race"
progress = prefs("COLLECT_SKIN_PROGRESS")
assert progress[:1] == [0] and 100 not in progress, progress
owned = json.loads(prefs("TOOLS_ALL_GET")[-1])["lstAllTools"]
assert 3 in owned, owned
assert prefs("TOOLS_USE")[:1] == [3], prefs("TOOLS_USE")
assert prefs("COLLECT_SKIN")[:1] not in ([3], [0]), prefs("COLLECT_SKIN")
' check
    ;;
key_chests)
    # Three keys: the plain option pays the coins and opens the key chests; when they close
    # the flow goes on to the next race.
    seed_prefs cnt_key=3 box_keys_cnt=3
    run_races
    CASE_CHECK='
assert opened_or_asked("RACING_WHEEL_BOX"), "the key chests open at three keys"
box = windows("open", "RACING_WHEEL_BOX")
assert not box or box[0]["t"] < closed[0]["t"]
assert paid and paid[0]["value"] == end["coins"] and (not box or paid[0]["t"] <= box[0]["t"]), \
    ("the coins are paid as the chests open", paid)
# Each chest the keys open pays its prize after that: 10 to 15 coins, or the best prize.
prizes = [b["value"] - a["value"] for a, b in zip(paid, paid[1:])]
assert all(10 <= p <= 15 or p == 200 for p in prizes), prizes
keys = [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == "cnt_key" and after(e) and e["t"] < closed[0]["t"]]
assert not box or keys[-1:] == [0], ("the chests take the three keys", keys)
' check
    ;;
rate_prompt)
    # From level 5 the first finish asks for a rating and stores that it did; the next
    # finish does not ask again.
    seed_prefs RACING_WHEEL_LEVEL_NUMBER=5
    run_races
    CASE_CHECK='
assert prefs("isScored") == [1], prefs("isScored")
assert [e for e in entries if e["kind"] == "prefs" and e["key"] == "isScored"][0]["t"] < closed[0]["t"]
asked = len(windows("open", "RATE_US")) + sum(1 for e in entries if e["kind"] == "log" and "unregister RATE_US" in e["text"])
assert asked == 1, asked
' check
    ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok: $case_name"
