#!/usr/bin/env bash
# Whole-process checks of roll_adaudit: its exit status and messages on small traces, and
# the audit of a short run of the smart bot with every ad unit filling.
# Usage: adaudit_checks.sh ROLLGAME ROLL_ADAUDIT CASE
set -uo pipefail
rollgame="$1"
adaudit="$2"
case_name="$3"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

expect_audit() {  # expect_audit CODE args...
    local want="$1"; shift
    "$adaudit" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "roll_adaudit $* exited $got, expected $want; stdout: $(cat "$work/out"); stderr: $(cat "$work/err")"
}

case "$case_name" in
exit_status)
    init='{"t":0.3,"f":14,"kind":"ad","op":"init","source":"cfg/AdCfg","country":"","scenes":2,"problems":0,"cooldowns":{"ist":60},"formats":{"i1":"interstitial"},"flags":{"loginClearAdCd":false,"needResetInsertCdAfterWatchFinishVideo":true,"showAwakeInsert":false}}'
    start='{"t":2.0,"f":90,"kind":"msg","type":"RACING_WHEEL_GAME_START","payload":0}'
    show='{"t":10.0,"f":450,"kind":"ad","op":"show","scene":"scn_insert_game_start","group":"ist","unit":"i1"}'
    end='{"t":35.0,"f":1575,"kind":"race_end","level":1,"asset":1,"rank":0,"slot":8,"coins":120}'
    late='{"t":36.0,"f":1620,"kind":"ad","op":"show","scene":"scn_insert_game_start","group":"ist","unit":"i1"}'
    printf '%s\n' "$init" "$start" "$end" "$late" >"$work/clean.jsonl"
    printf '%s\n' "$init" "$start" "$show" "$end" >"$work/breach.jsonl"
    printf '%s\n%s\n' "$init" '{"t":1,"kind":' >"$work/cut.jsonl"
    echo '{"values": {"Ignore_Event": "game_end"}}' >"$work/rc.json"

    expect_audit 0 "$work/clean.jsonl" --png "$work/clean.png"
    grep -qF '| interstitials shown | 1 |' "$work/out" || fail "the summary lacks the interstitial: $(cat "$work/out")"
    [ -s "$work/clean.png" ] || fail "no picture written"
    expect_audit 0 - <"$work/clean.jsonl"

    expect_audit 1 "$work/breach.jsonl" --out "$work/table.md"
    grep -qF 'breach at 10.000 s [in_race]: interstitial scn_insert_game_start (ist) shown 8.0 s into the race' "$work/out" \
        || fail "the breach is not reported: $(cat "$work/out")"
    grep -qF 'breach at 10.000 s [app_start]' "$work/out" || fail "the app-start breach is not reported: $(cat "$work/out")"
    grep -qF '| breaches | 2 |' "$work/table.md" || fail "the table lacks the breaches: $(cat "$work/table.md")"
    # The command line's start rule and configuration in place of the trace's.
    expect_audit 1 "$work/breach.jsonl" --start-seconds 0 --config "$root/data/cfg/AdCfg.json"
    grep -qF '[app_start]: interstitial scn_insert_game_start (ist) shown before the player'"'"'s first race ended' "$work/out" \
        || fail "with --start-seconds 0 the start rule is the first race's end: $(cat "$work/out")"
    grep -qF "group ist: its cooldown is not known" "$work/err" || fail "the shipped configuration has no group ist: $(cat "$work/err")"

    # Unreadable input and bad arguments: exit 2, naming the file and the line or the option.
    while IFS='|' read -r fragment args; do
        [ -n "$fragment" ] || continue
        # shellcheck disable=SC2086
        expect_audit 2 $args
        grep -qF -- "$fragment" "$work/err" || fail "roll_adaudit $args: message lacks '$fragment': $(cat "$work/err")"
    done <<TABLE
$work/cut.jsonl:2: not a JSON object|$work/cut.jsonl
cannot read '$work/none.jsonl'|$work/none.jsonl
cannot read '$work/none.json'|$work/clean.jsonl --config $work/none.json
$work/cut.jsonl: 2:1: not valid JSON|$work/clean.jsonl --config $work/cut.jsonl
no Ad_Cfg_V6 value|$work/clean.jsonl --remote-config $work/rc.json
not both|$work/clean.jsonl --config $root/data/cfg/AdCfg.json --remote-config $work/rc.json
--reset-after-video|$work/clean.jsonl --reset-after-video maybe
--start-seconds|$work/clean.jsonl --start-seconds -1
cannot write|$work/clean.jsonl --png $work/no-folder/a.png
trace is required|--png $work/a.png
TABLE
    ;;
smart_run)
    # Two races of the smart bot with ads enabled and every unit filling: the audit is clean
    # and counts both races.
    mkdir -p "$work/user"
    cp "$here/ads_fill_all.json" "$work/user/ads.json"
    "$rollgame" --headless --autoplay smart --races 2 --data-dir "$work/user" --trace "$work/run.jsonl" 2>"$work/run.err" \
        || fail "rollgame: $(cat "$work/run.err")"
    expect_audit 0 "$work/run.jsonl" --png "$work/run.png"
    grep -qF '| races | 2 |' "$work/out" || fail "the audit does not count the two races: $(cat "$work/out")"
    [ -s "$work/run.png" ] || fail "no picture written"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
