#!/usr/bin/env python3
"""Screenshots a few translated texts of some languages, drawn by the game's own UI renderer
with the packaged fonts: a quick look at shaping (Arabic joined and right to left, Thai
marks) and at the fonts' coverage.

    python3 tools/langcheck/text_sample.py build/app/rollgame --out build/text-sample.png
    python3 tools/langcheck/text_sample.py build/app/rollgame --codes ar,th,ja,ru --langue DIR

Per language it shows the offline window's title, the sign-in text (with its coloured
number) and the game-open message with a name filled in. The data folder is a copy of
data/ with one extra UI package (TextSample/Main) and, with --langue, those language files;
it needs xvfb-run (scripts/setup installs it).
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def entries(folder, code, kind):
    root = ET.parse(os.path.join(folder, f"{code}_{kind}.xml")).getroot()
    key = "original" if kind == "code" else "name"
    return {e.get(key): e.text or "" for e in root}


def sample_package(folder, codes):
    children = [{"type": "graph", "id": "bg", "xy": [0, 0], "size": [640, 1136], "shape": "rect", "fill": "#2A3550"}]
    y, n = 20, 0
    for code in codes:
        ui, text = entries(folder, code, "ui"), entries(folder, code, "code")
        samples = [(ui.get("lby0c55-n3", ""), 44, True), (ui.get("cmn0c19-n2", ""), 28, False),
                   (text.get("{0}[br]已经开启！", "").replace("{0}", "rollvane 3D"), 28, False)]
        n += 1
        children.append({"type": "text", "id": f"n{n}", "xy": [20, y], "size": [600, 30], "text": code,
                         "fontSize": 22, "color": "#FFD54A"})
        y += 30
        for sample, size, single in samples:
            n += 1
            height = 60 if single else 80
            element = {"type": "text", "id": f"n{n}", "xy": [20, y], "size": [600, height], "text": sample,
                       "fontSize": size, "color": "#FFFFFF", "ubb": True, "align": "center", "singleLine": single}
            if code == "ar":
                element["direction"] = "rtl"
            children.append(element)
            y += height + 6
        y += 8
    return {"id": "tsm1", "name": "TextSample",
            "items": [{"id": "c1", "type": "component", "name": "Main", "size": [640, max(1136, y)], "children": children}]}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("rollgame", help="the built game (build/app/rollgame)")
    ap.add_argument("--codes", default="ar,th,ja,ru", help="languages, comma-separated (at most 4 fit)")
    ap.add_argument("--langue", help="folder of language files to use instead of data/Langue")
    ap.add_argument("--out", default="text-sample.png", help="the PNG to write")
    args = ap.parse_args()
    codes = [c for c in args.codes.split(",") if c]
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        shutil.copytree(os.path.join(ROOT, "data"), data)
        if args.langue:
            for name in os.listdir(args.langue):
                if name.endswith(".xml"):
                    shutil.copy(os.path.join(args.langue, name), os.path.join(data, "Langue", name))
        try:
            package = sample_package(os.path.join(data, "Langue"), codes)
        except (OSError, ET.ParseError) as e:
            raise SystemExit(f"text_sample.py: {e}")
        with open(os.path.join(data, "UI", "TextSample.json"), "w", encoding="utf-8") as f:
            json.dump(package, f, ensure_ascii=False, indent=1)
        run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 720x1280x24", os.path.abspath(args.rollgame),
                              "--data-root", data, "--data-dir", os.path.join(tmp, "user"),
                              "--ui-preview", "TextSample/Main", "--window", "720x1280",
                              "--screenshot", os.path.abspath(args.out), "--screenshot-at", "0.5"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stdout + run.stderr)
            raise SystemExit(f"text_sample.py: rollgame failed (exit {run.returncode})")
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
