#!/usr/bin/env bash
# Whole-process checks of `rollgame --headless`: exit codes, the trace, determinism and
# what a run leaves in its user data folder. Usage: headless_run_checks.sh ROLLGAME CASE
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

case "$case_name" in
bad_arguments)
    # Each bad command line, one a row: the exit status | a fragment of the message (which
    # names the option and the value given) | the arguments after --headless.
    while IFS='|' read -r want fragment args; do
        [ -n "$want" ] || continue
        # shellcheck disable=SC2086
        expect_exit "$want" --headless $args
        grep -qF -- "$fragment" "$work/err" || fail "rollgame --headless $args: message lacks '$fragment': $(cat "$work/err")"
    done <<'TABLE'
2|--bogus|--bogus
2|--seed|--seed
2|--seed: expects a whole number from 0 to 18446744073709551615, not '-1'|--seed -1
2|not '18446744073709551616'|--seed 18446744073709551616
2|not '1.5'|--seed 1.5
2|--seed: At Most 1|--seed 1 --seed 2
2|--max-seconds: expects seconds above 0, up to 1e7 (about 115 days), not 'nan'|--max-seconds nan
2|not 'inf'|--max-seconds inf
2|not '-1'|--max-seconds -1
2|not '0'|--max-seconds 0
2|not '1e8'|--max-seconds 1e8
2|--frame-dt: expects seconds from 0.0001 to 1, not 'nan'|--frame-dt nan
2|not '0'|--frame-dt 0
2|not 'abc'|--frame-dt abc
2|not '2'|--frame-dt 2
2|--clock: expects seconds since 1970 from 0 to 4102444800 (2100-01-01 UTC), not 'nan'|--clock nan
2|not '1e20'|--clock 1e20
2|not '-1'|--clock -1
2|not '-inf'|--clock -inf
2|--screenshot-at: expects seconds from 0 to 1e7, not 'nan'|--screenshot-at nan
2|not '-0.5'|--screenshot-at -0.5
2|--races: expects a whole number from 1 to 10000, not '10001'|--races 10001
2|not '2147483648'|--races 2147483648
2|--level: expects a whole number from 1 to 1000000, not '2147483647'|--level 2147483647
2|not '-3'|--level -3
2|--window: expects WIDTHxHEIGHT, each 16 to 8192 pixels, e.g. 720x1280, not '0x0'|--window 0x0
2|not '99999999999x10'|--window 99999999999x10
2|--trace-kinds: expects a comma list of trace kinds, not ',,'|--trace-kinds ,,
2|unknown trace kind 'nonsense'|--trace-kinds msg,nonsense
2|--lang: expects a language code such as en, de or pt-BR, not '../fr'|--lang ../fr
2|--country: expects a country code such as US, not 'U'|--country U
2|--ads: unknown ads choice 'maybe' (known: watch, skip)|--ads maybe
2|--ui-preview: expects Package/Component, e.g. Lobby/FinishFrame, not 'Preview/'|--ui-preview Preview/
2|--data-root|--data-root /nonexistent/folder
2|--script|--script /nonexistent/script.json
TABLE
    # Empty values would silently mean "none" or "the default".
    for option in --trace --data-dir --scene --frame-times --trace-kinds --lang --track; do
        expect_exit 2 --headless "$option" ""
        grep -qF -- "$option" "$work/err" || fail "an empty $option is not refused by name: $(cat "$work/err")"
    done
    # The extremes of each range and the other number forms still run.
    expect_exit 0 --headless --seed 18446744073709551615 --clock 4102444800 --frame-dt 1 --max-seconds 2
    expect_exit 0 --headless --seed 0x10 --clock 0 --frame-dt 0.0001 --max-seconds 0.001
    ;;
trace_write_errors)
    # A trace that cannot be written fails the run, naming the file and the reason: a full
    # disk, then a reader that has gone away.
    expect_exit 1 --headless --max-seconds 1 --trace "$work/no/such/folder/trace"
    grep -qF "cannot write the trace to '$work/no/such/folder/trace': No such file or directory" "$work/err" \
        || fail "an unopenable trace is not reported: $(cat "$work/err")"
    expect_exit 1 --headless --max-seconds 1 --trace /dev/full
    grep -qF "cannot write the trace to '/dev/full': No space left on device" "$work/err" \
        || fail "a full disk is not reported: $(cat "$work/err")"
    "$rollgame" --headless --max-seconds 30 --trace - 2>"$work/err" | head -c 10 >/dev/null
    got=${PIPESTATUS[0]}
    [ "$got" -eq 1 ] || fail "a closed trace pipe exited $got, expected 1; stderr: $(cat "$work/err")"
    grep -qF "cannot write the trace to standard output: Broken pipe" "$work/err" \
        || fail "a closed pipe is not reported: $(cat "$work/err")"
    ! grep -q "30.00 simulated seconds" "$work/err" || fail "the run went on after its trace was lost"
    ;;
race_arguments)
    # The race flags refuse what they cannot mean, naming the value and what would do.
    expect_exit 2 --headless --autoplay clever
    grep -q "clever" "$work/err" || fail "a bad --autoplay value is not named: $(cat "$work/err")"
    grep -q "none, hold, smart, random" "$work/err" || fail "the --autoplay policies are not listed: $(cat "$work/err")"
    for args in "--autoplay" "--autoplay Smart" "--races 0" "--races -2" "--races two" \
                "--level 0" "--level 1.5" "--level"; do
        # shellcheck disable=SC2086
        expect_exit 2 --headless $args
        [ -s "$work/err" ] || fail "no message for bad arguments: $args"
    done
    ;;
trace_to_stdout)
    expect_exit 0 --headless --max-seconds 5 --trace - --data-dir "$work/user"
    [ -s "$work/out" ] || fail "no trace lines on standard output"
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
lines = open(sys.argv[1]).read().splitlines()
for n, line in enumerate(lines, 1):
    e = json.loads(line)
    for key in ("t", "f", "kind"):
        assert key in e, f"line {n} lacks {key}: {line}"
kinds = [json.loads(l)["kind"] for l in lines]
assert kinds[0] == "run" and kinds[-1] == "run", kinds
end = json.loads(lines[-1])
assert abs(end["t"] - 5.0) < 0.05, end
PY
    ;;
same_seed_same_trace)
    expect_exit 0 --headless --seed 7 --clock 1700000000 --max-seconds 3 --trace "$work/a" --data-dir "$work/ua"
    expect_exit 0 --headless --seed 7 --clock 1700000000 --max-seconds 3 --trace "$work/b" --data-dir "$work/ub"
    # The data folder is named in the run entry; everything else must match line for line.
    diff <(grep -v '"data_dir"' "$work/a") <(grep -v '"data_dir"' "$work/b") >/dev/null \
        || fail "two runs with the same seed and clock traced differently"
    ;;
window_fallback)
    # Without a display the window module still loads (its code resolves against the
    # executable's) and says why no window opened; without the module beside the executable
    # the run says it cannot load it. Both then run headless.
    SDL_VIDEODRIVER=dummy expect_exit 0 --max-seconds 0.5 --data-dir "$work/ua"
    grep -q "cannot open a window" "$work/err" || fail "no reason from the window module: $(cat "$work/err")"
    grep -q "running headless instead" "$work/err" || fail "no headless fallback: $(cat "$work/err")"
    mkdir -p "$work/alone"
    cp "$rollgame" "$work/alone/rollgame"
    rollgame="$work/alone/rollgame" expect_exit 0 --max-seconds 0.5 --data-dir "$work/ub"
    grep -q "cannot load the window module $work/alone/rollgame_window.so" "$work/err" \
        || fail "the missing window module is not named: $(cat "$work/err")"
    grep -q "running headless instead" "$work/err" || fail "no headless fallback without the module: $(cat "$work/err")"
    ;;
bad_data)
    # A data folder whose physics layer file is malformed, then one without a start scene:
    # each run refuses with status 1 and names what is wrong.
    mkdir -p "$work/data/bundle" "$work/data/scenes"
    echo '{"objects": []}' > "$work/data/scenes/Preload.json"
    echo '{"only": {"9": "x"}}' > "$work/data/bundle/physicsLayers.json"
    expect_exit 1 --headless --max-seconds 1 --data-root "$work/data"
    grep -q "physicsLayers.json" "$work/err" || fail "the malformed layer file is not named: $(cat "$work/err")"
    echo '{"only": {}}' > "$work/data/bundle/physicsLayers.json"
    rm "$work/data/scenes/Preload.json"
    expect_exit 1 --headless --max-seconds 1 --data-root "$work/data"
    grep -q "scenes/Preload" "$work/err" || fail "the missing start scene is not named: $(cat "$work/err")"
    ;;
script_lifecycle)
    # Lifecycle steps reach the game as the operating system's calls would, in order, on
    # the frame after the step; the run ends with the script.
    cat > "$work/script.json" <<'JSON'
[{"wait": 0.5}, {"do": "press"}, {"wait": 0.1}, {"do": "release"},
 {"do": "pause"}, {"wait": 0.2}, {"do": "resume"}, {"do": "focus_lost"}, {"do": "focus_gained"},
 {"do": "quit"}]
JSON
    expect_exit 0 --headless --script "$work/script.json" --trace - --trace-kinds app,script,run
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
app = [(e["op"], e.get("value")) for e in entries if e["kind"] == "app"]
assert app == [("pause", True), ("pause", False), ("focus", False), ("focus", True), ("quit", None)], app
steps = [e["step"] for e in entries if e["kind"] == "script"]
assert steps == list(range(1, 11)), steps
first_wait = next(e for e in entries if e["kind"] == "script" and e["step"] == 1)
assert 0.5 <= first_wait["t"] < 0.5 + 1 / 45 + 1e-6, first_wait
end = entries[-1]
assert end["kind"] == "run" and end["status"] == 0 and end["t"] < 2, end
PY
    ;;
script_errors)
    # A bad step is refused before the run starts, naming the file and the step; a wait for
    # an event that never comes fails the run when its timeout is up.
    echo '[{"wait": 1}, {"do": "jump"}]' > "$work/bad.json"
    expect_exit 1 --headless --script "$work/bad.json"
    grep -q 'bad.json: step 2: unknown "do": "jump"' "$work/err" || fail "bad step not named: $(cat "$work/err")"
    echo '[{"wait_for": "window_open:FINISH"}]' > "$work/bad.json"
    expect_exit 1 --headless --script "$work/bad.json"
    grep -q 'step 1: "wait_for" needs a "timeout"' "$work/err" || fail "missing timeout not named: $(cat "$work/err")"
    echo '[{"wait_for": "msg:RACING_WHEEL_GAME_START", "timeout": 1}]' > "$work/wait.json"
    expect_exit 1 --headless --script "$work/wait.json"
    grep -q 'wait.json: step 1: no msg:RACING_WHEEL_GAME_START within 1 s' "$work/err" \
        || fail "timeout not reported: $(cat "$work/err")"
    for event in "track:SandCollider:enter" "track:SandCollider::0" "track::enter:0" "track:SandCollider:enter:x"; do
        echo "[{\"wait_for\": \"$event\", \"timeout\": 1}]" > "$work/bad.json"
        expect_exit 1 --headless --script "$work/bad.json"
        grep -q 'step 1: "wait_for" must be' "$work/err" || fail "bad track event $event not refused: $(cat "$work/err")"
    done
    # A clock jump out of any sound range is refused before the run begins; one that would
    # take this run's clock past 2100 fails at its step, naming where the clock would land;
    # a large jump within range reaches the stored quit time as it is.
    echo '[{"wait": 0.1}, {"do": "advance_clock", "seconds": 1e308}]' > "$work/clock.json"
    expect_exit 1 --headless --clock 1700000000 --script "$work/clock.json"
    grep -qF 'clock.json: step 2: "seconds" of "advance_clock" must be a number from -4102444800 to 4102444800, not 1e+308' \
        "$work/err" || fail "a clock jump of 1e308 is not refused: $(cat "$work/err")"
    ! grep -q "run of scene" "$work/err" || fail "the run began although its script is bad"
    echo '[{"wait": 0.1}, {"do": "advance_clock", "seconds": 3000000000}]' > "$work/clock.json"
    expect_exit 1 --headless --clock 1700000000 --script "$work/clock.json"
    grep -qF 'clock.json: step 2 {"do":"advance_clock","seconds":3000000000}: the clock would go to 4700000000 s since 1970' \
        "$work/err" || fail "a clock jump past 2100 is not refused at its step: $(cat "$work/err")"
    echo '[{"wait": 0.1}, {"do": "advance_clock", "seconds": 2000000000}, {"do": "quit"}]' > "$work/clock.json"
    expect_exit 0 --headless --clock 1700000000 --script "$work/clock.json" --trace - --trace-kinds prefs
    grep -qF '"key":"QUIT_APP_TIME","value":"3700000000"' "$work/out" \
        || fail "the quit time after a clock jump is not the jumped clock: $(cat "$work/out")"
    echo '[{"wait": 10}]' > "$work/long.json"
    expect_exit 1 --headless --script "$work/long.json" --max-seconds 2
    grep -q 'max-seconds reached before the script ended' "$work/err" || fail "unfinished script not reported"
    # Without --headless a script plays the window (here, with no display, the headless run
    # the window run falls back to).
    echo '[{"wait": 0.1}]' > "$work/short.json"
    env -u DISPLAY -u WAYLAND_DISPLAY "$rollgame" --script "$work/short.json" --max-seconds 5 >"$work/out" 2>"$work/err" \
        || fail "a script without --headless does not play: $(cat "$work/err")"
    ;;
user_data_folder)
    expect_exit 0 --headless --max-seconds 1 --data-dir "$work/user"
    [ -f "$work/user/prefs.db" ] || fail "no settings database in the user data folder"
    ;;
second_instance)
    # A second copy of the game on a data folder in use is refused, naming the folder;
    # once the first has gone the folder can be used again.
    "$rollgame" --headless --autoplay smart --races 1000 --data-dir "$work/user" --trace "$work/first" \
        >/dev/null 2>&1 &
    first=$!
    for _ in $(seq 200); do [ -s "$work/first" ] && break; sleep 0.05; done
    [ -s "$work/first" ] || { kill -9 "$first"; fail "the first copy did not start"; }
    expect_exit 1 --headless --max-seconds 1 --data-dir "$work/user"
    kill -9 "$first"; wait "$first" 2>/dev/null
    grep -q "in use by another copy of the game" "$work/err" || fail "the refusal does not say why: $(cat "$work/err")"
    grep -q "$work/user" "$work/err" || fail "the refusal does not name the folder: $(cat "$work/err")"
    expect_exit 0 --headless --max-seconds 1 --data-dir "$work/user"
    ;;
ui_preview)
    expect_exit 0 --headless --ui-preview Preview/Main --max-seconds 0.5
    expect_exit 1 --headless --ui-preview NoSuchPackage/Main --max-seconds 0.5
    grep -q "UI/NoSuchPackage" "$work/err" || fail "a missing preview package is not named: $(cat "$work/err")"
    expect_exit 1 --headless --ui-preview Preview/NoSuchComponent --max-seconds 0.5
    grep -q "NoSuchComponent" "$work/err" || fail "a missing preview component is not named: $(cat "$work/err")"
    expect_exit 2 --headless --ui-preview Preview
    ;;
smart_one_race)
    # One race by the smart bot from a fresh profile: one race_end with a rank, the slot the
    # wheel stopped in and that slot's coins; the finish window opens with those coins (its
    # plain button pays them, after the run's one race) and a win raises the level at once.
    expect_exit 0 --headless --autoplay smart --seed 3 --trace - --trace-kinds race_end,prefs,window,run
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
ends = [e for e in entries if e["kind"] == "race_end"]
assert len(ends) == 1, ends
end = ends[0]
keys = ["t", "f", "kind", "level", "asset", "rank", "slot", "coins", "time", "pickups", "names"]
assert list(end) == keys, list(end)
assert end["level"] == 1 and end["asset"] == 1, end
assert end["rank"] in range(4) and end["slot"] in range(10), end
assert end["coins"] == 80 + 5 * end["slot"], end
assert 0 < end["time"] < 120, end
assert len(end["names"]) == 4 and len(end["pickups"]) == 2, end
gold = [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == "gold"]
assert gold == [], (gold, end)
finish = [e for e in entries if e["kind"] == "window" and e["id"] == "FINISH"]
assert [(e["op"], e["args"], e["f"]) for e in finish] == [("open", [end["coins"]], end["f"])], (finish, end)
levels = [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == "RACING_WHEEL_LEVEL_NUMBER"]
assert levels == ([2] if end["rank"] == 0 else []), (levels, end)
assert entries[-1]["kind"] == "run" and entries[-1]["status"] == 0, entries[-1]
PY
    # --level stores the level before start-up: the race is built for it.
    expect_exit 0 --headless --autoplay hold --level 4 --trace - --trace-kinds race_end
    python3 -c 'import json,sys; e=json.loads(open(sys.argv[1]).read()); assert e["level"] == 4, e' "$work/out" \
        || fail "--level 4 did not race level 4: $(cat "$work/out")"
    ;;
same_seed_same_race)
    # A whole race traced with every kind, per-step messages too, twice per policy: the same
    # seed gives the same trace line for line (the data folder line aside).
    for policy in smart random; do
        for run in a b; do
            expect_exit 0 --headless --autoplay "$policy" --seed 11 --clock 1700000000 --trace "$work/$policy.$run" \
                --trace-kinds run,msg,msg_all,window,prefs,race_end,log,audio,device,app
        done
        grep -q '"kind":"race_end"' "$work/$policy.a" || fail "$policy: no race_end in the trace"
        a=$(grep -v '"data_dir"' "$work/$policy.a" | sha256sum)
        b=$(grep -v '"data_dir"' "$work/$policy.b" | sha256sum)
        [ "$a" = "$b" ] || fail "$policy: two runs with seed 11 traced differently: $(diff <(grep -v '"data_dir"' "$work/$policy.a") <(grep -v '"data_dir"' "$work/$policy.b") | head -5)"
    done
    ;;
three_races)
    # --races 3: the run ends after the third race_end; each race after a win is the next
    # level, after a loss the same one; the coins add up: the finish window of each race but
    # the last (still open when the run ends) pays its slot, and each upgrade the smart bot
    # buys between races costs its level's price, stored with it.
    expect_exit 0 --headless --autoplay smart --races 3 --seed 2 --trace - --trace-kinds race_end,prefs,run
    python3 - "$work/out" "$root/data/cfg/RacingWheelModelData.json" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
tuning = json.load(open(sys.argv[2]))
prices = {"RACING_WHEEL_ADD_SPEED_LEVEL": tuning["GoldAddSpeed"], "RACING_WHEEL_MAX_SPEED_LEVEL": tuning["GoldAddMaxSpeed"]}
ends = [e for e in entries if e["kind"] == "race_end"]
assert len(ends) == 3, ends
for a, b in zip(ends, ends[1:]):
    assert b["level"] == a["level"] + (1 if a["rank"] == 0 else 0), (a, b)
expected, bought = 0, 0
for e in entries:
    if e["kind"] == "race_end" and e is not ends[-1]:
        expected += e["coins"]
    elif e["kind"] == "prefs" and e["key"] in prices:
        expected -= prices[e["key"]][e["value"] - 1]
        bought += 1
gold = [e["value"] for e in entries if e["kind"] == "prefs" and e["key"] == "gold"]
assert gold[-1] == expected, (gold, ends)
assert bought > 0, "the smart bot buys an upgrade once its coins cover one"
last = entries[-1]
assert last["kind"] == "run" and last["status"] == 0, last
assert last["t"] - ends[-1]["t"] < 0.1, "the run goes on after the third race"
PY
    ;;
races_time_limit)
    # A racing run whose time is up before its races are done has not done as asked.
    expect_exit 1 --headless --autoplay smart --races 2 --max-seconds 4
    grep -q -- "--max-seconds reached after 0 of 2 races" "$work/err" || fail "unfinished races not reported: $(cat "$work/err")"
    ;;
start_flow)
    # The start-up flow as a script sees it: the preload window opens, the race scene comes in
    # under the wait pane, the race is built, a second later the preload window closes and the
    # race window opens; then a race is run.
    cat > "$work/flow.json" <<'JSON'
[{"wait_for": "window_open:PRELOAD", "timeout": 5},
 {"wait_for": "msg:PRELOAD_FINISH", "timeout": 10},
 {"do": "start", "grade": 1}, {"do": "press"}, {"wait": 1}, {"do": "release"},
 {"wait_for": "race_end", "timeout": 300}]
JSON
    expect_exit 0 --headless --script "$work/flow.json" --trace - --trace-kinds msg,window,log,race_end,script,run,ad
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
def what(e):
    if e["kind"] == "ad": return "ad " + e["op"]
    if e["kind"] == "window": return "window %s %s" % (e["op"], e["id"])
    if e["kind"] == "msg": return "msg " + e["type"]
    if e["kind"] == "log": return "log %s %s" % (e["level"], e["text"])
    return e["kind"]
flow = [what(e) for e in entries
        if e["kind"] in ("window", "race_end")
        or (e["kind"] == "ad" and e["op"] == "layer_start")
        or (e["kind"] == "msg" and e["type"] in ("LB_SCENE_COMPLETE", "THIRD_INITILIZED", "PRELOAD_FINISH",
                                                  "RACING_WHEEL_GAME_START"))
        or (e["kind"] == "log" and e["level"] == "warn")
        or (e["kind"] == "log" and "SceneManager" in e["text"])]
assert flow == ['log info SceneManager: scene "Preload" loaded', "window open PRELOAD", "msg LB_SCENE_COMPLETE",
                'log info SceneManager: scene "Demo0" loaded', "msg THIRD_INITILIZED", "ad layer_start",
                "msg THIRD_INITILIZED", "window close PRELOAD",
                "msg PRELOAD_FINISH", "window open RACING_WHEEL", "msg RACING_WHEEL_GAME_START",
                "race_end", "window open FINISH"], flow
# The first THIRD_INITILIZED is the race controller's; the ad layer sends the other one.
t = {}
for e in entries:
    t.setdefault(what(e), e["t"])
assert 1.0 - 1e-6 <= t["window close PRELOAD"] - t["msg THIRD_INITILIZED"] < 1.0 + 1 / 45 + 1e-6, t
steps = [e for e in entries if e["kind"] == "script"]
assert [s["step"] for s in steps] == list(range(1, 8)), steps
assert entries[-1]["kind"] == "run" and entries[-1]["status"] == 0, entries[-1]
PY
    ;;
remote_config)
    # The local remote-configuration service: values published in --remote-config FILE or in
    # remote_config.json of the user data folder come after their latency and are put in force
    # (the ignore list follows them); a file that is missing, not JSON or too slow to answer
    # is named in the log with the problem, the defaults stay, and a race is still played.
    cat > "$work/race.json" <<'JSON'
[{"wait_for": "msg:PRELOAD_FINISH", "timeout": 10},
 {"do": "start", "grade": 1}, {"do": "press"}, {"wait": 1}, {"do": "release"},
 {"wait_for": "race_end", "timeout": 300}]
JSON
    echo '[{"wait": 14}]' > "$work/wait.json"
    echo '{"latency": 0.5, "values": {"Ignore_Event": "game_end,Lotto", "and_store_ShowNativeAd": false}}' > "$work/good.json"
    printf '{"values": {\n  "Ignore_Event": "game_end",\n}}' > "$work/bad.json"
    echo '{"latency": 12, "values": {"Ignore_Event": "game_end"}}' > "$work/slow.json"
    mkdir -p "$work/user"
    cp "$work/good.json" "$work/user/remote_config.json"
    # name | arguments | what the fetch's trace says | the error's fragment ("" = none)
    while IFS='|' read -r name args fetched fragment; do
        [ -n "$name" ] || continue
        # shellcheck disable=SC2086
        expect_exit 0 --headless $args --trace - --trace-kinds sdk,log,race_end,run
        python3 - "$work/out" "$name" "$fetched" "$fragment" <<'PY' || exit 1
import json, sys
out, name, fetched, fragment = sys.argv[1:]
entries = [json.loads(l) for l in open(out)]
events = [e for e in entries if e["kind"] == "sdk" and e.get("name") == "remote_config_fetched"]
assert len(events) == 1, (name, events)
got = {k: v for k, v in events[0].items() if k in ("ok", "keys", "reason")}
assert json.dumps(got, sort_keys=True).find(fetched) >= 0, (name, got, fetched)
ignores = [e for e in entries if e["kind"] == "sdk" and e["op"] == "SetIgnoreEvent"]
errors = [e["text"] for e in entries if e["kind"] == "log" and e["level"] == "error"]
if fragment:
    assert ignores == [], (name, ignores)
    assert any(fragment in t for t in errors), (name, errors)
else:
    assert [e["events"] for e in ignores] == ["game_end,Lotto"], (name, ignores)
    assert errors == [], (name, errors)
    assert events[0]["t"] - [e for e in entries if e.get("op") == "FetchRemoteConfig"][0]["t"] >= 0.5 - 1e-6
if name != "slow":
    assert any(e["kind"] == "race_end" for e in entries), (name, "no race")
assert entries[-1]["kind"] == "run" and entries[-1]["status"] == 0, (name, entries[-1])
PY
    done <<TABLE
named file|--script $work/race.json --remote-config $work/good.json|"keys": ["Ignore_Event", "and_store_ShowNativeAd"], "ok": true|
user data folder|--script $work/race.json --data-dir $work/user|"keys": ["Ignore_Event", "and_store_ShowNativeAd"], "ok": true|
missing|--script $work/race.json --remote-config $work/none.json|"ok": false|remote values file '$work/none.json' cannot be read
not JSON|--script $work/race.json --remote-config $work/bad.json|"ok": false|remote values file '$work/bad.json' line 3, column 1: 
slow|--script $work/wait.json --remote-config $work/slow.json|"ok": true|the remote values came 12.
TABLE
    ;;
settings_language_flow)
    # A player's way through the frame of the app: after the start flow the settings button,
    # the sound bar (both channels off, stored), the language bar, Japanese in the language
    # window; the game starts again at the start scene with the Japanese texts. A second start
    # on the same data folder keeps the first start time, the language and the sound switches.
    cat > "$work/flow.json" <<'JSON'
[{"wait_for": "window_open:RACING_WHEEL", "timeout": 10},
 {"do": "tap", "target": "GameMain/btnSet"},
 {"wait_for": "window_open:SETTING", "timeout": 2},
 {"do": "tap", "target": "SettingWindow/frmBtn/barSound"},
 {"do": "tap", "target": "SettingWindow/frmBtn/barLangue"},
 {"wait_for": "window_open:LANGUE", "timeout": 2},
 {"do": "tap", "target": "LangueWindow/lstLangue/ja"},
 {"wait_for": "window_open:PRELOAD", "timeout": 5},
 {"wait_for": "msg:PRELOAD_FINISH", "timeout": 10}]
JSON
    expect_exit 0 --headless --script "$work/flow.json" --data-dir "$work/user" --clock 1700000000 --trace - \
        --trace-kinds msg,window,log,prefs,audio,run
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
def what(e):
    if e["kind"] == "window": return "window %s %s" % (e["op"], e["id"])
    if e["kind"] == "msg": return "msg " + e["type"]
    if e["kind"] == "prefs": return "prefs %s=%s" % (e["key"], e["value"])
    if e["kind"] == "log": return "log " + e["text"]
    if e["kind"] == "audio": return "audio %s %s %s" % (e["op"], e["channel"], e.get("volume"))
    return e["kind"]
flow = [what(e) for e in entries
        if e["kind"] == "window" or (e["kind"] == "msg" and e["type"] == "PRELOAD_FINISH")
        or (e["kind"] == "prefs" and e["key"] in ("sfx_mute", "music_mute", "langue_code", "FirstAwakeTime"))
        or (e["kind"] == "log" and e["text"].startswith("LangueModel:"))
        or (e["kind"] == "audio" and e["channel"] == "music")]
want = ["prefs sfx_mute=0", "prefs music_mute=0", "prefs FirstAwakeTime=1700000000",
        "log LangueModel: 34 code texts of en_US loaded", "log LangueModel: 110 UI texts of en_US loaded",
        "window open PRELOAD", "window close PRELOAD", "msg PRELOAD_FINISH", "audio play music 1.0",
        "window open RACING_WHEEL", "window open SETTING", "prefs sfx_mute=1", "audio volume music 0.0",
        "prefs music_mute=1", "window open LANGUE", "prefs langue_code=ja", "window close RACING_WHEEL",
        "window close SETTING", "window close LANGUE",
        "log LangueModel: 34 code texts of ja loaded", "log LangueModel: 110 UI texts of ja loaded",
        "window open PRELOAD", "window close PRELOAD", "msg PRELOAD_FINISH", "window open RACING_WHEEL"]
assert flow == want, "\n".join(flow)
assert entries[-1]["kind"] == "run" and entries[-1]["status"] == 0, entries[-1]
PY
    expect_exit 0 --headless --max-seconds 2 --data-dir "$work/user" --clock 1700090000 --trace - \
        --trace-kinds msg,log,prefs,audio
    grep -q '"key":"FirstAwakeTime"' "$work/out" && fail "a second start stores the first start time again"
    grep -qF 'LangueModel: 34 code texts of ja loaded' "$work/out" || fail "the chosen language is not kept: $(cat "$work/out")"
    grep -qF '"key":"music_mute","value":1' "$work/out" || fail "the music switch is not kept: $(cat "$work/out")"
    grep -qF '"op":"play","channel":"music","clip":"Sound/bg","loop":true,"volume":0.0' "$work/out" \
        || fail "the kept music switch is not honoured when the music starts: $(grep audio "$work/out")"
    ;;
first_start)
    # The first start on a data folder stores its time and tells the attribution service it is
    # the first; a second start on the same folder finds the stored time and is not the first.
    expect_exit 0 --headless --max-seconds 0.5 --clock 1700000000 --data-dir "$work/user" --trace - --trace-kinds prefs,sdk
    grep -qF '"key":"FirstAwakeTime","value":"1700000000"' "$work/out" || fail "the first start time is not stored: $(cat "$work/out")"
    grep -qF '"op":"ConfigureAttribution","app_id":"roll-local-attribution","first_start":true' "$work/out" \
        || fail "the first start is not told: $(cat "$work/out")"
    expect_exit 0 --headless --max-seconds 0.5 --clock 1700090000 --data-dir "$work/user" --trace - --trace-kinds prefs,sdk
    grep -q '"key":"FirstAwakeTime"' "$work/out" && fail "a later start stores the first start time again: $(cat "$work/out")"
    grep -qF '"first_start":false' "$work/out" || fail "a later start is told it is the first: $(cat "$work/out")"
    ;;
script_race)
    # A script starts the race with grade 0 and plays it with presses and releases; the
    # run ends with the script once the wheel has stopped.
    cat > "$work/race.json" <<'JSON'
[{"wait": 0.5}, {"do": "start", "grade": 0}, {"wait": 0.3}, {"do": "press"}, {"wait": 1.5},
 {"do": "release"}, {"wait": 0.5}, {"do": "press"}, {"wait_for": "race_end", "timeout": 300}]
JSON
    expect_exit 0 --headless --script "$work/race.json" --trace - --trace-kinds msg,race_end,script,run
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
starts = [e for e in entries if e["kind"] == "msg" and e["type"] == "RACING_WHEEL_GAME_START"]
assert len(starts) == 1 and starts[0]["payload"] == 0, starts
assert 0.5 <= starts[0]["t"] < 0.5 + 1 / 45 + 1e-6, starts[0]
ends = [e for e in entries if e["kind"] == "race_end"]
assert len(ends) == 1 and ends[0]["coins"] == 80 + 5 * ends[0]["slot"], ends
assert entries[-1]["kind"] == "run" and entries[-1]["status"] == 0, entries[-1]
PY
    echo '[{"do": "start", "grade": 3}]' > "$work/bad.json"
    expect_exit 1 --headless --script "$work/bad.json"
    grep -q 'bad.json: step 1: "grade" of "start" must be 0, 1 or 2' "$work/err" || fail "bad grade not named: $(cat "$work/err")"
    ;;
race_window_start)
    # The race starts from the race window: a tap on its play area reads the swinging needle
    # (armed when the window opens, swinging -80..80 degrees from 0.1 s on, 0.7 s each way),
    # and the start signal carries its grade. One row: seconds from the window's opening to
    # the tap | the grade (early: the slow start; half-way up: 1; near the top: perfect).
    while IFS='|' read -r delay grade; do
        [ -n "$delay" ] || continue
        cat > "$work/start.json" <<JSON
[{"wait_for": "window_open:RACING_WHEEL", "timeout": 10}, {"wait": $delay},
 {"do": "tap", "target": "GameMain/clickRandom"},
 {"wait_for": "msg:RACING_WHEEL_GAME_START", "timeout": 1}]
JSON
        expect_exit 0 --headless --script "$work/start.json" --trace - --trace-kinds msg,window
        python3 - "$work/out" "$delay" "$grade" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
delay, grade = float(sys.argv[2]), int(sys.argv[3])
opened = [e for e in entries if e["kind"] == "window" and e["op"] == "open" and e["id"] == "RACING_WHEEL"]
starts = [e for e in entries if e["kind"] == "msg" and e["type"] == "RACING_WHEEL_GAME_START"]
assert len(opened) == 1 and len(starts) == 1, (opened, starts)
assert starts[0]["payload"] == grade, f"a tap {delay} s after the window opened gave grade {starts[0]['payload']}, not {grade}"
assert starts[0]["t"] - opened[0]["t"] < delay + 0.1, (opened, starts)
PY
    done <<'TABLE'
0.15|2
0.45|1
0.8|0
TABLE
    ;;
race_window_upgrade)
    # A whole race through the race window: a perfect start from the gauge, a race to the
    # stop (a win), the finish window's plain button on its coin page (paid) and its skin
    # page, then, once the race window is ready again, an acceleration upgrade bought with
    # its button: the coins fall by the first price and the level is stored with them.
    cat > "$work/race.json" <<'JSON'
[{"wait_for": "window_open:RACING_WHEEL", "timeout": 10}, {"wait": 0.8},
 {"do": "tap", "target": "GameMain/clickRandom"}, {"wait": 0.3}, {"do": "press"},
 {"wait_for": "race_end", "timeout": 120}, {"do": "release"}, {"wait": 1.5},
 {"do": "tap", "target": "FinishFrane/noAdBtn"}, {"wait": 3},
 {"do": "tap", "target": "FinishFrane/noAdBtn"}, {"wait_for": "window_close:FINISH", "timeout": 5}, {"wait": 0.5},
 {"do": "tap", "target": "GameMain/btnAddSpeed"}, {"wait": 0.2}]
JSON
    expect_exit 0 --headless --seed 4 --script "$work/race.json" --trace - --trace-kinds msg,race_end,prefs
    python3 - "$work/out" "$root/data/cfg/RacingWheelModelData.json" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
price = json.load(open(sys.argv[2]))["GoldAddSpeed"][0]
starts = [e for e in entries if e["kind"] == "msg" and e["type"] == "RACING_WHEEL_GAME_START"]
assert [s["payload"] for s in starts] == [0], starts
ends = [e for e in entries if e["kind"] == "race_end"]
assert len(ends) == 1, ends
coins = ends[0]["coins"]
assert coins >= price, f"the race paid {coins}, less than the upgrade's {price}: pick another seed"
prefs = [e for e in entries if e["kind"] == "prefs" and e["t"] >= ends[0]["t"]]
gold = [e["value"] for e in prefs if e["key"] == "gold"]
assert gold == [coins, coins - price], gold
level = [e["value"] for e in prefs if e["key"] == "RACING_WHEEL_ADD_SPEED_LEVEL"]
assert level == [1], level
won = [e["value"] for e in prefs if e["key"] == "RACING_WHEEL_LEVEL_NUMBER"]
assert ends[0]["rank"] == 0 and won == [2], (won, ends)
PY
    ;;
readme_script)
    # The README's own example of a script that races, taken from the README as written: its
    # start comes at frame 0, while the race is still being built; the signal is held until
    # the race waits for it, so the race starts at once and its race_end arrives.
    python3 - "$(dirname "$0")/../../README.md" "$work/readme.json" <<'PY' || fail "no example script in the README"
import json, re, sys
text = open(sys.argv[1]).read()
m = re.search(r"A\s+script\s+that\s+races:\s+`([^`]*)`", text)
assert m, "README: no 'A script that races' example"
steps = json.loads(m.group(1))
assert steps[0] == {"do": "start", "grade": 0}, steps[0]
json.dump(steps, open(sys.argv[2], "w"))
PY
    expect_exit 0 --headless --script "$work/readme.json" --trace - --trace-kinds msg,race_end,script,run
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
starts = [e for e in entries if e["kind"] == "msg" and e["type"] == "RACING_WHEEL_GAME_START"]
assert len(starts) == 1 and starts[0]["payload"] == 0, starts
built = next(e for e in entries if e["kind"] == "msg" and e["type"] == "THIRD_INITILIZED")
assert starts[0]["f"] == built["f"], ("the held start goes out in the frame after the race is built", starts, built)
ends = [e for e in entries if e["kind"] == "race_end"]
assert len(ends) == 1 and ends[0]["coins"] == 80 + 5 * ends[0]["slot"], ends
assert entries[-1]["kind"] == "run" and entries[-1]["status"] == 0, entries[-1]
PY
    ;;
track_choice)
    # --track races the named pieces (ids too) instead of the level file, AI wheels and
    # all; a piece the race scene's catalogue lacks, or a list without End last, is a bad
    # argument naming the piece and the known names.
    while read -r list want; do
        expect_exit 2 --headless --max-seconds 1 --track "$list"
        grep -q -- "--track: $want" "$work/err" || fail "--track $list: expected '$want' in: $(cat "$work/err")"
    done <<'CASES'
Straight30,NoSuchPiece,End unknown piece 'NoSuchPiece' (known: Straight20 (0), End (1), Straight10 (2)
Straight30,999,End unknown piece '999'
Straight30,,End an empty piece name
straight30,End unknown piece 'straight30'
Straight30,Boost20 a track ends with the End piece
CASES
    expect_exit 2 --headless --track ""
    # Straight30 (3) + Boost20 (18) + Straight20 (0) = 70 m before End: the boost plate's
    # push shows in the trace as the player's message, and the race ends.
    expect_exit 0 --headless --autoplay hold --seed 4 --track Straight30,18,Straight20,End --trace - \
        --trace-kinds race_end,msg
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
ends = [e for e in entries if e["kind"] == "race_end"]
assert len(ends) == 1 and ends[0]["rank"] in range(4), ends
assert len(set(ends[0]["names"])) == 4, ends
starts = [e for e in entries if e["kind"] == "msg" and e["type"] == "RACING_WHEEL_GAME_START"]
# The bot's start comes first; once every wheel has reached the end line it may send its
# start again while the player's wheel rolls into its slot, which the race ignores (one start
# per set of wheels).
assert starts and starts[0]["t"] < ends[0]["t"], starts
PY
    # The same run on the level file takes another time: the chosen track was raced.
    t_chosen=$(python3 -c 'import json,sys; print([json.loads(l) for l in open(sys.argv[1]) if "race_end" in l][0]["time"])' "$work/out")
    expect_exit 0 --headless --autoplay hold --seed 4 --trace - --trace-kinds race_end
    t_level=$(python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).read())["time"])' "$work/out")
    [ "$t_chosen" != "$t_level" ] || fail "--track raced as long as level 1 ($t_chosen s): the level file was raced"
    ;;
script_retry)
    # "retry" is the race window's restart button: the reset message, then the same track
    # again with new wheels waiting for "start". Refused, naming the step, while the
    # player's final acceleration runs.
    cat > "$work/retry.json" <<'JSON'
[{"wait": 0.5}, {"do": "start"}, {"do": "press"}, {"wait": 2}, {"do": "retry"}, {"wait": 1},
 {"do": "start"}, {"wait_for": "race_end", "timeout": 120}]
JSON
    expect_exit 0 --headless --track Straight30,Straight20,End --script "$work/retry.json" --trace - \
        --trace-kinds msg,race_end,script
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
msgs = [(e["type"], e["t"]) for e in entries if e["kind"] == "msg" and e["type"].startswith("RACING_WHEEL_GAME")]
assert [m[0] for m in msgs] == ["RACING_WHEEL_GAME_START", "RACING_WHEEL_GAME_RESET", "RACING_WHEEL_GAME_START"], msgs
retry = next(e for e in entries if e["kind"] == "script" and e["done"] == {"do": "retry"})
assert abs(retry["t"] - msgs[1][1]) < 1e-9, (retry, msgs)
ends = [e for e in entries if e["kind"] == "race_end"]
assert len(ends) == 1, ends
# The second start began a whole race: the time counts from it, over the whole track.
assert ends[0]["t"] - ends[0]["time"] > msgs[2][1] - 0.05, (ends, msgs)
PY
    cat > "$work/late.json" <<'JSON'
[{"wait": 0.5}, {"do": "start"}, {"wait_for": "msg:USE_AERATE", "timeout": 120}, {"do": "retry"}]
JSON
    expect_exit 1 --headless --track Straight30,End --script "$work/late.json"
    grep -q 'late.json: step 4 {"do":"retry"}: refused while the final acceleration runs' "$work/err" \
        || fail "a retry in the final acceleration was not refused: $(cat "$work/err")"
    echo '[{"do": "retry", "now": true}]' > "$work/bad.json"
    expect_exit 1 --headless --script "$work/bad.json"
    grep -q 'bad.json: step 1: "retry" takes no other keys' "$work/err" || fail "bad retry step not named: $(cat "$work/err")"
    ;;
wheel_samples)
    # "wheel" entries only when asked: one per physics step (0.02 s) of the player's wheel,
    # steps numbered without gaps; "track" entries are written by default and can be asked for.
    expect_exit 0 --headless --autoplay hold --track Straight20,Sand30,End --trace "$work/default"
    grep -q '"kind":"wheel"' "$work/default" && fail "wheel samples written without being asked for"
    grep -q '"kind":"race_end"' "$work/default" || fail "no race_end in the default trace"
    grep -q '"kind":"track","element":"SandCollider","event":"enter","lane":0' "$work/default" \
        || fail "no track entry for the sand in the default trace"
    expect_exit 0 --headless --autoplay hold --track Straight30,End --trace - --trace-kinds wheel,race_end,track
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
wheel = [e for e in entries if e["kind"] == "wheel"]
end = next(e for e in entries if e["kind"] == "race_end")
assert wheel and list(wheel[0]) == ["t", "f", "kind", "step", "pos", "vel", "drag", "constraints", "state", "radius",
                                    "others_z"], wheel[:1]
# the three opponents start level with the player and are on their way when the race ends
assert wheel[0]["others_z"] == [wheel[0]["pos"][2]] * 3, wheel[0]
assert all(z > wheel[0]["pos"][2] + 20 for z in wheel[-1]["others_z"]), wheel[-1]
steps = [e["step"] for e in wheel]
assert steps == list(range(steps[0], steps[0] + len(steps))), "a physics step without a sample"
# one sample per step from the race scene's first step (start-up comes before it) to the end
assert abs(len(wheel) * 0.02 - (end["t"] - wheel[0]["t"])) < 0.05, (len(wheel), wheel[0]["t"], end["t"])
assert {e["state"] for e in wheel} == {"MIN", "MAX"}, "hold grows the wheel"
big = [e["radius"] for e in wheel if e["state"] == "MAX"]
assert max(big) == 1.8 and min(e["radius"] for e in wheel) == 0.48, (min(big), max(big))
assert all(e["drag"] == wheel[0]["drag"] for e in wheel), "no sand on this track"
PY
    ;;
script_track_wait)
    # wait_for "track:ELEMENT:EVENT:LANE" waits for a track element's event on that lane:
    # the press after the player's sand entry comes in the frame of the entry, the other
    # lanes' entries do not end the wait.
    cat > "$work/sand.json" <<'JSON'
[{"wait": 0.5}, {"do": "start"}, {"do": "press"}, {"wait": 0.1}, {"do": "release"},
 {"wait_for": "track:SandCollider:enter:0", "timeout": 20}, {"do": "press"},
 {"wait_for": "track:SandCollider:exit:0", "timeout": 20}]
JSON
    expect_exit 0 --headless --track Straight20,Sand30,Straight20,End --script "$work/sand.json" --trace - \
        --trace-kinds track,script
    python3 - "$work/out" <<'PY' || exit 1
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1])]
enter = next(e for e in entries if e["kind"] == "track" and e["event"] == "enter" and e["lane"] == 0)
press = next(e for e in entries if e["kind"] == "script" and e["step"] == 7)
assert 0 <= press["f"] - enter["f"] <= 1, (enter, press)
exit_ = next(e for e in entries if e["kind"] == "track" and e["event"] == "exit" and e["lane"] == 0)
done = entries[-1]
assert done["kind"] == "script" and done["step"] == 8 and 0 <= done["f"] - exit_["f"] <= 1, (exit_, done)
PY
    ;;
broken_level)
    # A level file that is not valid JSON, then a tuning file with a text where a number
    # belongs: the race is not built, the run exits 1 (a bot or not) and standard error
    # names the file.
    cp -r "$(dirname "$0")/../../data" "$work/data"
    echo '{"allAi": [1, 2' > "$work/data/LevelData/level/1.json"
    expect_exit 1 --headless --autoplay smart --data-root "$work/data"
    grep -q "LevelData/level/1" "$work/err" || fail "the broken level file is not named: $(cat "$work/err")"
    grep -q "race for level 1 cannot be built" "$work/err" || fail "no word that the race cannot be built: $(cat "$work/err")"
    cp "$(dirname "$0")/../../data/LevelData/level/1.json" "$work/data/LevelData/level/1.json"
    python3 - "$work/data/cfg/RacingWheelModelData.json" <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
data["initSpeed"] = "fast"
json.dump(data, open(path, "w"))
PY
    expect_exit 1 --headless --max-seconds 5 --data-root "$work/data"
    grep -q "cfg/RacingWheelModelData" "$work/err" || fail "the broken tuning file is not named: $(cat "$work/err")"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
