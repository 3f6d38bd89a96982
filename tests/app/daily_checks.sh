#!/usr/bin/env bash
# Whole-game checks of the offline coins and the daily reward, driven by --clock and the
# scripts' advance_clock steps, asserting on the prefs, window and analytics traces.
# Usage: daily_checks.sh ROLLGAME CASE
set -uo pipefail
rollgame="$1"
case_name="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_exit() {  # expect_exit CODE args...
    local want="$1"; shift
    "$rollgame" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "rollgame $* exited $got, expected $want; stderr: $(cat "$work/err")"
}

# Days are the device's local days: UTC here.
export TZ=UTC
t0=1699920800  # 2023-11-14 00:13:20 UTC
day=86400

# The install's first start: up to the race window, then the player leaves (the quit time is
# stored). The daily reward is not offered in this first session.
first_start() {
    echo '[{"wait_for": "window_open:RACING_WHEEL", "timeout": 10}, {"wait": 0.5}, {"do": "quit"}]' >"$work/first.json"
    expect_exit 0 --headless --script "$work/first.json" --clock "$t0" --data-dir "$work/user" --trace - --trace-kinds window
    grep -q '"id":"LB_SEVENT_REWARD"' "$work/out" && fail "the first session was offered the daily reward: $(cat "$work/out")"
}

# Script steps: the offline window collected with its plain button (no video is ready), then
# the daily window closed for today's coins. The daily window opens in the frame the offline
# window pays (or with the race window at start-up), which a wait that ends in that frame
# cannot see: the tap on its button, failing the run when it is not there, is the check.
collect='{"wait_for": "window_open:OFF_LINE_COIN", "timeout": 5}, {"wait": 0.6},
 {"do": "tap", "target": "OffLineFrame/btnGetCoin"}, {"wait_for": "window_close:OFF_LINE_COIN", "timeout": 2}'
claim='{"wait": 0.8}, {"do": "tap", "target": "SevenDayReward/control/btnClose"}, {"wait_for": "window_close:LB_SEVENT_REWARD", "timeout": 2}'
# Away `seconds` (the app in the background), then back. The focus events reach the game in
# the next frame: the clock moves once the loss has been delivered.
away() { echo "{\"do\": \"focus_lost\"}, {\"wait\": 0.1}, {\"do\": \"advance_clock\", \"seconds\": $1}, {\"do\": \"focus_gained\"}"; }

case "$case_name" in
week)
    # A week and a day of daily claims from the second start on, a calendar day missed after
    # the third: the cycle pays 50, 50, 50, 50, 80, 80, 100 and starts again at 50; the missed
    # day neither resets nor skips it. Every return after a day or more away also brings the
    # offline coins, capped at 12 hours.
    first_start
    steps="$collect, $claim"
    for gap in 1 1 2 1 1 1 1; do steps="$steps, $(away $((gap * day))), $collect, $claim"; done
    echo "[$steps]" >"$work/week.json"
    expect_exit 0 --headless --script "$work/week.json" --clock $((t0 + day)) --data-dir "$work/user" --trace - \
        --trace-kinds window,prefs,analytics
    python3 - "$work/out" "$root/data/cfg/RacingWheelModelData.json" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
rate = json.load(open(sys.argv[2]))["initOffLineCoin"]
prefs = lambda key: [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == key]
claims = [e["params"]["gold_num"] for e in entries if e["kind"] == "analytics" and e["name"] == "obtain_gold"
          and e["params"]["obtain_type"] == 0]
assert claims == [50, 50, 50, 50, 80, 80, 100, 50], claims
assert prefs("rewardDayCount") == [1, 2, 3, 4, 5, 6, 0, 1], prefs("rewardDayCount")
days = prefs("lastRewardTime")
assert [b - a for a, b in zip(days, days[1:])] == [1, 1, 2, 1, 1, 1, 1], days
offers = [e["args"] for e in entries if e["kind"] == "window" and e["op"] == "open" and e["id"] == "OFF_LINE_COIN"]
assert offers == [[12 * rate]] * 8, offers
gold = prefs("gold")
assert gold[-1] == 8 * 12 * rate + sum(claims), gold
# Each claim is stored with its coins: the day's entries, then the balance, in the same frame.
frames = {}
for e in entries:
    if e["kind"] == "prefs" and e["key"] in ("rewardDayCount", "lastRewardTime", "lastRewardSecond"):
        frames.setdefault(e["f"], set()).add(e["key"])
assert all(len(keys) == 3 for keys in frames.values()), frames
PY
    ;;
offline_hours)
    # Coins for the hours away: three hours by the start's --clock, then thirty hours in the
    # background (an advance_clock step), paid as twelve. Opening the window records a new
    # quit time, so coming straight back pays nothing more.
    first_start
    echo "[$collect, $(away $((30 * 3600))), $collect, $claim, $(away 60), {\"wait\": 1.5}]" >"$work/away.json"
    # A minute later the daily reward is claimed (no time away yet), so three hours later the
    # same day only the offline window asks; after the thirty hours both do.
    echo "[{\"wait_for\": \"window_open:RACING_WHEEL\", \"timeout\": 10}, $claim, {\"do\": \"quit\"}]" >"$work/daily.json"
    expect_exit 0 --headless --script "$work/daily.json" --clock $((t0 + 60)) --data-dir "$work/user"
    expect_exit 0 --headless --script "$work/away.json" --clock $((t0 + 3 * 3600)) --data-dir "$work/user" --trace - \
        --trace-kinds window,prefs
    python3 - "$work/out" "$root/data/cfg/RacingWheelModelData.json" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
rate = json.load(open(sys.argv[2]))["initOffLineCoin"]
offers = [e["args"] for e in entries if e["kind"] == "window" and e["op"] == "open" and e["id"] == "OFF_LINE_COIN"]
assert offers == [[3 * rate], [12 * rate]], offers
gold = [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == "gold"]
assert gold == [50 + 3 * rate, 50 + 15 * rate, 100 + 15 * rate], gold
offer = [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == "OFF_LINE_COIN_OFFER"]
assert offer == [3 * rate, None, 12 * rate, None], offer
PY
    ;;
clock_back)
    # The device's date moved back two days after the claims: no offline coins, no daily
    # window. Forward again to the next real day: the daily reward is due, and the offline coins
    # count from the latest quit time, not from the set-back one.
    first_start
    echo "[$collect, $claim, $(away $((-2 * day))), {\"wait\": 2}, $(away $((3 * day))), $collect, $claim]" >"$work/back.json"
    expect_exit 0 --headless --script "$work/back.json" --clock $((t0 + day)) --data-dir "$work/user" --trace - \
        --trace-kinds window,prefs,script
    python3 - "$work/out" "$root/data/cfg/RacingWheelModelData.json" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
rate = json.load(open(sys.argv[2]))["initOffLineCoin"]
opens = [(e["id"], e["args"]) for e in entries if e["kind"] == "window" and e["op"] == "open"
         and e["id"] in ("OFF_LINE_COIN", "LB_SEVENT_REWARD")]
assert opens == [("OFF_LINE_COIN", [12 * rate]), ("LB_SEVENT_REWARD", []),
                 ("OFF_LINE_COIN", [12 * rate]), ("LB_SEVENT_REWARD", [])], opens
quit_times = [int(e["value"]) for e in entries if e["kind"] == "prefs" and e["key"] == "QUIT_APP_TIME"]
assert quit_times == sorted(quit_times), f"the quit time moved back: {quit_times}"
assert [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == "rewardDayCount"] == [1, 2]
PY
    ;;
bots)
    # The bot answers both windows as a player taking the plain option, then races.
    first_start
    expect_exit 0 --headless --autoplay hold --races 1 --clock $((t0 + day)) --data-dir "$work/user" --trace - \
        --trace-kinds window,prefs,race_end
    python3 - "$work/out" "$root/data/cfg/RacingWheelModelData.json" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
rate = json.load(open(sys.argv[2]))["initOffLineCoin"]
windows = [(e["op"], e["id"]) for e in entries if e["kind"] == "window" and e["id"] in ("OFF_LINE_COIN", "LB_SEVENT_REWARD")]
assert windows == [("open", "OFF_LINE_COIN"), ("close", "OFF_LINE_COIN"), ("open", "LB_SEVENT_REWARD"),
                   ("close", "LB_SEVENT_REWARD")], windows
gold = [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == "gold"]
assert gold[:2] == [12 * rate, 12 * rate + 50], gold
assert any(e["kind"] == "race_end" for e in entries), "the bot raced after the windows"
PY
    ;;
damaged_records)
    # Stored records that do not parse: each is logged with its key and gets a sound value;
    # the coins the player owns stay.
    first_start
    python3 - "$work/user/prefs.db" <<'PY' || exit 1
import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
for key, value in [("QUIT_APP_TIME", "yesterday"), ("rewardDayCount", "four"), ("lastRewardSecond", "soon"),
                   ("OFF_LINE_COIN_OFFER", b"\x00\x01"), ("gold", 500)]:
    con.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)", (key, value))
con.commit()
PY
    echo "[{\"wait_for\": \"window_open:RACING_WHEEL\", \"timeout\": 10}, $claim, {\"wait\": 1}]" >"$work/claim.json"
    expect_exit 0 --headless --script "$work/claim.json" --clock $((t0 + day)) --data-dir "$work/user" --trace - \
        --trace-kinds window,prefs,log
    for key in QUIT_APP_TIME rewardDayCount lastRewardSecond OFF_LINE_COIN_OFFER; do
        grep '"kind":"log"' "$work/out" | grep '"level":"warn' | grep -qF "$key" || fail "no warning names $key: $(grep '"kind":"log"' "$work/out")"
    done
    grep -q '"id":"OFF_LINE_COIN"' "$work/out" && fail "a damaged quit time paid offline coins"
    grep -qF '"key":"gold","value":550' "$work/out" || fail "the daily claim was not added to the 500 coins: $(grep gold "$work/out")"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
