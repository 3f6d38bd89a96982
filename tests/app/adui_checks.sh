#!/usr/bin/env bash
# Whole-game checks of what a player sees of ads, on `rollgame --headless` with the shipped
# ad configuration: the break screen's timing around the interstitial at the race finish, the
# bots closing the ad card, and a script tapping its close button.
# Usage: adui_checks.sh ROLLGAME CASE. Exits 77 (skipped) when the run never started the ad
# layer (a build whose runs do not start it).
set -uo pipefail
rollgame="$1"
case_name="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_exit() {  # expect_exit CODE args...
    local want="$1"; shift
    "$rollgame" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "rollgame $* exited $got, expected $want; stderr: $(tail -5 "$work/err")"
}

# The shipped ad configuration holds interstitials back for twice their cooldown after start,
# unless a new day clears the cooldowns (every country has that rule): a first start two days
# earlier in the same user data folder makes today's run a new day.
today=1767268800  # 2026-01-01 12:00 UTC
"$rollgame" --headless --max-seconds 1 --data-dir "$work/user" --clock $((today - 2 * 86400)) >/dev/null 2>&1 \
    || fail "the first start two days earlier did not run"
run_today() {  # run_today args...: a run in that folder, today
    expect_exit 0 --headless --data-dir "$work/user" --clock "$today" "$@"
}

# check_trace FILE CASE: the break screen and the card in the trace.
check_trace() {
    python3 - "$1" "$2" <<'PY'
import json, sys
path, case = sys.argv[1:]
entries = [json.loads(l) for l in open(path)]
if not any(e["kind"] == "ad" and e.get("op") == "init" for e in entries):
    print("the ad layer was not started in this run: skipped", file=sys.stderr)
    sys.exit(77)
frame = 1 / 45

def first(pred, after=-1.0, what=""):
    for e in entries:
        if e["t"] >= after and pred(e):
            return e["t"]
    sys.exit(f"FAIL: no {what} after t={after} in the trace")

def window(op):
    return lambda e: e["kind"] == "window" and e.get("op") == op and e.get("id") == "AD_BREAK"

def ad(op):
    return lambda e: e["kind"] == "ad" and e.get("op") == op and e.get("scene") == "scn_insert_game_start"

finish = first(lambda e: e["kind"] == "race_end", what="race end")
opened = first(window("open"), finish, "AD_BREAK open")
shown = first(ad("show"), finish, "interstitial show")
closed_screen = first(window("close"), finish, "AD_BREAK close")
closed_ad = first(ad("closed"), shown, "interstitial close")
problems = []
if opened - finish > 2 * frame:
    problems.append(f"the break screen opened {opened - finish:.3f} s after the finish")
if abs((shown - opened) - 1.0) > 1.5 * frame:
    problems.append(f"the ad showed {shown - opened:.3f} s after the break screen opened, not 1 s")
if abs((closed_screen - shown) - 2.0) > 1.5 * frame:
    problems.append(f"the break screen closed {closed_screen - shown:.3f} s after the show, not 2 s")
if case == "bot":
    # The bot taps close once the 5 s countdown has run, and starts the next race only then.
    if not 5.0 - frame <= closed_ad - shown <= 5.3:
        problems.append(f"the bot closed the ad {closed_ad - shown:.3f} s after the show, not at its end (5 s)")
    starts = [e["t"] for e in entries if e["kind"] == "msg" and e.get("type") == "RACING_WHEEL_GAME_START"]
    if any(shown <= t < closed_ad for t in starts):
        problems.append("a race started under the ad card")
    if not any(t > closed_ad for t in starts):
        problems.append("no race started after the ad")
if case == "script":
    if not 5.0 <= closed_ad - shown <= 5.6:
        problems.append(f"the ad closed {closed_ad - shown:.3f} s after the show; the script tapped close at 5.5 s")
if problems:
    sys.exit("FAIL: " + "; ".join(problems))
PY
}

# Skips the case (exit 77) when a short run does not start the ad layer.
ads_start_or_skip() {
    "$rollgame" --headless --max-seconds 3 --trace "$work/probe" --trace-kinds ad >/dev/null 2>&1
    grep -q '"op":"init"' "$work/probe" || { echo "the ad layer is not started in runs of this build: skipped" >&2; exit 77; }
}

case "$case_name" in
break_screen_bot)
    # The smart bot races to the finish: the break screen opens at once, the ad shows a second
    # later, the screen closes two seconds after that, and the bot closes the ad when its
    # countdown ends, then starts the next race.
    ads_start_or_skip
    run_today --seed 3 --autoplay smart --races 2 --max-seconds 240 --trace "$work/trace" \
        --trace-kinds window,ad,race_end,msg
    check_trace "$work/trace" bot
    ;;
card_script)
    # A script races once, waits for the interstitial and taps the card's close button
    # (AdCardFrame/btnClose) once its countdown has run.
    ads_start_or_skip
    cat > "$work/script.json" <<'JSON'
[{"wait_for": "msg:PRELOAD_FINISH", "timeout": 10},
 {"do": "start", "grade": 1}, {"do": "press"}, {"wait": 1}, {"do": "release"},
 {"wait_for": "race_end", "timeout": 300},
 {"wait_for": "ad_show:scn_insert_game_start", "timeout": 10},
 {"wait": 5.5},
 {"do": "tap", "target": "AdCardFrame/btnClose"},
 {"wait": 0.5}]
JSON
    run_today --seed 3 --script "$work/script.json" --max-seconds 240 --trace "$work/trace" \
        --trace-kinds window,ad,race_end,msg
    check_trace "$work/trace" script
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
