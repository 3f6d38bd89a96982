#!/usr/bin/env bash
# The whole headless process on level 49, start-up included: how many simulated seconds of
# race one wall-clock second runs (`rollgame --headless --level 49 --autoplay smart --races 1`,
# from exec to exit; target 300 or more), and the start-up alone, as a run until the race is
# built (the start scene, the preload window bringing the race scene in over four frames, the
# race built in its first, the 5th frame; then the process taken down; target 30 ms at most). Medians of N runs each (default 9), CPU time beside the wall time.
# Usage: bench/headless_process.sh [runs] [rollgame binary]  (default build/app/rollgame)
# Other work on the machine moves wall times: compare figures taken side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-9}"
game="${2:-build/app/rollgame}"
if [[ $# -lt 2 ]]; then cmake --build --preset default --target rollgame >/dev/null; fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# run NAME ARGS...: one timed run; appends "wall user+sys" to $out/NAME and keeps its stderr.
run() {
  local name="$1"
  shift
  /usr/bin/time -o "$out/time" -f "%e %U %S" "$game" --headless --data-dir "$out/user" "$@" \
    >/dev/null 2>"$out/$name.err" || true
  rm -rf "$out/user"
  tail -1 "$out/time" | awk '{ print $1, $2 + $3 }' >>"$out/$name"
}

for _ in $(seq "$runs"); do
  run race --level 49 --autoplay smart --races 1
  run start --level 49 --autoplay smart --max-seconds 0.12
done
simulated="$(sed -n 's/.*frames, \([0-9.]*\) simulated seconds.*/\1/p' "$out/race.err" | tail -1)"
python3 - "$out/race" "$out/start" "${simulated:-0}" <<'PY'
import statistics, sys
def medians(path):
    rows = [tuple(map(float, l.split())) for l in open(path) if l.strip()]
    return statistics.median(r[0] for r in rows), statistics.median(r[1] for r in rows)
race_wall, race_cpu = medians(sys.argv[1])
start_wall, start_cpu = medians(sys.argv[2])
simulated = float(sys.argv[3])
print(f"level 49 race, whole process: {simulated:.2f} simulated s in {race_wall * 1000:.0f} ms wall "
      f"({race_cpu * 1000:.0f} ms CPU): {simulated / race_wall:.0f}x real time")
print(f"start-up (to the race built, then exit): {start_wall * 1000:.0f} ms wall, {start_cpu * 1000:.0f} ms CPU")
PY
