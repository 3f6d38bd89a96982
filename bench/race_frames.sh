#!/usr/bin/env bash
# Race frame work and idle CPU of the window game under Xvfb with Mesa's software GL
# (llvmpipe). Usage: bench/race_frames.sh [seconds] [WxH...]   (default 30 s; 1280x720 540x960)
# For each size: level 49 raced by the smart bot for `seconds` real seconds at the game's
# 45 fps cap, the median and 95th percentile of each frame's work (engine and drawing,
# before the frame-rate wait; the first 10 frames left out). Then the idle figure: the
# race scene waiting for a tap at the first size, the CPU the rollgame process used (all
# its threads, user + system) over 10 s after a 3 s start, in cores, and its resident
# memory. One line per figure. Other programs running at the same time move the figures:
# take the median of a few runs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 540x960)
cmake --build --preset default --target rollgame >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
screen="-screen 0 2048x2048x24"

for size in "${sizes[@]}"; do
  xvfb-run -a -s "$screen" ./build/app/rollgame --level 49 --autoplay smart --window "$size" \
    --max-seconds "$seconds" --data-dir "$out/data-$size" --frame-times "$out/frames-$size.txt" \
    >/dev/null 2>"$out/run-$size.txt" || { cat "$out/run-$size.txt"; exit 1; }
  python3 - "$out/frames-$size.txt" "$size" <<'PY'
import statistics, sys
ms = sorted(float(l) * 1000 for l in open(sys.argv[1]).read().split()[10:])
print(f"race frame work, level 49, {sys.argv[2]}: median {statistics.median(ms):.2f} ms, "
      f"p95 {ms[int(len(ms) * 0.95)]:.2f} ms ({len(ms)} frames)")
PY
done

# Idle: nobody taps, the race waits. The rollgame process is found by its own data folder.
size="${sizes[0]}"
idle="$out/idle-data"
mkdir -p "$idle"
xvfb-run -a -s "$screen" ./build/app/rollgame --window "$size" --data-dir "$idle" >/dev/null 2>&1 &
runner=$!
sleep 3
pid=""
for p in $(pgrep -f -- "--data-dir $idle" || true); do
  [ "$(cat "/proc/$p/comm" 2>/dev/null)" = rollgame ] && pid=$p
done
[ -n "$pid" ] || { echo "idle: rollgame did not start"; exit 1; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
kill "$pid"
wait "$runner" || true
python3 -c "import os, sys
hz = os.sysconf('SC_CLK_TCK')
print(f'idle CPU, race waiting for a tap, {sys.argv[1]}: {(int(sys.argv[3]) - int(sys.argv[2])) / hz / 10:.2f} cores, '
      f'resident {int(sys.argv[4]) / 1024:.0f} MB')" "$size" "$before" "$after" "$rss"
