#!/usr/bin/env bash
# Writes docs/race-window.png, the README's picture of the race window: level 5 at 720x1280
# under Xvfb (Mesa software GL), the gauge tapped as the window opens and the wheel held big
# (the script CI's picture uses), 8 s in: two charge pickups taken, the ranking board and the
# progress icons showing. Halved to 360x640 and cut to 128 colours (Pillow, which python3-
# matplotlib from scripts/setup brings), so the picture stays small in the repository.
# Usage: docs/race-window.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target rollgame >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 720x1280x24" \
  ./build/app/rollgame --level 5 --script .ci/race_window.json --data-dir "$work/user" --window 720x1280 \
  --screenshot "$work/race-window.png" --screenshot-at 8 2>"$work/run.txt" || { cat "$work/run.txt"; exit 1; }
/usr/bin/python3 - "$work/race-window.png" docs/race-window.png <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
small = shot.resize((shot.width // 2, shot.height // 2), Image.LANCZOS)
small.quantize(colors=128, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(sys.argv[2], optimize=True)
PY
echo "docs/race-window.png: $(stat -c %s docs/race-window.png) bytes"
