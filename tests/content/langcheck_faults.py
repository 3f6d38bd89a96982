#!/usr/bin/env python3
"""Runs roll_langcheck on languages made from the shipped en_US with one known fault each,
and fails unless it reports exactly those faults.

    python3 langcheck_faults.py ROLL_LANGCHECK DATA_ROOT
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def replace(text, old, new):
    if old not in text:
        raise SystemExit(f"langcheck_faults.py: the shipped en_US no longer has {old!r}; update this test")
    return text.replace(old, new, 1)


def main():
    tool, data = sys.argv[1], sys.argv[2]
    with open(os.path.join(data, "Langue", "en_US_code.xml"), encoding="utf-8") as f:
        code = f.read()
    with open(os.path.join(data, "Langue", "en_US_ui.xml"), encoding="utf-8") as f:
        ui = f.read()

    fr_code = code
    fr_code = re.sub(r'\s*<text original="MAX">[^\n]*', "", fr_code)                   # an entry missing
    fr_code = replace(fr_code, "</langue>", '  <text original="Bonus">Bonus</text>\n</langue>')  # one too many
    fr_code = replace(fr_code, '"Level {0}">Level {0}<', '"Level {0}">Niveau<')        # {0} lost
    fr_code = replace(fr_code, ">{0}[br]is open now!<", ">{0} est ouvert[br][br]<")    # [br] added
    fr_code = replace(fr_code, '"Player">Player<', '"Player">Joueur extraordinairement rapide<')  # too wide
    fr_code = replace(fr_code, ">Sign-in failed.<", ">Echec de connexion \U0001F600<")  # a glyph no font has (the other texts stay in ASCII, which every packaged font set holds)
    fr_ui = ui
    fr_ui = replace(fr_ui, ">Tap to start!<", ">Touchez l'ecran pour faire partir votre pneu tout de suite !<")
    fr_ui = replace(fr_ui, "[color=#F08C00]100[/color] coins!", "[color=#F08C00]100 pieces !")  # [/color] lost

    # Patterns of the lines expected, one each (line numbers follow en_US's layout).
    expected = [
        r'Langue/fr_code\.xml: no entry for "MAX" \(en_US has it\)$',
        r'Langue/fr_code\.xml: line \d+: "Bonus" is not an entry of en_US$',
        r'Langue/fr_code\.xml: line \d+: "Niveau": lost \{0\} of "Level \{0\}"$',
        r'Langue/fr_code\.xml: line \d+: "\{0\} est ouvert\[br\]\[br\]": added \[br\] of "\{0\}\[br\]已经开启！"$',
        r'Langue/fr_code\.xml: "Joueur extraordinairement rapide" is \d+ px wide in a field 370 px wide \(Lobby FinishRankingItem/name1\)$',
        r'Langue/fr_code\.xml: "Joueur extraordinairement rapide" is \d+ px wide in a field 170 px wide \(Lobby Rankings/ranking1\)$',
        r"Langue/fr_ui\.xml: line \d+: \"Touchez l'ecran .*\" is \d+ px high in a field 60 px high \(Lobby GameMain/txtStartClick\)$",
        r'Langue/fr_ui\.xml: line \d+: "Sign in to keep .*": lost \[/color\] of "Sign in to keep .*"$',
        r"Langue/de_ui\.xml: missing \(en_US has it\)$",
        r'Langue/fr_code\.xml: line \d+: "Echec de connexion .+" has U\+1F600 .+, which no packaged font holds',
    ]
    with tempfile.TemporaryDirectory() as langue:
        for name in ("en_US_code.xml", "en_US_ui.xml"):
            shutil.copy(os.path.join(data, "Langue", name), langue)
        shutil.copy(os.path.join(data, "Langue", "en_US_code.xml"), os.path.join(langue, "de_code.xml"))
        for name, text in (("fr_code.xml", fr_code), ("fr_ui.xml", fr_ui)):
            with open(os.path.join(langue, name), "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([tool, "--data-root", data, "--langue", langue], capture_output=True, text=True)
    lines = [l for l in run.stdout.splitlines() if l.startswith("Langue/")]
    problems = []
    if run.returncode != 1:
        problems.append(f"exit status {run.returncode}, not 1")
    unmatched = list(lines)
    for want in expected:
        hit = next((l for l in unmatched if re.match(want, l)), None)
        if hit is None:
            problems.append(f"not reported: {want}")
        else:
            unmatched.remove(hit)
    problems += [f"reported, not expected: {l}" for l in unmatched]
    if problems:
        print("\n".join(problems))
        print("--- the tool's output:\n" + run.stdout + run.stderr)
        return 1
    print(f"all {len(expected)} faults reported")
    return 0


if __name__ == "__main__":
    sys.exit(main())
