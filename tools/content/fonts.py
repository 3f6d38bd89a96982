#!/usr/bin/env python3
"""Writes data/Fonts/: the packaged fonts, cut down to the glyphs the game's texts use.

Every text of data/Langue (translations and source texts), of the UI packages in data/UI,
the source texts of the game's code (game/framework/text/GameText.h) and the languages'
own names (game/framework/text/LangueDef.cpp), plus the ASCII range, are gathered; each
Debian Noto font below is subset to those characters with fontTools (pyftsubset's
library), keeping every OpenType layout feature so that Arabic joins and Thai marks
stack when HarfBuzz shapes them. The fonts come from fonts-noto-core and fonts-noto-cjk
(CJK: the Simplified Chinese face of the collection, which also holds kana and hangul);
fontTools from python3-fonttools (scripts/setup installs all three). The output is the
same bytes on every machine with those packages: no timestamps, fixed options.

Run from anywhere: python3 tools/content/fonts.py
"""
import os
import re
import sys

if __name__ == "__main__":
    try:
        import fontTools  # noqa: F401
    except ImportError:
        # Debian's fontTools is installed for Debian's python; a python of another origin
        # first on the PATH does not see it.
        if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
        raise SystemExit("fonts.py: fontTools is missing: install python3-fonttools (scripts/setup)")

import json  # noqa: E402
import xml.etree.ElementTree as ET  # noqa: E402

import tempfile  # noqa: E402

from fontTools import merge, subset  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_out import DATA  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE_DATA = os.path.join(ROOT, "data")
NOTO = "/usr/share/fonts/truetype/noto"
NOTO_CJK = "/usr/share/fonts/opentype/noto"

# (packaged name, Debian file, face number in a collection, font whose ASCII glyphs are
# added). A text run is drawn in one font, so a script font must also hold the digits and
# punctuation its texts mix in: Noto Sans Thai has none of them (Arabic and CJK have them).
FONTS = [
    ("NotoSans-Regular", f"{NOTO}/NotoSans-Regular.ttf", 0, None),
    ("NotoSans-Bold", f"{NOTO}/NotoSans-Bold.ttf", 0, None),
    ("NotoSansArabic-Regular", f"{NOTO}/NotoSansArabic-Regular.ttf", 0, None),
    ("NotoSansArabic-Bold", f"{NOTO}/NotoSansArabic-Bold.ttf", 0, None),
    ("NotoSansThai-Regular", f"{NOTO}/NotoSansThai-Regular.ttf", 0, f"{NOTO}/NotoSans-Regular.ttf"),
    ("NotoSansThai-Bold", f"{NOTO}/NotoSansThai-Bold.ttf", 0, f"{NOTO}/NotoSans-Bold.ttf"),
    ("NotoSansCJK-Regular", f"{NOTO_CJK}/NotoSansCJK-Regular.ttc", 2, None),
    ("NotoSansCJK-Bold", f"{NOTO_CJK}/NotoSansCJK-Bold.ttc", 2, None),
]
ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def language_texts():
    out = []
    folder = os.path.join(SOURCE_DATA, "Langue")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not name.endswith(".xml"):
            continue
        try:
            root = ET.parse(os.path.join(folder, name)).getroot()
        except ET.ParseError as e:
            raise SystemExit(f"data/Langue/{name}: not well-formed XML: {e}")
        for element in root:
            out.append(element.text or "")
            out.extend(element.attrib.values())
    return out


def ui_texts():
    out = []

    def walk(element):
        for key in ("text", "title"):
            if isinstance(element.get(key), str):
                out.append(element[key])
        for child in element.get("children", []):
            walk(child)

    folder = os.path.join(SOURCE_DATA, "UI")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for item in json.load(f).get("items", []):
                    walk(item)
    return out


def code_texts():
    """The string literals of the game's text table and language names."""
    out = []
    for rel in ("game/framework/text/GameText.h", "game/framework/text/LangueDef.cpp"):
        with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
            out.extend(re.findall(r'"((?:[^"\\]|\\.)*)"', f.read()))
    return out


def characters():
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for text in language_texts() + ui_texts() + code_texts():
        chars.update(text)
    chars.discard("\n")
    chars.discard("\t")
    return "".join(sorted(chars))


def subset_font(source, number, text, target, ascii_from=None):
    font = cut(source, number, text)
    created = font["head"].created  # the Debian font's own date
    if ascii_from:
        latin = cut(ascii_from, 0, ASCII)
        with tempfile.TemporaryDirectory() as tmp:
            paths = [os.path.join(tmp, "script.ttf"), os.path.join(tmp, "latin.ttf")]
            font.save(paths[0])
            latin.save(paths[1])
            font = merge.Merger().merge(paths)  # the script font's glyphs win where both have one
    # Fixed dates (the merge stamps the time of the run): the same bytes on every run.
    font["head"].created = font["head"].modified = created
    font.recalcTimestamp = False
    font.save(target, reorderTables=True)


def cut(source, number, text):
    options = subset.Options()
    options.layout_features = ["*"]     # every shaping feature (Arabic joining, Thai marks, kerning)
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]
    options.name_languages = [0x409]
    options.hinting = False             # drawn with light auto-hinting; saves a third of the size
    options.notdef_outline = True
    options.glyph_names = False
    options.recalc_timestamp = False
    font = TTFont(source, fontNumber=number, recalcTimestamp=False, lazy=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def main():
    text = characters()
    out_dir = os.path.join(DATA, "Fonts")
    os.makedirs(out_dir, exist_ok=True)
    for name, source, number, ascii_from in FONTS:
        if not os.path.exists(source):
            raise SystemExit(f"fonts.py: {source} is missing: install fonts-noto-core and fonts-noto-cjk (scripts/setup)")
        ext = ".otf" if source.endswith((".otf", ".ttc")) else ".ttf"
        target = os.path.join(out_dir, name + ext)
        subset_font(source, number, text, target, ascii_from)
        print(f"{name}{ext}: {os.path.getsize(target) // 1024} KiB")


if __name__ == "__main__":
    main()
