#!/usr/bin/env bash
# Whole-process checks of `rollgame --headless`: exit codes, the trace, determinism and
# what a run leaves in its user data folder. Usage: headless_run_checks.sh ROLLGAME CASE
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

case "$case_name" in
bad_arguments)
    for args in "--bogus" "--headless --max-seconds -1" "--headless --frame-dt 0" \
                "--headless --frame-dt abc" "--headless --trace-kinds msg,nonsense" \
                "--headless --seed" "--headless --data-root /nonexistent/folder"; do
        # shellcheck disable=SC2086
        expect_exit 2 $args
        [ -s "$work/err" ] || fail "no message for bad arguments: $args"
    done
    expect_exit 2 --headless --trace-kinds nonsense
    grep -q "nonsense" "$work/err" || fail "the message for a bad trace kind does not name it"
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
    echo '[{"wait": 10}]' > "$work/long.json"
    expect_exit 1 --headless --script "$work/long.json" --max-seconds 2
    grep -q 'max-seconds reached before the script ended' "$work/err" || fail "unfinished script not reported"
    expect_exit 2 --script "$work/long.json"
    ;;
user_data_folder)
    expect_exit 0 --headless --max-seconds 1 --data-dir "$work/user"
    [ -f "$work/user/prefs.db" ] || fail "no settings database in the user data folder"
    ;;
ui_preview)
    expect_exit 0 --headless --ui-preview Preview/Main --max-seconds 0.5
    expect_exit 1 --headless --ui-preview NoSuchPackage/Main --max-seconds 0.5
    grep -q "UI/NoSuchPackage" "$work/err" || fail "a missing preview package is not named: $(cat "$work/err")"
    expect_exit 1 --headless --ui-preview Preview/NoSuchComponent --max-seconds 0.5
    grep -q "NoSuchComponent" "$work/err" || fail "a missing preview component is not named: $(cat "$work/err")"
    expect_exit 2 --headless --ui-preview Preview
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
