#!/usr/bin/env bash
# Whole-game checks that every window the game's flow opens is one it has: headless runs of
# the whole loop with bots (videos watched, videos skipped) and a player who signs in from
# the settings window's login bar, twice on one installation. No run may log the
# "unregistered window" warning. Usage: lastwin_checks.sh ROLLGAME CASE
set -uo pipefail
rollgame="$1"
case_name="$2"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_exit() {  # expect_exit CODE args...
    local want="$1"; shift
    "$rollgame" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "rollgame $* exited $got, expected $want; stderr: $(cat "$work/err")"
}

no_unregistered_window() {
    if grep -h "@WindowManager unregister" "$work/out" "$work/err"; then
        fail "a window of the flow is not registered (lines above)"
    fi
}

# The settings window's login bar, then the sign-in window's button. (A later start shows
# the seven-day reward first: the player closes it and its coins fly.)
sign_in_steps='{"do": "tap", "target": "GameMain/btnSet"}, {"wait_for": "window_open:SETTING", "timeout": 2}, {"wait": 0.8},
 {"do": "tap", "target": "SettingWindow/frmBtn/barLogin"}, {"wait_for": "window_open:SIGN_IN", "timeout": 2},
 {"wait": 0.3}, {"do": "tap", "target": "SignInFrame/btnSignIn"}, {"wait": 2}'

case "$case_name" in
bots_watch|bots_skip)
    # Twelve races of the whole loop (finish window, chests, skins, rate prompt, ad breaks).
    ads=${case_name#bots_}
    expect_exit 0 --headless --autoplay smart --races 12 --ads "$ads" --seed 3 --data-dir "$work/user" \
        --trace - --trace-kinds log,window,run
    no_unregistered_window
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
finishes = [e for e in entries if e["kind"] == "window" and e["op"] == "open" and e["id"] == "FINISH"]
assert len(finishes) == 12, "%d finish windows in 12 races" % len(finishes)
assert entries[-1]["kind"] == "run" and entries[-1]["status"] == 0, entries[-1]
PY
    ;;
login_bar)
    # The first sign-in pays the reward once; the next start on the same installation signs
    # in again through the same screens and is paid nothing.
    echo "[{\"wait_for\": \"window_open:RACING_WHEEL\", \"timeout\": 10}, $sign_in_steps]" > "$work/first.json"
    echo "[{\"wait_for\": \"window_open:LB_SEVENT_REWARD\", \"timeout\": 10}, {\"wait\": 0.8},
      {\"do\": \"tap\", \"target\": \"SevenDayReward/control/btnClose\"},
      {\"wait_for\": \"window_close:COIN_MOVE\", \"timeout\": 5}, $sign_in_steps]" > "$work/second.json"
    for run in first second; do
        expect_exit 0 --headless --seed 5 --script "$work/$run.json" --data-dir "$work/user" --trace - \
            --trace-kinds log,window,sdk,prefs
        no_unregistered_window
        python3 - "$work/out" "$run" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
first = sys.argv[2] == "first"
def what(e):
    if e["kind"] == "window": return "window %s %s" % (e["op"], e["id"])
    if e["kind"] == "prefs": return "prefs %s=%s" % (e["key"], e["value"])
    return "sdk %s" % e.get("op", e.get("event"))
flow = [what(e) for e in entries
        if (e["kind"] == "window" and e["id"] in ("SIGN_IN", "COIN_MOVE"))
        or (e["kind"] == "prefs" and e["key"] in ("gold", "lbLoginRwd"))
        or (e["kind"] == "sdk" and e.get("op") in ("SignIn", "SignOut"))]
flow = flow[flow.index("window open SIGN_IN"):]  # (the daily reward's coins come before)
want = ["window open SIGN_IN", "sdk SignIn", "window close SIGN_IN"]
if first:
    want += ["prefs gold=100", "prefs lbLoginRwd=1", "window open COIN_MOVE", "window close COIN_MOVE"]
assert flow == want, flow
events = [e for e in entries if e["kind"] == "sdk" and e.get("op") == "SendAnalyticsEvent"
          and (e.get("name") == "login" or (e.get("name") == "obtain_gold" and e["params"]["obtain_type"] == 7))]
assert len(events) == (2 if first else 0), events
PY
    done
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok"
