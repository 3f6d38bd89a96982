#!/usr/bin/env python3
"""Checks the layers of the code base from the #include lines of its sources.

    check_includes.py [SOURCE_ROOT]     (default: this checkout)

Prints one line per include that crosses a layer the wrong way and exits 1 when there is
any, 0 when every include goes one way:

  engine/          knows nothing of the game: no game/, app/, tools/ or tests/.
                   Inside the engine each folder includes only its own files and those of
                   lower layers (ENGINE_LAYERS below); SDL and OpenGL only in engine/sdl,
                   Bullet only in engine/physics.
  game/            no SDL, OpenGL (epoxy, GL/), Bullet or engine/sdl; no app/, tools/, tests/.
  game/framework/  the foundation of the game: nothing of the race, wheels, track, HUD or
                   rewards, no generated UI code and none of the tables at the top of game/
                   (the window and component tables name every subsystem). Its start-up,
                   game/framework/startup/, brings the whole game up: it may include the
                   tables at the top, the rewards it starts and its own window's generated
                   UI class.
  tests/engine/    the engine's tests: no game/, app/ or tools/.
  tests/game/framework/  the framework's tests keep to what the framework may include.
"""

import re
import sys
from pathlib import Path

# The engine's folders from the bottom up. A folder may include its own layer's files only
# from itself, and any folder of a lower layer:
#   core       scene objects, templates, frame loop, time, log: the ground everything stands on
#   resources  the packaged data folder (files by path, parsed, cached); installs itself as
#              the core's source of templates and scenes
#   storage    stored settings; services: local stand-ins for platform services
#   input, device, physics, audio, effects: the modules of the frame, on core and resources
#   render     cameras, meshes, materials and the frame to draw (reads particle effects)
#   ui         the UI component library (hosts scene objects drawn by render)
#   sdl        the window, OpenGL renderer and SDL devices over all of them
ENGINE_LAYERS = [
    ["core"],
    ["resources", "storage", "services"],
    ["input", "device", "physics", "audio", "effects"],
    ["render"],
    ["ui"],
    ["sdl"],
]

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

SDL_OR_GL = re.compile(r"^(SDL2?/|SDL[_.]|epoxy/|GL/|GLES\d?/|EGL/)")
BULLET = re.compile(r"^(bullet/|btBullet|Bullet(Collision|Dynamics|SoftBody)?/|LinearMath/)")
FRAMEWORK_FORBIDDEN = re.compile(r"^game/(race|track|rewards|wheels|hud)/")
GENERATED_UI = re.compile(r"(^|/)generated/")


def engine_folder_rank():
    return {folder: rank for rank, layer in enumerate(ENGINE_LAYERS) for folder in layer}


def includes(path):
    """(line number, text between the quotes or brackets) of each #include in the file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, start=1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(2)


def problems_of(rel, target, ranks):
    """Why `rel` (a source path relative to the root, '/' separated) may not include
    `target`; empty when it may."""
    parts = rel.split("/")
    found = []
    top = parts[0]
    if top == "engine":
        if re.match(r"^(game|app|tools|tests)/", target):
            found.append("engine/ knows nothing of the game, the programs or the tests")
        folder = parts[1] if len(parts) > 2 else None
        if SDL_OR_GL.match(target) and folder != "sdl":
            found.append("SDL and OpenGL live in engine/sdl only")
        if BULLET.match(target) and folder != "physics":
            found.append("Bullet lives in engine/physics only")
        m = re.match(r"^engine/([^/]+)/", target)
        if folder is not None and m and m.group(1) != folder:
            other = m.group(1)
            if folder not in ranks:
                found.append(f"engine/{folder} is not in the engine's layer table (tests/layering/check_includes.py)")
            elif other not in ranks:
                found.append(f"engine/{other} is not in the engine's layer table (tests/layering/check_includes.py)")
            elif ranks[other] >= ranks[folder]:
                found.append(f"engine/{folder} may not include engine/{other} (the engine's layers go "
                             + " < ".join("/".join(layer) for layer in ENGINE_LAYERS) + ")")
    elif top == "game":
        if SDL_OR_GL.match(target):
            found.append("game/ never includes SDL or OpenGL")
        if BULLET.match(target):
            found.append("game/ never includes Bullet")
        if target.startswith("engine/sdl/"):
            found.append("game/ never includes engine/sdl")
        if re.match(r"^(app|tools|tests)/", target):
            found.append("game/ knows nothing of the programs or the tests")
        if len(parts) > 2 and parts[1] == "framework" and not (len(parts) > 3 and parts[2] == "startup"):
            if FRAMEWORK_FORBIDDEN.match(target):
                found.append("game/framework knows nothing of the race, wheels, track, HUD or rewards")
            if GENERATED_UI.search(target):
                found.append("game/framework includes no generated UI code")
            if re.match(r"^game/[^/]+$", target):
                found.append("game/framework includes none of the tables at the top of game/")
    elif top == "tests" and len(parts) > 2 and parts[1] == "engine":
        if re.match(r"^(game|app|tools)/", target):
            found.append("the engine's tests use the engine alone")
    elif (top == "tests" and len(parts) > 3 and parts[1] == "game" and parts[2] == "framework"
          and not (len(parts) > 4 and parts[3] == "startup")):
        if FRAMEWORK_FORBIDDEN.match(target) or GENERATED_UI.search(target) or re.match(r"^(app|tools)/", target):
            found.append("the framework's tests use the framework, not the race, rewards, programs or generated UI code")
    return found


def scan(root):
    root = Path(root)
    ranks = engine_folder_rank()
    faults = []
    for base in ("engine", "game", "tests/engine", "tests/game/framework"):
        folder = root / base
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            for number, target in includes(path):
                for why in problems_of(rel, target, ranks):
                    faults.append(f'{rel}:{number}: includes "{target}": {why}')
    return faults


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parents[2]
    if not (root / "engine").is_dir():
        print(f"check_includes: {root} has no engine/ folder", file=sys.stderr)
        return 2
    faults = scan(root)
    for line in faults:
        print(line)
    if faults:
        print(f"check_includes: {len(faults)} include(s) cross a layer the wrong way")
        return 1
    print("check_includes: every include goes one way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
