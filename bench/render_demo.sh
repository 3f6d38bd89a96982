#!/usr/bin/env bash
# Frame time and peak memory of the render demo scene in a 720x1280 window under Xvfb with
# Mesa's software GL (llvmpipe). Usage: bench/render_demo.sh [seconds]  (default 20)
# Runs uncapped on fixed simulated frames and times each frame's work (engine + render).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
cmake --build --preset default --target rollgame >/dev/null
out="$(mktemp -d)"
/usr/bin/time -v -o "$out/time.txt" \
  xvfb-run -a -s "-screen 0 720x1280x24" \
  ./build/app/rollgame --scene RenderDemo --window 720x1280 --max-seconds "$seconds" \
    --frame-times "$out/frames.txt" 2> "$out/run.txt"
grep -E "window|run of scene" "$out/run.txt" || true
python3 - "$out/frames.txt" <<'PY'
import statistics, sys
ms = [float(l) * 1000 for l in open(sys.argv[1]) if l.strip()][10:]  # skip warm-up frames
ms.sort()
print(f"frames: {len(ms)}  median {statistics.median(ms):.2f} ms  p95 {ms[int(len(ms) * 0.95)]:.2f} ms  "
      f"max {ms[-1]:.2f} ms")
PY
# xvfb-run's children are included: the figure is the largest single process (rollgame or Xvfb).
grep "Maximum resident set size" "$out/time.txt"
rm -rf "$out"

# Last figures (15 s run, 720x1280, Xvfb + Mesa 22.3.6 llvmpipe, LLVM 15, 256-bit; the scene
# with physics tyre, four particle systems, two text tags, cube sky, fog; 45 fps cap, 70 %
# resolution scale): 668 frames, frame work median 9.07 ms, p95 10.45 ms, max 17.31 ms;
# peak resident memory 121.8 MB (largest single process).
