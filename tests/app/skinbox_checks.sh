#!/usr/bin/env bash
# Whole-game checks of the key chests and the skin window, headless, from a profile made for
# each case (its stored settings written before the game first starts). The chests are
# opened by the script as the finish window opens them at three keys; the bot answers them.
# Usage: skinbox_checks.sh ROLLGAME CASE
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
    [ "$got" -eq "$want" ] || fail "rollgame $* exited $got, expected $want; stderr: $(cat "$work/err")"
}

profile() {  # profile KEY=VALUE...: the user data folder $work/user with these stored settings
    python3 - "$work/user" "$@" <<'PY' || fail "cannot write the profile"
import os, sqlite3, sys
folder = sys.argv[1]
os.makedirs(folder)
con = sqlite3.connect(os.path.join(folder, "prefs.db"))
con.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
for pair in sys.argv[2:]:
    key, value = pair.split("=", 1)
    con.execute("INSERT INTO prefs VALUES (?, ?)", (key, int(value) if value.lstrip("-").isdigit() else value))
con.commit()
PY
}

# The bot answers the chests the script opens; the run ends when they close.
cat >"$work/chests.json" <<'JSON'
[{"wait_for": "window_open:RACING_WHEEL", "timeout": 10},
 {"do": "open_window", "id": "RACING_WHEEL_BOX"},
 {"wait_for": "window_close:RACING_WHEEL_BOX", "timeout": 30}]
JSON
# The player opens the skin window from the race window and buys a random skin.
cat >"$work/buy.json" <<'JSON'
[{"wait_for": "window_open:RACING_WHEEL", "timeout": 10},
 {"do": "tap", "target": "GameMain/btnSkin"},
 {"wait_for": "window_open:RACING_WHEEL_SKIN", "timeout": 5},
 {"wait": 0.7},
 {"do": "tap", "target": "SkinPage/btnVideo"},
 {"wait": 4},
 {"do": "tap", "target": "SkinPage/btnClose"},
 {"wait_for": "window_close:RACING_WHEEL_SKIN", "timeout": 5}]
JSON
# The same, one coin short: the button offers a video, none comes, the notice is dismissed.
cat >"$work/short.json" <<'JSON'
[{"wait_for": "window_open:RACING_WHEEL", "timeout": 10},
 {"do": "tap", "target": "GameMain/btnSkin"},
 {"wait_for": "window_open:RACING_WHEEL_SKIN", "timeout": 5},
 {"wait": 0.7},
 {"do": "tap", "target": "SkinPage/btnVideo"},
 {"wait_for": "window_open:CONFIRM", "timeout": 2},
 {"wait": 0.7},
 {"do": "tap", "target": "ConfirmWindow/btnConfirm"},
 {"wait_for": "window_close:CONFIRM", "timeout": 2},
 {"do": "tap", "target": "SkinPage/btnClose"},
 {"wait_for": "window_close:RACING_WHEEL_SKIN", "timeout": 5}]
JSON

case "$case_name" in
chest_three_keys)
    # Three keys: the bot opens three chests, each paying 10 to 15 coins with its key in the
    # same frame, the best prize never among them; out of keys it says no to the video and
    # the window closes. Nothing reports the key video.
    profile cnt_key=3 box_keys_cnt=3
    expect_exit 0 --headless --autoplay none --seed 7 --data-dir "$work/user" --script "$work/chests.json" \
        --trace - --trace-kinds window,prefs,analytics,ad
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
windows = [(e["op"], e["id"]) for e in entries if e["kind"] == "window" and e["id"] == "RACING_WHEEL_BOX"]
assert windows == [("open", "RACING_WHEEL_BOX"), ("close", "RACING_WHEEL_BOX")], windows
prefs = [e for e in entries if e["kind"] == "prefs"]
keys = [e for e in prefs if e["key"] == "cnt_key"]
assert [e["value"] for e in keys] == [2, 1, 0], keys
assert [e["value"] for e in prefs if e["key"] == "box_keys_cnt"] == [2, 1, 0], prefs
gold = [e for e in prefs if e["key"] == "gold"]
assert [e["f"] for e in gold] == [e["f"] for e in keys], "each chest's coins are stored with its key"
paid = [b["value"] - a for a, b in zip([0] + [e["value"] for e in gold], gold)]
assert all(10 <= p <= 15 for p in paid), paid
owned = [json.loads(e["value"])["lstAllTools"] for e in prefs if e["key"] == "TOOLS_ALL_GET"]
assert owned == [[0]], ("only the first start's skin", owned)
assert not [e for e in prefs if e["key"] == "has_open_box"], "no key video"
assert not [e for e in entries if e["kind"] == "analytics" and e["name"] == "Lotto"], "no key video reported"
PY
    ;;
chest_best_prize_once)
    # Nine keys: every chest opens; exactly one holds the best prize, a skin, owned and put on
    # the wheel at once; the others pay coins; then Continue closes the window and one key
    # stays. With a single locked skin the best prize is 200 coins instead.
    profile cnt_key=9 box_keys_cnt=9 has_open_box=1
    expect_exit 0 --headless --autoplay none --seed 11 --data-dir "$work/user" --script "$work/chests.json" \
        --trace - --trace-kinds window,prefs
    python3 - "$work/out" skin <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
prefs = [e for e in entries if e["kind"] == "prefs"]
assert [e["value"] for e in prefs if e["key"] == "cnt_key"] == list(range(8, -1, -1)), prefs
owned = [json.loads(e["value"])["lstAllTools"] for e in prefs if e["key"] == "TOOLS_ALL_GET"]
# The first write is the first start's skin 0; the best prize adds one skin, once.
assert owned[0] == [0] and len(owned) == 2 and len(owned[1]) == 2 and owned[1][0] == 0, owned
use = [e["value"] for e in prefs if e["key"] == "TOOLS_USE"]
assert use == [0, owned[1][1]], use
gold = [e["value"] for e in prefs if e["key"] == "gold"]
paid = [b - a for a, b in zip([0] + gold, gold)]
assert len(paid) == 8 and all(10 <= p <= 15 for p in paid), paid
PY
    rm -rf "$work/user"
    profile cnt_key=9 box_keys_cnt=9 'TOOLS_ALL_GET={"lstAllTools":[0,1,2,3,4,5,6]}' TOOLS_USE=0
    expect_exit 0 --headless --autoplay none --seed 11 --data-dir "$work/user" --script "$work/chests.json" \
        --trace - --trace-kinds prefs
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
prefs = [json.loads(l) for l in open(sys.argv[1])]
gold = [e["value"] for e in prefs if e["key"] == "gold"]
paid = [b - a for a, b in zip([0] + gold, gold)]
assert len(paid) == 9 and paid.count(200) == 1 and all(10 <= p <= 15 for p in paid if p != 200), paid
assert not [e for e in prefs if e["key"] == "TOOLS_ALL_GET"], "the last locked skin is not the chests' to give"
PY
    ;;
skin_buy_coins)
    # 600 coins and a second skin (the race window's skin button shows from two skins on):
    # the player buys a random skin for 500, owned and in use at once, reported once; closing
    # tells the race the skin in use.
    profile gold=600 'TOOLS_ALL_GET={"lstAllTools":[0,1]}' TOOLS_USE=0
    expect_exit 0 --headless --seed 5 --data-dir "$work/user" --script "$work/buy.json" \
        --trace - --trace-kinds window,prefs,analytics,msg
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
prefs = [e for e in entries if e["kind"] == "prefs"]
gold = [e for e in prefs if e["key"] == "gold"]
owned = [e for e in prefs if e["key"] == "TOOLS_ALL_GET"]
use = [e for e in prefs if e["key"] == "TOOLS_USE"]
assert [e["value"] for e in gold] == [100], gold
assert len(owned) == 1 and len(use) == 1, (owned, use)
skins = json.loads(owned[0]["value"])["lstAllTools"]
assert skins[:2] == [0, 1] and len(skins) == 3 and skins[2] not in (0, 1), skins
assert use[0]["value"] == skins[2], use
assert gold[0]["f"] == owned[0]["f"] == use[0]["f"], "the price and the skin are stored in one frame"
got = [e for e in entries if e["kind"] == "analytics" and e["name"] == "GetSkin"]
assert len(got) == 1, got
changes = [e["payload"] for e in entries if e["kind"] == "msg" and e["type"] == "VESKOR_TOOL_CHANGE"]
assert changes == [skins[2]], changes
windows = [(e["op"], e["id"]) for e in entries if e["kind"] == "window" and e["id"] == "RACING_WHEEL_SKIN"]
assert windows == [("open", "RACING_WHEEL_SKIN"), ("close", "RACING_WHEEL_SKIN")], windows
PY
    ;;
skin_short_of_coins)
    # 499 coins, one short: the bottom button offers coins for a video instead of a skin, and
    # tapping it buys nothing; with no video to show (no ad fills in this run) the player is
    # told so in the confirm window, dismissed with its button. The video-for-coins offer
    # (AD_EARN_COIN) is the answer of the buy button itself when the coins fall short; the
    # window's unit tests cover it.
    profile gold=499 'TOOLS_ALL_GET={"lstAllTools":[0,1]}' TOOLS_USE=0
    echo '{"fillRate": 0}' >"$work/user/ads.json"
    expect_exit 0 --headless --seed 5 --data-dir "$work/user" --script "$work/short.json" \
        --trace - --trace-kinds window,prefs,analytics,log
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
prefs = [e for e in entries if e["kind"] == "prefs" and e["key"] in ("gold", "TOOLS_ALL_GET", "TOOLS_USE")]
assert not prefs, prefs
assert not [e for e in entries if e["kind"] == "analytics" and e["name"] == "GetSkin"]
confirm = [e["op"] for e in entries if e["kind"] == "window" and e["id"] == "CONFIRM"]
assert confirm == ["open", "close"], confirm
assert not [e for e in entries if e["kind"] == "window" and e["id"] == "AD_EARN_COIN"], "the button plays the video itself"
PY
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
