#!/usr/bin/env bash
# Whole-game checks of the small reward and prompt windows, headless, through the player's
# taps: the no-video notice of the coin offer, the coin window paying when dismissed, and
# the rate prompt's two ways out (store page, contact mail). Usage: smallwin_checks.sh ROLLGAME CASE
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

# A first race pays enough for the first acceleration level, which the player buys; the
# second tap finds too few coins for the next level and opens the offer of coins for a video.
offer_steps='{"wait_for": "window_open:RACING_WHEEL", "timeout": 10}, {"wait": 0.8},
 {"do": "tap", "target": "GameMain/clickRandom"}, {"wait": 0.3}, {"do": "press"},
 {"wait_for": "race_end", "timeout": 120}, {"do": "release"}, {"wait": 1.5},
 {"do": "tap", "target": "FinishFrane/noAdBtn"}, {"wait": 3},
 {"do": "tap", "target": "FinishFrane/noAdBtn"}, {"wait_for": "window_close:FINISH", "timeout": 5}, {"wait": 0.5},
 {"do": "tap", "target": "GameMain/btnAddSpeed"}, {"wait": 0.3},
 {"do": "tap", "target": "GameMain/btnAddSpeed"}, {"wait": 0.5},
 {"do": "tap", "target": "AdEarnCoinFrame/btnPlay"}, {"wait": 0.5}'

# The settings window's rate bar opens the prompt.
prompt_steps='{"wait_for": "window_open:RACING_WHEEL", "timeout": 10},
 {"do": "tap", "target": "GameMain/btnSet"}, {"wait_for": "window_open:SETTING", "timeout": 2}, {"wait": 0.8},
 {"do": "tap", "target": "SettingWindow/frmBtn/barRate"}, {"wait_for": "window_open:RATE_US", "timeout": 2},
 {"wait": 0.3}'

case "$case_name" in
confirm_no_video)
    # No video is ready: the offer's button brings the notice with its text, the notice's
    # button closes it and the offer stays.
    mkdir -p "$work/user"
    echo '{"fillRate": 0}' > "$work/user/ads.json"  # no ad network fills
    echo "[$offer_steps, 
      {\"do\": \"tap\", \"target\": \"ConfirmWindow/btnConfirm\"}, {\"wait\": 0.5}]" > "$work/s.json"
    expect_exit 0 --headless --seed 4 --script "$work/s.json" --data-dir "$work/user" --trace - \
        --trace-kinds window,ad
    python3 - "$work/out" "$root/data/cfg/RacingWheelModelData.json" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
coins = json.load(open(sys.argv[2]))["GoldShowAd"]
windows = [(e["op"], e["id"], e.get("args")) for e in entries if e["kind"] == "window"
           and e["id"] in ("AD_EARN_COIN", "CONFIRM", "COIN_ACHIEVE")]
assert windows == [("open", "AD_EARN_COIN", [coins]), ("open", "CONFIRM", ["No video is available right now."]),
                   ("close", "CONFIRM", None)], windows
PY
    ;;
coin_pay_on_dismiss)
    # A rewarded video: the coin window shows the amount and pays it when the player takes
    # it (the stored coins), then the coins fly. Needs the ad layer started in the run.
    echo "[$offer_steps, {\"wait\": 1}]" > "$work/probe.json"
    expect_exit 0 --headless --seed 4 --script "$work/probe.json" --data-dir "$work/probe" --trace - \
        --trace-kinds window
    if grep -q '"id":"CONFIRM"' "$work/out"; then
        echo "SKIP: no rewarded video in this build's runs (the ad layer is not started)"
        exit 77
    fi
    # The video plays on the ad card (5 s from the tap on btnPlay); the player watches it to
    # the end and closes it.
    echo "[$offer_steps, {\"wait\": 5.0},
      {\"do\": \"tap\", \"target\": \"AdCardFrame/btnClose\"},
      {\"wait_for\": \"window_open:COIN_ACHIEVE\", \"timeout\": 15}, {\"wait\": 0.5},
      {\"do\": \"tap\", \"target\": \"CoinAchieveFrame/btnReceive\"}, {\"wait\": 2}]" > "$work/s.json"
    expect_exit 0 --headless --seed 4 --script "$work/s.json" --data-dir "$work/user" --trace - \
        --trace-kinds window,prefs,msg
    python3 - "$work/out" "$root/data/cfg/RacingWheelModelData.json" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
coins = json.load(open(sys.argv[2]))["GoldShowAd"]
def what(e):
    if e["kind"] == "window": return "window %s %s" % (e["op"], e["id"])
    if e["kind"] == "prefs": return "prefs %s=%s" % (e["key"], e["value"])
    return "msg " + e["type"]
flow = [what(e) for e in entries if (e["kind"] == "window" and e["id"] in ("COIN_ACHIEVE", "COIN_MOVE"))
        or (e["kind"] == "prefs" and e["key"] == "gold") or (e["kind"] == "msg" and e["type"] == "GET_COIN_CLOSE")]
shown = flow.index("window open COIN_ACHIEVE")
before = int(([f for f in flow[:shown] if f.startswith("prefs gold=")] or ["prefs gold=0"])[-1].split("=")[1])
flow = flow[shown:]
want = ["window open COIN_ACHIEVE", "window close COIN_ACHIEVE", "prefs gold=%d" % (before + coins),
        "window open COIN_MOVE", "msg GET_COIN_CLOSE", "window close COIN_MOVE"]
assert flow == want, flow
PY
    ;;
rate_five_stars|rate_four_stars)
    # Five stars send the player to the store page; four open the contact window, whose
    # button opens the mail to support. Both leave their link in the device trace.
    if [ "$case_name" = rate_five_stars ]; then
        star=star5; rest=''
    else
        star=star4
        rest=', {"wait": 0.3},
          {"do": "tap", "target": "ContactUsFrame/btnContactUs"}, {"wait": 0.3}'
    fi
    echo "[$prompt_steps, {\"do\": \"tap\", \"target\": \"RateUsFrame/lstStar/$star\"}, {\"wait\": 0.6},
      {\"do\": \"tap\", \"target\": \"RateUsFrame/btnRate\"}, {\"wait\": 0.3} $rest]" > "$work/s.json"
    expect_exit 0 --headless --seed 4 --script "$work/s.json" --data-dir "$work/user" --trace - \
        --trace-kinds window,device,prefs
    python3 - "$work/out" "$case_name" <<'PY' || exit 1
import json, sys
from urllib.parse import unquote
entries = [json.loads(l) for l in open(sys.argv[1])]
urls = [e["url"] for e in entries if e["kind"] == "device" and e["op"] == "open_url"]
windows = [(e["op"], e["id"]) for e in entries if e["kind"] == "window" and e["id"] in ("RATE_US", "CONTACT_US")]
scored = [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == "isScored"]
assert scored == [1], scored
if sys.argv[2] == "rate_five_stars":
    assert urls == ["market://details?id=com.rollgame.roll"], urls
    assert windows == [("open", "RATE_US"), ("close", "RATE_US")], windows
else:
    assert windows == [("open", "RATE_US"), ("open", "CONTACT_US"), ("close", "RATE_US"), ("close", "CONTACT_US")], windows
    assert len(urls) == 1 and urls[0].startswith("mailto:support@rollgame.example?subject="), urls
    head, body = urls[0].split("&body=")
    subject = unquote(head.split("?subject=")[1])
    assert subject == "Roll V1.0.0 Headless", subject
    lines = unquote(body).split("\n")
    assert lines[0] == "---Please don't delete the important info below!---", lines
    assert lines[1:] == ["App version=1.0.0", "Device type=Desktop", "Device model=Headless", "Device os=Linux",
                         lines[5], "Screen=720*1280", "Lauguage=English", ""], lines
    assert lines[5].startswith("Device id=") and len(lines[5]) > len("Device id="), lines[5]
PY
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok"
