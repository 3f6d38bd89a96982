#!/usr/bin/env python3
"""The include checker on a small tree of its own: each case writes one source file with
one include and checks that the checker refuses it with the rule's reason (or lets it
pass). Run by CTest as layering.checker."""

import subprocess
import sys
import tempfile
from pathlib import Path

CHECKER = Path(__file__).with_name("check_includes.py")

# (source file, include line, a part of the reason, or None when the include is fine)
CASES = [
    # engine/ knows nothing of the game, the programs or the tests
    ("engine/core/A.cpp", '#include "game/framework/Message.h"', "engine/ knows nothing of the game"),
    ("engine/ui/A.h", '#include "app/RunSession.h"', "engine/ knows nothing of the game"),
    ("engine/render/A.cpp", '#include "tools/validate/X.h"', "engine/ knows nothing of the game"),
    # the engine's own order
    ("engine/core/A.cpp", '#include "engine/resources/Resources.h"', "engine/core may not include engine/resources"),
    ("engine/render/A.cpp", '#include "engine/ui/GoWrapper.h"', "engine/render may not include engine/ui"),
    ("engine/physics/A.cpp", '#include "engine/audio/AudioClip.h"', "engine/physics may not include engine/audio"),
    ("engine/core/A.cpp", '#include "engine/sdl/SdlWindow.h"', "engine/core may not include engine/sdl"),
    ("engine/resources/A.cpp", '#include "engine/core/Log.h"', None),
    ("engine/ui/A.cpp", '#include "engine/render/HostedLayer.h"', None),
    ("engine/sdl/A.cpp", '#include "engine/ui/GRoot.h"', None),
    ("engine/physics/detail/A.cpp", '#include "engine/physics/Physics.h"', None),
    ("engine/newthing/A.cpp", '#include "engine/core/Log.h"', "engine/newthing is not in the engine's layer table"),
    # platform libraries inside the engine
    ("engine/render/A.cpp", "#include <epoxy/gl.h>", "SDL and OpenGL live in engine/sdl only"),
    ("engine/input/A.cpp", "#include <SDL2/SDL.h>", "SDL and OpenGL live in engine/sdl only"),
    ("engine/sdl/A.cpp", "#include <SDL.h>", None),
    ("engine/core/A.cpp", "#include <btBulletDynamicsCommon.h>", "Bullet lives in engine/physics only"),
    ("engine/physics/detail/A.cpp", "#include <btBulletDynamicsCommon.h>", None),
    # the game never reaches the platform
    ("game/race/A.cpp", "#include <SDL.h>", "game/ never includes SDL or OpenGL"),
    ("game/track/A.cpp", "#include <SDL_mixer.h>", "game/ never includes SDL or OpenGL"),
    ("game/hud/A.cpp", "#include <GL/gl.h>", "game/ never includes SDL or OpenGL"),
    ("game/wheels/A.cpp", "#include <epoxy/gl.h>", "game/ never includes SDL or OpenGL"),
    ("game/wheels/A.cpp", "#include <btBulletDynamicsCommon.h>", "game/ never includes Bullet"),
    ("game/race/A.cpp", "#include <bullet/btBulletCollisionCommon.h>", "game/ never includes Bullet"),
    ("game/race/A.cpp", "#include <LinearMath/btVector3.h>", "game/ never includes Bullet"),
    ("game/A.cpp", '#include "engine/sdl/SdlWindow.h"', "game/ never includes engine/sdl"),
    ("game/rewards/A.cpp", '#include "app/bot/Autoplay.h"', "game/ knows nothing of the programs"),
    ("game/race/A.cpp", '#include "engine/physics/Rigidbody.h"', None),
    # the framework stays under the rest of the game
    ("game/framework/A.cpp", '#include "game/race/GameControl.h"', "game/framework knows nothing of the race"),
    ("game/framework/A.cpp", '#include "game/track/SandCollider.h"', "game/framework knows nothing of the race"),
    ("game/framework/A.h", '#include "game/rewards/ToolsModel.h"', "game/framework knows nothing of the race"),
    ("game/framework/A.cpp", '#include "game/wheels/WheelControl.h"', "game/framework knows nothing of the race"),
    ("game/framework/A.cpp", '#include "game/hud/GameMainWindow.h"', "game/framework knows nothing of the race"),
    ("game/framework/A.cpp", '#include "game/ui/generated/LobbyBinder.h"', "game/framework includes no generated UI code"),
    ("game/framework/A.cpp", '#include "game/WinTool.h"', "game/framework includes none of the tables"),
    ("game/framework/A.cpp", '#include "game/framework/Message.h"', None),
    ("game/framework/A.cpp", '#include "engine/ui/GRoot.h"', None),
    # ... except its start-up, which brings the whole game up
    ("game/framework/startup/A.cpp", '#include "game/WinTool.h"', None),
    ("game/framework/startup/A.cpp", '#include "game/rewards/ToolsModel.h"', None),
    ("game/framework/startup/A.cpp", '#include "game/ui/generated/UIPreloadFrame.h"', None),
    ("game/framework/startup/A.cpp", '#include "engine/sdl/SdlWindow.h"', "game/ never includes engine/sdl"),
    ("game/framework/text/A.cpp", '#include "game/ui/generated/UILangueWindow.h"', "game/framework includes no generated UI code"),
    ("game/WinTool.cpp", '#include "game/ui/generated/LobbyBinder.h"', None),
    ("game/race/A.cpp", '#include "game/framework/Message.h"', None),
    # the engine's tests
    ("tests/engine/ui/A.cpp", '#include "game/WinTool.h"', "the engine's tests use the engine alone"),
    ("tests/engine/core/A.cpp", '#include "app/RunSession.h"', "the engine's tests use the engine alone"),
    ("tests/engine/core/A.cpp", '#include "tests/engine/core/Recorder.h"', None),
    ("tests/game/A.cpp", '#include "game/WinTool.h"', None),
    ("tests/game/framework/A.cpp", '#include "game/race/GameControl.h"', "the framework's tests use the framework"),
    ("tests/game/framework/A.cpp", '#include "game/ui/generated/CommonBinder.h"', "the framework's tests use the framework"),
    ("tests/game/framework/A.cpp", '#include "game/GameState.h"', None),
    ("tests/game/framework/startup/A.cpp", '#include "game/race/GameControl.h"', None),
    ("tests/game/race/A.cpp", '#include "game/race/GameControl.h"', None),
    # spelling of the include line
    ("engine/core/A.cpp", '  #  include "game/framework/Message.h"', "engine/ knows nothing of the game"),
    ("engine/core/A.cpp", '// #include "game/framework/Message.h"', None),
]


def run_checker(root):
    return subprocess.run([sys.executable, str(CHECKER), str(root)], capture_output=True, text=True)


def main():
    failures = []
    for source, line, reason in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            (root / "engine").mkdir()
            file = root / source
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_text(f"// case\n{line}\n")
            result = run_checker(root)
            label = f"{source}: {line.strip()}"
            if reason is None:
                if result.returncode != 0:
                    failures.append(f"{label}: refused but should pass:\n{result.stdout}")
            else:
                expected = f'{source}:2: includes "'
                if result.returncode != 1 or expected not in result.stdout or reason not in result.stdout:
                    failures.append(f"{label}: expected a refusal with \"{reason}\", got exit "
                                    f"{result.returncode}:\n{result.stdout}{result.stderr}")

    # A tree without an engine/ folder is not a checkout: exit 2, said on stderr.
    with tempfile.TemporaryDirectory() as tmp:
        result = run_checker(tmp)
        if result.returncode != 2 or "has no engine/ folder" not in result.stderr:
            failures.append(f"a tree without engine/: exit {result.returncode}: {result.stderr}")

    for failure in failures:
        print(failure)
    print(f"{len(CASES) + 1 - len(failures)} of {len(CASES) + 1} checker cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
