#!/usr/bin/env bash
# Whole-game checks of the ad rules, headless, on the `ad` and `prefs` traces: the finish
# interstitial's cooldown and the new-day rule, two groups sharing a cooldown, a daily
# counted group across restarts, and the script step that decides the ad service's answers.
# Usage: ad_checks.sh ROLLGAME CASE (KEEP=1 keeps the work folder and its traces).
set -uo pipefail
rollgame="$1"
case_name="$2"
work=$(mktemp -d -t roll-adchecks-XXXXXX)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_exit() {  # expect_exit CODE args...
    local want="$1"; shift
    "$rollgame" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "rollgame $* exited $got, expected $want; stderr: $(cat "$work/err")"
}

# A race from the race window's start, the pointer held a second.
cat > "$work/race.json" <<'JSON'
[{"wait_for": "msg:PRELOAD_FINISH", "timeout": 10},
 {"do": "start", "grade": 1}, {"do": "press"}, {"wait": 1}, {"do": "release"},
 {"wait_for": "race_end", "timeout": 300}]
JSON

clock=1700000000  # 2023-11-14 22:13 UTC

case "$case_name" in
cooldown)
    # The shipped finish interstitial has cooldown 60: nothing at the race ends of the first
    # 120 s, shown at the first one after. On a later day the first start of the ad layer
    # clears the cooldowns where the country has loginClearAdCd (US), so the first race end
    # shows it; not in a country without the flag (JP). The first start's time is stored once.
    # Seven races: the interstitial of the sixth race end, shown a second after it behind the
    # break screen, is still inside the run.
    expect_exit 0 --headless --autoplay smart --races 7 --seed 3 --data-dir "$work/user" --clock $clock \
        --trace "$work/first" --trace-kinds ad,race_end,prefs
    cp -r "$work/user" "$work/user_jp"
    later=$((clock + 2 * 86400))
    expect_exit 0 --headless --autoplay smart --races 2 --seed 3 --data-dir "$work/user" --clock $later \
        --trace "$work/later_us" --trace-kinds ad,race_end,prefs
    expect_exit 0 --headless --autoplay smart --races 2 --seed 3 --data-dir "$work/user_jp" --clock $later \
        --country JP --trace "$work/later_jp" --trace-kinds ad,race_end,prefs
    python3 - "$work" "$clock" <<'PY' || exit 1
import json, sys
work, clock = sys.argv[1], sys.argv[2]
def read(name): return [json.loads(l) for l in open(f"{work}/{name}")]
def finishes(entries):
    """(time of each race end, what the finish interstitial did: show or none)."""
    out = []
    for i, e in enumerate(entries):
        if e["kind"] != "race_end":
            continue
        answer = [a["op"] for a in entries[i + 1:] if a["kind"] == "ad" and a.get("scene") == "scn_insert_game_start"
                  and a["op"] in ("show", "none")]
        out.append((e["t"], answer[0] if answer else "nothing"))
    return out[:-1]  # the run stops at its last race end, before that finish's interstitial
first = read("first")
ends = finishes(first)
early = [(t, what) for t, what in ends if t < 120]
late = [(t, what) for t, what in ends if t >= 120]
assert early and all(what == "none" for _, what in early), ends
assert late and late[0][1] == "show", ends
stored = [e for e in first if e["kind"] == "prefs" and e.get("key") == "FirstAwakeTime"]
assert [e["value"] for e in stored] == [clock], stored
assert not any(e.get("op") == "cooldowns_cleared" for e in first), "the first day clears nothing"
us, jp = read("later_us"), read("later_jp")
for name, entries, cleared in (("US", us, True), ("JP", jp, False)):
    assert not any(e["kind"] == "prefs" and e.get("key") == "FirstAwakeTime" for e in entries), name
    assert any(e.get("op") == "cooldowns_cleared" for e in entries) == cleared, name
    ends = finishes(entries)
    assert len(ends) == 1 and ends[0][0] < 120, (name, ends)
    assert ends[0][1] == ("show" if cleared else "none"), (name, ends)
PY
    ;;
shared_cooldown)
    # Two placements on two groups: the finish interstitial shows (cooldown 10 is over by the
    # race end; the card is closed once its countdown is over), then a resume in a country
    # with the resume interstitial (DE). Groups with the
    # same cooldown value share its timer, so the resume finds it running and shows nothing;
    # with different values it shows.
    cat > "$work/race_resume.json" <<'JSON'
[{"wait_for": "msg:PRELOAD_FINISH", "timeout": 10},
 {"do": "start", "grade": 1}, {"do": "press"}, {"wait": 1}, {"do": "release"},
 {"wait_for": "race_end", "timeout": 300}, {"wait": 6.5}, {"do": "tap", "target": "AdCardFrame/btnClose"},
 {"wait": 0.5}, {"do": "pause"}, {"wait": 0.5}, {"do": "resume"},
 {"wait": 1}]
JSON
    for awake_cd in 10 12; do
        python3 - "$work/remote_$awake_cd.json" "$awake_cd" <<'PY'
import json, sys
cfg = {"scenes": [{"code": "scn_insert_game_start", "groups": [{"group": "finish"}]},
                  {"code": "scn_insert_awake", "groups": [{"group": "awake"}]}],
       "groups": [{"code": "finish", "cooldown": 10, "units": [{"unit": "f1"}]},
                  {"code": "awake", "cooldown": int(sys.argv[2]), "units": [{"unit": "a1"}]}],
       "units": [{"code": "f1", "platform": "admob", "format": "interstitial"},
                 {"code": "a1", "platform": "unity", "format": "interstitial"}]}
json.dump({"values": {"Ad_Cfg_V6": json.dumps(cfg)}}, open(sys.argv[1], "w"))
PY
        expect_exit 0 --headless --script "$work/race_resume.json" --country DE --remote-config "$work/remote_$awake_cd.json" \
            --trace "$work/trace_$awake_cd" --trace-kinds ad,race_end,msg
    done
    python3 - "$work" <<'PY' || exit 1
import json, sys
work = sys.argv[1]
for awake_cd, shown in ((10, False), (12, True)):
    entries = [json.loads(l) for l in open(f"{work}/trace_{awake_cd}")]
    init = [e for e in entries if e["kind"] == "ad" and e["op"] == "init"]
    assert [e["source"] for e in init] == ["Ad_Cfg_V6"], init
    ops = [(e["op"], e.get("scene")) for e in entries if e["kind"] == "ad" and e["op"] in ("show", "none", "closed")]
    finish = ops.index(("show", "scn_insert_game_start"))
    assert ("closed", "scn_insert_game_start") in ops[finish:], ops
    resumed = [i for i, e in enumerate(entries) if e["kind"] == "msg" and e["type"] == "APPLICATION_PAUSE"
               and e["payload"] is False]
    assert len(resumed) == 1, resumed
    awake = [e["op"] for e in entries[resumed[0]:] if e["kind"] == "ad" and e.get("scene") == "scn_insert_awake"
             and e["op"] in ("show", "none")]
    assert awake == (["show"] if shown else ["none"]), (awake_cd, awake, ops)
PY
    ;;
daily_count)
    # A DAILY_CNT_LIMIT group of weight 3 before the main group: while its stored count is
    # below 3 a load of the placement asks for its unit alone; from its third show on the
    # main group's unit is asked for too. The count is stored at each show and read again by
    # the next run on the same user data folder: two shows, two shows, one show (a run stops
    # at its last race end, before that finish's interstitial, so each run races once more).
    python3 - "$work/remote.json" <<'PY'
import json, sys
cfg = {"scenes": [{"code": "scn_insert_game_start",
                   "groups": [{"group": "daily", "policy": 2, "weight": 3}, {"group": "main"}]}],
       "groups": [{"code": "daily", "units": [{"unit": "d1"}]}, {"code": "main", "units": [{"unit": "m1"}]}],
       "units": [{"code": "d1", "platform": "admob", "format": "interstitial"},
                 {"code": "m1", "platform": "unity", "format": "interstitial"}]}
json.dump({"values": {"Ad_Cfg_V6": json.dumps(cfg)}}, open(sys.argv[1], "w"))
PY
    run=0
    for races in 3 3 2; do
        run=$((run + 1))
        expect_exit 0 --headless --autoplay smart --races $races --seed $run --data-dir "$work/user" \
            --remote-config "$work/remote.json" --trace "$work/run$run" --trace-kinds ad,race_end,prefs
    done
    python3 - "$work" <<'PY' || exit 1
import json, sys
work = sys.argv[1]
key = "AD_scn_insert_game_start_daily_ONLY"
count = 0
counts_seen = []
main_asked_at = []
for run in (1, 2, 3):
    entries = [json.loads(l) for l in open(f"{work}/run{run}")]
    shows = 0
    for e in entries:
        if e["kind"] == "prefs" and e.get("key") == key:
            assert e["value"] == count + 1, (run, count, e)
            count = e["value"]
            counts_seen.append(count)
        if e["kind"] == "ad" and e["op"] == "show":
            assert e["group"] == "daily", (run, e)
            shows += 1
        if e["kind"] == "ad" and e["op"] == "request" and e.get("unit") == "m1":
            assert count >= 3, f"run {run}: the main group was asked for with the count at {count}"
            main_asked_at.append((run, count))
    races = sum(1 for e in entries if e["kind"] == "race_end")
    assert shows == races - 1, (run, shows, races)
assert counts_seen == [1, 2, 3, 4, 5], counts_seen
assert main_asked_at and main_asked_at[0] == (2, 3), main_asked_at
assert any(run == 3 for run, _ in main_asked_at), "the next run reads the stored count"
PY
    ;;
video_then_finish)
    # A finish right after a rewarded double-coin video shows no interstitial; the next one
    # does. The finish interstitial has no cooldown; the double video's group has 100 s, so
    # after the first finish's video the second finish has none to offer and the bot takes
    # the plain coins. A first start two days earlier makes this a new day, which clears the
    # cooldowns, and the group is also that of a placement the ad layer preloads at start-up,
    # so the first finish has its video ready. A run stops at its last race end, before
    # that finish's interstitial: four races for three finishes.
    python3 - "$work/remote.json" <<'PY'
import json, sys
cfg = {"scenes": [{"code": "scn_insert_game_start", "groups": [{"group": "ist"}]},
                  {"code": "scn_video_settle", "groups": [{"group": "rv"}]},
                  {"code": "scn_video_common", "groups": [{"group": "rv"}]}],
       "groups": [{"code": "ist", "cooldown": 0, "units": [{"unit": "i1"}]},
                  {"code": "rv", "cooldown": 100, "units": [{"unit": "v1"}]}],
       "units": [{"code": "i1", "platform": "admob", "format": "interstitial"},
                 {"code": "v1", "platform": "unity", "format": "reward.video"}]}
json.dump({"values": {"Ad_Cfg_V6": json.dumps(cfg)}}, open(sys.argv[1], "w"))
PY
    "$rollgame" --headless --max-seconds 1 --data-dir "$work/user" --clock $((clock - 2 * 86400)) >/dev/null 2>&1 \
        || fail "the first start two days earlier did not run"
    expect_exit 0 --headless --autoplay smart --ads watch --races 4 --seed 3 --data-dir "$work/user" --clock $clock \
        --remote-config "$work/remote.json" --trace - --trace-kinds ad,race_end
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
ends = [i for i, e in enumerate(entries) if e["kind"] == "race_end"]
assert len(ends) == 4, ends
finish_ops = ("show", "none", "finish_skipped_after_video")
answers = []
for i in ends[:3]:
    ops = [e["op"] for e in entries[i + 1:] if e["kind"] == "ad" and e.get("scene") == "scn_insert_game_start"
           and e["op"] in finish_ops]
    answers.append(ops[0] if ops else "nothing")
assert answers == ["show", "finish_skipped_after_video", "show"], answers
videos = [(e["t"], e.get("rewarded")) for e in entries if e["kind"] == "ad" and e["op"] == "closed"
          and e.get("scene") == "scn_video_settle"]
first, second = entries[ends[0]]["t"], entries[ends[1]]["t"]
assert [r for t, r in videos if first < t < second] == [True], videos
assert not [v for v in videos if v[0] > second], "no double video after the second finish (its group cools down)"
PY
    ;;
result)
    # The script step ad_result decides the local service's next answer, even as the first
    # step (before the ad layer exists): the next load of any network, or of one network.
    # The shipped US placements load ist_iron, then ist_admob, then rv_admob, ...
    while IFS='|' read -r step failed; do
        [ -n "$step" ] || continue
        echo "[$step, {\"wait\": 3}]" > "$work/script.json"
        expect_exit 0 --headless --script "$work/script.json" --trace - --trace-kinds ad
        python3 - "$work/out" "$failed" <<'PY' || exit 1
import json, sys
out, failed = sys.argv[1:]
entries = [json.loads(l) for l in open(out)]
unfilled = [e["unit"] for e in entries if e["kind"] == "ad" and e["op"] == "service_load" and not e["fills"]]
assert unfilled == [failed], (unfilled, failed)
assert any(e["kind"] == "ad" and e["op"] == "failed" and e["unit"] == failed for e in entries), failed
PY
    done <<'TABLE'
{"do": "ad_result", "filled": false}|ist_iron
{"do": "ad_result", "network": "admob", "filled": false}|ist_admob
TABLE
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
