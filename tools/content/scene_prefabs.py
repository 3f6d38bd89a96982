#!/usr/bin/env python3
"""Writes the race scene and its non-track templates into data/:
  scenes/Demo0                  the race scene (camera rig, light, GameControl, asset lists)
  Prefabs/Wheel0-7              the eight wheel skins
  RankingName/rankingName       the name tag that follows each wheel
  Prefabs/Key                   the golden key pickup
  Prefabs/Aerate                the charge pickup
  Prefabs/QuickenTrail          the final-acceleration trail
  Prefabs/EndPos                one finish slot (of the ten the race controller lines up)
  FX/*                          effects: GetCoin, FXAddSpeed, FXMaxSpeed, FXPerfect,
                                PerfectWheel, AerateBurst, GlassBurst
  Prefabs/Diamond_FX1           the coin burst of an opened key chest (hosted in the UI)
  Animators/*                   camera "onMove", effect "stop", spinning pickups
  Materials/Sky/Sky0-5          gradient skies; Materials/Materials/PlatformMaterial_3/_4 the
                                shared road materials; Materials/Race/* finish and skin materials
The scene's three track lists (roadList, lstAllRoad, lstAllRoadLength) are taken from the
track catalogue (make_track.scene_lists), so this is the scene's only writer.
Run from anywhere: python3 tools/content/scene_prefabs.py (or tools/content/build.py for all)
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_track  # noqa: E402
from content_out import DATA, mark  # noqa: E402
from scene_meshes import CUBE, WALL_COLORS, WALL_COLS, WALL_ROWS, wall_cube_centre  # noqa: E402

NOTE = mark(__file__)


def write(path, doc):
    full = os.path.join(DATA, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def lit(color):
    return {"shader": "Lit", "color": list(color)}


def unlit(color):
    return {"shader": "Unlit", "color": list(color)}


def mesh_obj(name, mesh, material, position=None, rotation=None, scale=None, extra=None, children=None, far=None):
    """far: the low-detail mesh drawn in its place from afar (a path), or None."""
    o = {"name": name}
    if position:
        o["position"] = position
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = scale
    mesh_filter = {"type": "MeshFilter", "mesh": mesh}
    if far:
        mesh_filter["farMesh"] = far
        mesh_filter["farFrom"] = WHEEL_FAR_FROM
    o["components"] = [mesh_filter, {"type": "MeshRenderer", "material": material}] + (extra or [])
    if children:
        o["children"] = children
    return o


def rgba(c, a=1.0):
    return [c[0], c[1], c[2], a]


# --- materials, skies -----------------------------------------------------------------

# name, (top, horizon, bottom), fog, road material 3, road material 4
SKIES = [
    ("Day", ((0.22, 0.5, 0.95), (0.8, 0.91, 1.0), (0.62, 0.77, 0.92)), (0.8, 0.9, 0.99),
     (0.98, 0.42, 0.36), (1.0, 0.84, 0.3)),
    ("Sunset", ((0.33, 0.24, 0.68), (1.0, 0.64, 0.42), (0.95, 0.5, 0.56)), (0.99, 0.7, 0.56),
     (0.3, 0.74, 0.96), (0.96, 0.95, 1.0)),
    ("Mint", ((0.08, 0.58, 0.64), (0.78, 1.0, 0.9), (0.55, 0.86, 0.76)), (0.74, 0.95, 0.87),
     (1.0, 0.56, 0.2), (0.72, 0.42, 0.96)),
    ("Candy", ((0.95, 0.45, 0.75), (1.0, 0.87, 0.93), (0.86, 0.72, 0.96)), (0.99, 0.84, 0.93),
     (0.34, 0.55, 1.0), (0.3, 0.9, 0.76)),
    ("Dusk", ((0.07, 0.09, 0.33), (0.56, 0.36, 0.76), (0.3, 0.2, 0.5)), (0.48, 0.35, 0.68),
     (0.2, 0.95, 0.9), (1.0, 0.46, 0.8)),
    ("Lemon", ((0.96, 0.66, 0.12), (1.0, 0.96, 0.76), (0.98, 0.86, 0.56)), (1.0, 0.93, 0.74),
     (0.25, 0.72, 0.36), (0.96, 0.36, 0.32)),
]


def materials():
    for i, (name, (top, hor, bot), fog, r3, r4) in enumerate(SKIES):
        write(f"Materials/Sky/Sky{i}", {"_note": f"{NOTE}: sky {i} ({name})", "shader": "Skybox/Gradient",
                                       "colors": {"_TopColor": rgba(top), "_HorizonColor": rgba(hor),
                                                  "_BottomColor": rgba(bot)}})
    # the two road materials start in sky 0's colours; the race recolours them per sky
    write("Materials/Materials/PlatformMaterial_3", {"_note": f"{NOTE}: road floor A, recoloured per sky",
                                                    "shader": "Lit", "color": rgba(SKIES[0][3])})
    write("Materials/Materials/PlatformMaterial_4", {"_note": f"{NOTE}: road floor B, recoloured per sky",
                                                    "shader": "Lit", "color": rgba(SKIES[0][4])})
    write("Materials/Race/FinishFloor", {"_note": f"{NOTE}: white: each finish floor tile is tinted per renderer",
                                         "shader": "Lit", "color": [1, 1, 1, 1]})
    write("Materials/Race/CubeWall", {"_note": f"{NOTE}: the intact wall's colours come from its mesh",
                                      "shader": "Lit", "color": [1, 1, 1, 1]})
    write("Materials/Race/CubeLight", {"_note": f"{NOTE}: the light loose cubes of a broken wall", "shader": "Lit", "color": rgba(WALL_COLORS[0][:3])})
    write("Materials/Race/CubeDark", {"_note": f"{NOTE}: the dark loose cubes of a broken wall", "shader": "Lit", "color": rgba(WALL_COLORS[1][:3])})
    write("Materials/Race/FinishRail", {"_note": f"{NOTE}: the finish slots' side rails and end wall", "shader": "Lit", "color": [0.97, 0.97, 1.0, 1]})
    write("Materials/Race/FinishStripe", {"_note": f"{NOTE}: the stripes across the finish slots", "shader": "Unlit", "color": [1, 1, 1, 1]})
    write("Materials/Race/Cloud", {"_note": f"{NOTE}: the clouds beside the track", "shader": "Lit", "color": [1, 1, 1, 1]})
    write("Materials/Race/SkinBg", {"_note": f"{NOTE}: locked part of the skin card",
                                    "shader": "Unlit", "color": [0.26, 0.28, 0.38, 1]})
    write("Materials/Race/SkinUp", {"_note": f"{NOTE}: collected part of the skin card",
                                    "shader": "Unlit", "color": [1.0, 0.84, 0.22, 1]})


# --- animators --------------------------------------------------------------------------

def animators():
    # camera: a short dolly forward and down when the final run starts, then a light shake
    base, dolly = [0, 0, 0], [0, -0.25, 0.9]
    shake = []
    for k, (dx, dy) in enumerate([(0, 0), (0.035, -0.02), (-0.025, 0.03), (0.02, 0.015), (-0.03, -0.025), (0, 0)]):
        shake.append([round(k * 0.05, 3), dolly[0] + dx, dolly[1] + dy, dolly[2]])
    write("Animators/CameraMove", {
        "_note": f"{NOTE}: main camera; onMove is set by the final acceleration and cleared by every rebuild",
        "parameters": {"onMove": False},
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "tracks": [{"property": "localPosition", "keys": [[0] + base]}]},
            {"name": "MoveIn", "length": 0.45, "tracks": [
                {"property": "localPosition", "keys": [[0] + base, [0.45] + dolly]}]},
            {"name": "Move", "length": 0.25, "loop": True, "tracks": [{"property": "localPosition", "keys": shake}]},
        ],
        "transitions": [
            {"from": "*", "to": "Idle", "when": {"onMove": False}},
            {"from": "Idle", "to": "MoveIn", "when": {"onMove": True}},
            {"from": "MoveIn", "to": "Move", "exitTime": 1},
        ],
    })
    # boost effect on the wheel: plays until "stop", then fades its emitters out
    fade = []
    for child in ("Flame", "Sparks"):
        fade.append({"path": child, "property": "color", "keys": [[0, 1, 1, 1, 1], [0.45, 1, 1, 1, 0]]})
        fade.append({"path": child, "property": "active", "keys": [[0, True], [0.5, False]]})
    write("Animators/PerfectWheel", {
        "_note": f"{NOTE}: boost effect; the boost plate sets stop",
        "parameters": {"stop": False},
        "states": [{"name": "Play", "loop": True}, {"name": "Stop", "length": 0.5, "tracks": fade}],
        "transitions": [{"from": "Play", "to": "Stop", "when": {"stop": True}}],
    })
    # pickups: turn about y and bob
    write("Animators/PickupSpin", {
        "_note": f"{NOTE}: key and charge pickups",
        "states": [{"name": "Spin", "length": 2, "loop": True, "tracks": [
            {"property": "localEulerAngles", "keys": [[0, 0, 0, 0], [1, 0, 180, 0], [2, 0, 360, 0]]},
            {"property": "localPosition", "keys": [[0, 0, 0, 0], [0.5, 0, 0.15, 0], [1, 0, 0, 0], [1.5, 0, 0.15, 0],
                                                   [2, 0, 0, 0]]},
        ]}],
    })
    write("Animators/HaloSpin", {
        "_note": f"{NOTE}: the charge pickup's ring",
        "states": [{"name": "Spin", "length": 1.2, "loop": True, "tracks": [
            {"property": "localEulerAngles", "keys": [[0, 70, 0, 0], [0.6, 70, 180, 0], [1.2, 70, 360, 0]]},
        ]}],
    })


# --- wheels ---------------------------------------------------------------------------

MIN_SCALE, MAX_SCALE = 0.306, 1.146  # model scale small / big: collider 0.48 / 1.8 with a pi/2 tyre

# name, tyre colour, tread, stripe colour or None, rim colour, rim style, hub colour, cap colour
SKINS = [
    ("Classic", (0.15, 0.15, 0.17), "Blocks", None, (0.86, 0.88, 0.92), "Spoke5", (0.95, 0.2, 0.22), (0.95, 0.95, 0.95)),
    ("Blaze", (0.9, 0.16, 0.1), "Chevron", (1.0, 0.85, 0.15), (1.0, 0.78, 0.16), "Star6", (0.2, 0.1, 0.08), (1.0, 0.85, 0.15)),
    ("Ocean", (0.1, 0.36, 0.86), "Ribs", (1.0, 1.0, 1.0), (0.96, 0.97, 1.0), "Spoke3", (0.25, 0.9, 1.0), (0.1, 0.36, 0.86)),
    ("Lime", (0.45, 0.85, 0.15), "Knobby", None, (0.13, 0.13, 0.15), "Twist8", (1.0, 0.88, 0.1), (0.13, 0.13, 0.15)),
    ("Candy", (1.0, 0.46, 0.72), "Slick", (1.0, 1.0, 1.0), (1.0, 1.0, 1.0), "Double5", (0.62, 0.3, 0.95), (1.0, 0.46, 0.72)),
    ("Sunny", (1.0, 0.56, 0.06), "Blocks", (0.12, 0.2, 0.5), (0.12, 0.2, 0.5), "Star6", (1.0, 1.0, 1.0), (1.0, 0.56, 0.06)),
    ("Galaxy", (0.42, 0.2, 0.78), "Ribs", (0.3, 1.0, 0.95), (0.3, 1.0, 0.95), "Twist8", (1.0, 0.4, 0.78), (0.42, 0.2, 0.78)),
    ("Arctic", (0.93, 0.96, 1.0), "Chevron", (0.4, 0.72, 1.0), (0.14, 0.15, 0.2), "Spoke5", (1.0, 0.5, 0.12), (0.93, 0.96, 1.0)),
]


# A wheel part shows its low-detail mesh once the camera is this many of the part's
# bounding radii away: the tyre is then about 30 pixels across at 1280x720.
WHEEL_FAR_FROM = 20


def wheel(i, skin):
    name, tyre, tread, stripe, rim, rim_style, hub, cap = skin
    parts = [mesh_obj("Tyre", f"Meshes/Wheel/Tyre_{tread}", lit(rgba(tyre)), far=f"Meshes/Wheel/Far/Tyre_{tread}")]
    if stripe:
        parts.append(mesh_obj("Stripe", "Meshes/Wheel/Stripe", lit(rgba(stripe)), far="Meshes/Wheel/Far/Stripe"))
    parts += [
        mesh_obj("Dish", "Meshes/Wheel/Dish", lit([0.09, 0.09, 0.11, 1]), far="Meshes/Wheel/Far/Dish"),
        mesh_obj("Rim", f"Meshes/Wheel/Rim_{rim_style}", lit(rgba(rim)), far=f"Meshes/Wheel/Far/Rim_{rim_style}"),
        mesh_obj("Hub", {"shape": "cylinder", "radius": 0.27, "height": 0.78, "segments": 20}, lit(rgba(hub)),
                 rotation=[0, 0, 90], children=[
                     mesh_obj("Cap", {"shape": "cylinder", "radius": 0.13, "height": 0.86, "segments": 16}, lit(rgba(cap)))]),
    ]
    return {
        "_note": f"{NOTE}: skin {i} \"{name}\": {tread} tread, {rim_style} rim. Child 0 -> child 0 is the model "
                 "whose scale grows from minScale to maxScale; its tyre is pi/2 in radius at scale 1, so it "
                 "matches the collider (0.48 small, 1.8 big).",
        "name": f"Wheel{i}",
        "layer": 9,
        "components": [
            {"type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.05, "constraints": 2 + 32 + 64},
            {"type": "SphereCollider", "radius": 0.48, "material": {"friction": 0.6, "bounciness": 0}},
            {"type": "WheelControl", "minScale": [MIN_SCALE] * 3, "maxScale": [MAX_SCALE] * 3},
        ],
        "children": [{"name": "Body", "children": [{"name": "Model", "scale": [MIN_SCALE] * 3, "children": parts}]}],
    }


def ranking_name():
    return {
        "_note": f"{NOTE}: follows its wheel's centre (not a child of the wheel, so it does not spin). "
                 "Child 0 the name (AI only), 1 the lane colour marker, 2 the rank badge; effects on a "
                 "wheel are parented here at local zero.",
        "name": "rankingName",
        "children": [
            {"name": "Name", "position": [0, 3.05, 0], "components": [
                {"type": "TextMesh", "text": "", "color": [1, 1, 1, 1], "characterSize": 0.24,
                 "backgroundColor": [0.12, 0.1, 0.3, 0.5]}]},
            {"name": "Lane", "position": [0, 2.1, 0], "components": [
                {"type": "SpriteRenderer", "sprite": "Texture/rankingBG/0", "size": [0.5, 0.5]}]},
            {"name": "Rank", "position": [0, 2.6, 0], "components": [
                {"type": "SpriteRenderer", "sprite": "Texture/rankingNumber/0", "size": [0.58, 0.58]}]},
        ],
    }


# --- pickups --------------------------------------------------------------------------

GOLD = [1.0, 0.78, 0.14, 1]


def key():
    gold = lit(GOLD)
    return {
        "_note": f"{NOTE}: placed at the end piece's key marker; purely visual (the player's wheel takes "
                 "it by passing its z).",
        "name": "Key",
        "children": [{
            "name": "Model",
            "scale": [1.4, 1.4, 1.4],
            "components": [{"type": "Animator", "controller": "Animators/PickupSpin"}],
            "children": [
                mesh_obj("Bow", {"shape": "torus", "radius": 0.26, "tube": 0.08, "segments": 28, "sides": 10}, gold,
                         position=[0, 0.32, 0], rotation=[90, 0, 0]),
                mesh_obj("Gem", {"shape": "sphere", "radius": 0.12, "segments": 14, "rings": 8},
                         lit([0.2, 0.75, 1.0, 1]), position=[0, 0.32, 0]),
                mesh_obj("Shaft", {"shape": "box", "size": [0.11, 0.78, 0.1]}, gold, position=[0, -0.19, 0]),
                mesh_obj("BitLow", {"shape": "box", "size": [0.24, 0.1, 0.1]}, gold, position=[0.13, -0.52, 0]),
                mesh_obj("BitHigh", {"shape": "box", "size": [0.17, 0.09, 0.1]}, gold, position=[0.1, -0.34, 0]),
                {"name": "Sparkle", "components": [
                    {"type": "ParticleSystem", "rateOverTime": 7, "startLifetime": [0.6, 1.0], "startSpeed": [0.1, 0.4],
                     "startSize": [0.18, 0.34], "startColor": [1, 0.95, 0.6, 1], "shape": "sphere", "shapeRadius": 0.55,
                     "colorOverLifetime": [[0, 1, 1, 1, 0], [0.3, 1, 1, 1, 1], [1, 1, 1, 1, 0]], "maxParticles": 20,
                     "randomSeed": 21},
                    {"type": "ParticleSystemRenderer", "texture": "Texture/FX/spark"}]},
            ],
        }],
    }


def aerate():
    return {
        "_note": f"{NOTE}: charge pickup, created by the race controller at x = -2.2 on the road. Its "
                 "trigger floats 1.6 m up, so only a grown wheel reaches it; on the shared layer 0, so an "
                 "opponent that touches it takes it from the player.",
        "name": "Aerate",
        "layer": 0,
        "components": [
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.65, "center": [0, 1.6, 0]},
            {"type": "Aerate"},
        ],
        "children": [{
            "name": "Orb", "position": [0, 1.6, 0],
            "children": [
                {"name": "Spin", "components": [{"type": "Animator", "controller": "Animators/PickupSpin"}], "children": [
                    {"name": "Bolt", "components": [
                        {"type": "SpriteRenderer", "sprite": "Texture/FX/bolt", "color": [1, 0.95, 0.35, 1], "size": [0.85, 0.85]}]},
                    {"name": "Halo", "components": [
                        {"type": "Animator", "controller": "Animators/HaloSpin"}], "children": [
                        mesh_obj("Ring", {"shape": "torus", "radius": 0.56, "tube": 0.06, "segments": 28, "sides": 8},
                                 unlit([0.45, 0.95, 1.0, 1]))]},
                ]},
                {"name": "Glow", "components": [
                    {"type": "ParticleSystem", "rateOverTime": 14, "startLifetime": [0.4, 0.7], "startSpeed": [0.3, 0.8],
                     "startSize": [0.12, 0.26], "startColor": [0.5, 0.95, 1, 1], "shape": "sphere", "shapeRadius": 0.35,
                     "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], "maxParticles": 24, "randomSeed": 31},
                    {"type": "ParticleSystemRenderer", "texture": "Texture/FX/spark"}]},
            ],
        }],
    }


# --- effects --------------------------------------------------------------------------

def particles(name, seed, position=None, rotation=None, texture=None, extra=None, **fields):
    ps = {"type": "ParticleSystem"}
    ps.update(fields)
    ps["randomSeed"] = seed
    r = {"type": "ParticleSystemRenderer"}
    if texture:
        r["texture"] = texture
    o = {"name": name}
    if position:
        o["position"] = position
    if rotation:
        o["rotation"] = rotation
    o["components"] = [ps, r] + (extra or [])
    return o


FADE = [[0, 1, 1, 1, 1], [0.7, 1, 1, 1, 1], [1, 1, 1, 1, 0]]
UP = [-90, 0, 0]        # a cone pointing up
BACK = [0, 180, 0]      # a cone pointing back along the track


def burst(count, time=0.0):
    return [{"time": time, "count": count}]


def effects():
    write("FX/GetCoin", {
        "_note": f"{NOTE}: shown where the player's wheel comes to rest; destroyed by the wheel after 3 s",
        "name": "GetCoin",
        "children": [
            particles("Coins", 41, position=[0, 0.5, 0], rotation=UP, texture="Texture/FX/coin",
                      looping=False, duration=1, rateOverTime=0, bursts=burst(26), startLifetime=[1.3, 1.9],
                      startSpeed=[6, 10], startSize=[0.45, 0.65], startRotation=[0, 360],
                      startAngularVelocity=[-300, 300], shape="cone", coneAngle=35, shapeRadius=0.4,
                      gravityModifier=1.2, simulationSpace="world", colorOverLifetime=FADE, maxParticles=40),
            particles("Sparkles", 42, position=[0, 1.0, 0], texture="Texture/FX/spark", looping=False, duration=1,
                      rateOverTime=0, bursts=burst(30), startLifetime=[0.5, 0.9], startSpeed=[2, 5],
                      startSize=[0.3, 0.6], startColor=[1, 0.9, 0.4, 1], shape="sphere", shapeRadius=0.5,
                      colorOverLifetime=[[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], maxParticles=40),
            particles("Ring", 43, position=[0, 1.0, 0], texture="Texture/FX/ring", looping=False, duration=1,
                      rateOverTime=0, bursts=burst(2), startLifetime=0.6, startSpeed=0, startSize=1.0,
                      startColor=[1, 0.85, 0.3, 1], sizeOverLifetime=[[0, 0.4], [1, 5]],
                      colorOverLifetime=[[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], maxParticles=4),
        ],
    })
    for name, color, texture, note in (
            ("FXAddSpeed", [0.4, 1.0, 0.45, 1], "Texture/FX/arrow", "acceleration upgrade: green arrows rising"),
            ("FXMaxSpeed", [1.0, 0.62, 0.15, 1], "Texture/FX/arrow", "top-speed upgrade: orange arrows rising")):
        write(f"FX/{name}", {
            "_note": f"{NOTE}: {note}; shown at the wheel and destroyed after 3 s",
            "name": name,
            "children": [
                particles("Arrows", 51 if name == "FXAddSpeed" else 52, position=[0, 0.2, 0], rotation=UP,
                          texture=texture, looping=False, duration=1.0, rateOverTime=14, bursts=burst(10),
                          startLifetime=[0.8, 1.1], startSpeed=[2, 3.5], startSize=[0.35, 0.55], startColor=color,
                          shape="cone", coneAngle=20, shapeRadius=0.8, gravityModifier=-0.15,
                          colorOverLifetime=FADE, maxParticles=40),
                particles("Ring", 53 if name == "FXAddSpeed" else 54, position=[0, 0.3, 0], texture="Texture/FX/ring",
                          looping=False, duration=1, rateOverTime=0, bursts=burst(1), startLifetime=0.5, startSpeed=0,
                          startSize=1.0, startColor=color, sizeOverLifetime=[[0, 0.5], [1, 3.5]],
                          colorOverLifetime=[[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], maxParticles=2),
            ],
        })
    write("FX/FXPerfect", {
        "_note": f"{NOTE}: the perfect start: a golden star burst (also hosted in the race window, scaled up)",
        "name": "FXPerfect",
        "children": [
            particles("Stars", 61, texture="Texture/FX/spark", looping=False, duration=1, rateOverTime=0,
                      bursts=burst(28), startLifetime=[0.5, 0.9], startSpeed=[2.5, 4.5], startSize=[0.3, 0.6],
                      startRotation=[0, 90], startColor=[1, 0.88, 0.3, 1], shape="sphere", shapeRadius=0.2,
                      colorOverLifetime=[[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], sizeOverLifetime=[[0, 1], [1, 0.4]],
                      maxParticles=40),
            particles("Ring", 62, texture="Texture/FX/ring", looping=False, duration=1, rateOverTime=0,
                      bursts=burst(1), startLifetime=0.45, startSpeed=0, startSize=1.0, startColor=[1, 1, 1, 1],
                      sizeOverLifetime=[[0, 0.3], [1, 4]], colorOverLifetime=[[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]],
                      maxParticles=2),
        ],
    })
    write("FX/PerfectWheel", {
        "_note": f"{NOTE}: boost on the wheel (boost plates, perfect start): flames and sparks streaming back "
                 "until the animator's bool stop fades them out",
        "name": "PerfectWheel",
        "components": [{"type": "Animator", "controller": "Animators/PerfectWheel"}],
        "children": [
            particles("Flame", 71, rotation=BACK, looping=True, rateOverTime=70, startLifetime=[0.25, 0.4],
                      startSpeed=[1, 3], startSize=[0.5, 0.9], startColor=[1, 0.85, 0.3, 1], shape="cone",
                      coneAngle=20, shapeRadius=0.35, simulationSpace="world",
                      colorOverLifetime=[[0, 1, 1, 0.8, 0.9], [0.5, 1, 0.55, 0.2, 0.7], [1, 0.9, 0.2, 0.1, 0]],
                      sizeOverLifetime=[[0, 1], [1, 0.3]], maxParticles=60),
            particles("Sparks", 72, texture="Texture/FX/spark", looping=True, rateOverTime=30,
                      startLifetime=[0.35, 0.6], startSpeed=[2, 5], startSize=[0.15, 0.3],
                      startColor=[1, 0.95, 0.6, 1], shape="sphere", shapeRadius=0.4, gravityModifier=0.4,
                      simulationSpace="world", colorOverLifetime=[[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], maxParticles=40),
        ],
    })
    write("FX/AerateBurst", {
        "_note": f"{NOTE}: burst of a taken charge pickup; child 0's particles home onto the wheel "
                 "(ParticleEndPosFixer). Destroyed by the pickup after 5 s.",
        "name": "AerateBurst",
        "children": [
            particles("Home", 81, texture="Texture/FX/spark", looping=False, duration=1, rateOverTime=0,
                      bursts=burst(18), startLifetime=[0.8, 1.0], startSpeed=[3, 5], startSize=[0.25, 0.42],
                      startColor=[0.45, 0.95, 1, 1], shape="sphere", shapeRadius=0.3, simulationSpace="world",
                      maxParticles=24,
                      extra=[{"type": "ParticleEndPosFixer", "timeDelay": 0.1,
                              "ani": [[0, 0], [0.3, 0.06], [0.65, 0.4], [0.9, 0.85], [1, 1]]}]),
            particles("Flash", 82, texture="Texture/FX/ring", looping=False, duration=1, rateOverTime=0,
                      bursts=burst(1), startLifetime=0.4, startSpeed=0, startSize=1.0,
                      startColor=[0.5, 0.95, 1, 1], sizeOverLifetime=[[0, 0.5], [1, 3]],
                      colorOverLifetime=[[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], maxParticles=2),
        ],
    })
    write("FX/GlassBurst", {
        "_note": f"{NOTE}: a glass pane shattering on a wheel; shown at the wheel, destroyed after 2 s",
        "name": "GlassBurst",
        "children": [
            # sharp shards of mixed sizes flying out and falling, gone in about 0.6 s
            particles("Shards", 91, texture="Texture/FX/shard", looping=False, duration=1, rateOverTime=0,
                      bursts=burst(34), startLifetime=[0.45, 0.75], startSpeed=[4, 8], startSize=[0.12, 0.5],
                      startRotation=[0, 360], startAngularVelocity=[-500, 500], startColor=[0.8, 0.95, 1, 1],
                      shape="sphere", shapeRadius=0.6, gravityModifier=1.4, simulationSpace="world",
                      colorOverLifetime=FADE, sizeOverLifetime=[[0, 1], [1, 0.7]], maxParticles=40),
            # glitter of tiny splinters and a quick pale flash where the pane broke
            particles("Glitter", 92, texture="Texture/FX/spark", looping=False, duration=1, rateOverTime=0,
                      bursts=burst(24), startLifetime=[0.3, 0.5], startSpeed=[2, 5], startSize=[0.08, 0.18],
                      startColor=[0.92, 0.98, 1, 1], shape="sphere", shapeRadius=0.5, gravityModifier=0.6,
                      simulationSpace="world", colorOverLifetime=[[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], maxParticles=30),
            particles("Flash", 93, texture="Texture/FX/ring", looping=False, duration=1, rateOverTime=0,
                      bursts=burst(1), startLifetime=0.25, startSpeed=0, startSize=1.0, startColor=[0.75, 0.93, 1, 1],
                      sizeOverLifetime=[[0, 0.6], [1, 3]], colorOverLifetime=[[0, 1, 1, 1, 0.9], [1, 1, 1, 1, 0]],
                      simulationSpace="world", maxParticles=2),
        ],
    })


def chest_coins():
    write("Prefabs/Diamond_FX1", {
        "_note": f"{NOTE}: coins bursting out of an opened key chest; hosted in the chest window's UI "
                 "(PrefabEffectWrappers, scale 100) and removed after 2 s",
        "name": "Diamond_FX1",
        "children": [
            particles("Coins", 101, rotation=UP, texture="Texture/FX/coin", looping=False, duration=1,
                      rateOverTime=0, bursts=burst(14), startLifetime=[0.7, 1.0], startSpeed=[3, 5],
                      startSize=[0.35, 0.5], startRotation=[0, 360], startAngularVelocity=[-300, 300],
                      shape="cone", coneAngle=40, shapeRadius=0.2, gravityModifier=0.8,
                      colorOverLifetime=FADE, maxParticles=20),
            particles("Sparkles", 102, texture="Texture/FX/spark", looping=False, duration=1, rateOverTime=0,
                      bursts=burst(16), startLifetime=[0.3, 0.6], startSpeed=[1.5, 3], startSize=[0.15, 0.3],
                      startColor=[1, 0.9, 0.4, 1], shape="sphere", shapeRadius=0.3,
                      colorOverLifetime=[[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], maxParticles=20),
        ],
    })


def quicken_trail():
    return {
        "_note": f"{NOTE}: the final-acceleration trail on the player's name tag; END_EFF_CLOSE stops the "
                 "looping emitters (AccelerationEffEvent) and the wheel hides child 0 at the end of the run",
        "name": "QuickenTrail",
        "children": [
            particles("Trail", 101, looping=True, rateOverTime=150, startLifetime=[0.3, 0.5], startSpeed=[0.2, 1],
                      startSize=[0.7, 1.1], startColor=[0.55, 0.95, 1, 0.9], shape="sphere", shapeRadius=0.45,
                      simulationSpace="world", sizeOverLifetime=[[0, 1], [1, 0.15]],
                      colorOverLifetime=[[0, 1, 1, 1, 1], [1, 0.6, 0.7, 1, 0]], maxParticles=90,
                      extra=[{"type": "AccelerationEffEvent"}]),
            particles("Streaks", 102, rotation=BACK, texture="Texture/FX/spark", looping=True, rateOverTime=45,
                      startLifetime=[0.3, 0.5], startSpeed=[6, 10], startSize=[0.2, 0.38], startColor=[1, 1, 1, 1],
                      shape="cone", coneAngle=25, shapeRadius=0.5, simulationSpace="world",
                      colorOverLifetime=[[0, 1, 1, 1, 1], [1, 0.6, 0.8, 1, 0]], maxParticles=40,
                      extra=[{"type": "AccelerationEffEvent"}]),
        ],
    }


# --- finish slot ----------------------------------------------------------------------

# z 0..20; the floor runs from x = +2.1 (lane 0 side) to -6.3: a big wheel (radius 1.8) in
# lane 0 reaches +1.8 and in lane 3 -6.0, so the rails stand just outside that. The wall of
# cubes spans +1.5 .. -5.7, every lane's wheel centre and most of its width.
SLOT_LEN, SLOT_X0, SLOT_X1 = 20.0, 2.1, -6.3
SLOT_W, SLOT_CX = SLOT_X0 - SLOT_X1, (SLOT_X0 + SLOT_X1) / 2
WALL_Z = 19.0        # front face of the wall of cubes
FLOOR_TILES = 4      # tinted floor pieces per slot
SLOW_Y0 = WALL_ROWS * CUBE + 0.2  # the slow-down volume starts just above the wall


def end_pos():
    floor = []
    tile = SLOT_LEN / FLOOR_TILES
    for i in range(FLOOR_TILES):
        # visual only, just below the ground collider, so the end piece's road shows on top
        floor.append(mesh_obj(f"Tile{i}", {"shape": "box", "size": [SLOT_W, 0.3, tile]}, "Materials/Race/FinishFloor",
                              position=[SLOT_CX, -0.2, tile * (i + 0.5)]))
    digits = []
    for d, x in enumerate((-1.05, 0.32, 1.69)):
        digits.append({"name": f"Digit{d}", "position": [x, 0.95, 0], "components": [
            {"type": "SpriteRenderer", "sprite": "Texture/EndNum/0", "size": [1.3, 1.3]}]})
    loose = []
    for c in range(WALL_COLS):
        for r in range(WALL_ROWS):
            x, y, z = wall_cube_centre(c, r)
            loose.append({
                "name": f"Cube{c}{r}", "position": [round(x, 3), round(y, 3), round(z, 3)],
                "components": [
                    {"type": "MeshFilter", "mesh": {"shape": "box", "size": [CUBE * 0.98] * 3}},
                    {"type": "MeshRenderer", "material": "Materials/Race/" + ("CubeLight" if (c + r) % 2 == 0 else "CubeDark")},
                    {"type": "Rigidbody", "mass": 0.15, "drag": 0.1, "angularDrag": 0.3},
                    {"type": "BoxCollider", "size": [CUBE * 0.98] * 3, "material": {"friction": 0.5, "bounciness": 0.1}},
                ]})

    def side(name, x):
        # a low rail to see, a tall wall to keep the flying cubes in
        return {"name": name, "position": [x, 0.4, SLOT_LEN / 2], "components": [
            {"type": "MeshFilter", "mesh": {"shape": "box", "size": [0.3, 0.8, SLOT_LEN]}},
            {"type": "MeshRenderer", "material": "Materials/Race/FinishRail"},
            {"type": "BoxCollider", "size": [0.3, 6, SLOT_LEN], "center": [0, 2.6, 0]}]}

    return {
        "_note": f"{NOTE}: one finish slot, 20 m along +z and wide enough for all four lanes and their "
                 "grown wheels (floor x +2.1 .. -6.3), all on layer 0. Child 1 is the coin label (three digit sprites), child 2 the intact "
                 "wall; the root's trigger breaks the wall into the loose cubes under CubeParent. The ground "
                 "(EndPosCollider) is the solid floor the wheels roll on; the SlowDown volume above the wall "
                 "presses the player's wheel back down when it flies over.",
        "name": "EndPos",
        "components": [
            {"type": "EndCollider", "cubeParent": "CubeParent", "lstAllFloor": [f"Floor/Tile{i}" for i in range(FLOOR_TILES)]},
            {"type": "BoxCollider", "isTrigger": True, "size": [WALL_COLS * CUBE, WALL_ROWS * CUBE, 2.5],
             "center": [SLOT_CX, WALL_ROWS * CUBE / 2, WALL_Z - 1.0]},
        ],
        "children": [
            {"name": "Floor", "children": floor},
            {"name": "Label", "position": [-1.36, 1.2, 17.22], "children": digits},
            mesh_obj("Cubes", "Meshes/Finish/CubeWall", "Materials/Race/CubeWall", position=[0, 0, WALL_Z]),
            # inactive from the start: the wall stands intact until its trigger is entered
            {"name": "CubeParent", "active": False, "position": [0, 0, WALL_Z], "children": loose},
            # The ground rises from y = -0.04 at the slot's start to -0.02 at its end, so the
            # wheels arriving from the end piece's road (y = 0) or from the previous slot never
            # meet the front edge of a box flush with the surface they roll on (which would stop
            # them dead); they drop a few centimetres onto it instead.
            {"name": "Ground", "position": [SLOT_CX, -0.03, SLOT_LEN / 2],
             "rotation": [-round(math.degrees(math.atan2(0.02, SLOT_LEN)), 4), 0, 0], "components": [
                {"type": "BoxCollider", "size": [SLOT_W, 1, SLOT_LEN], "center": [0, -0.5, 0]},
                {"type": "EndPosCollider"}]},
            side("RailLeft", SLOT_X1 - 0.15),
            side("RailRight", SLOT_X0 + 0.15),
            # Above the wall: a wheel thrown over it (bounced off the cubes) is pressed back down
            # into the slots; wheels rolling on the floor (a big one is 3.6 m tall) never reach it.
            {"name": "SlowDown", "position": [SLOT_CX, SLOW_Y0, WALL_Z - 4], "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [SLOT_W, 6, 8], "center": [0, 3, 0]},
                {"type": "EndCollider", "SlowDown": True}]},
            mesh_obj("Stripe", {"shape": "box", "size": [SLOT_W, 0.02, 0.35]}, "Materials/Race/FinishStripe",
                     position=[SLOT_CX, -0.04, 0.175]),
        ],
    }


def end_wall():
    # Closes the finish area behind slot 9 (the controller builds the ten slots at z 0..200 under
    # the finish root): a wheel that has broken every wall stops here and rests in slot 9
    # instead of rolling off the end and falling for ever. Solid, on layer 0 like the slots.
    depth, height = 1.0, 6.0
    return mesh_obj("EndWall", {"shape": "box", "size": [SLOT_W + 0.6, height, depth]}, "Materials/Race/FinishRail",
                    position=[SLOT_CX, height / 2 - 0.05, 10 * SLOT_LEN + depth / 2],
                    extra=[{"type": "BoxCollider", "size": [SLOT_W + 0.6, height, depth]}])


# --- the scene ------------------------------------------------------------------------

CAMERA_POS = [2.8, 3.28, -11.52]
START_POINT = [0, 0, 2]


# The camera looks 5 degrees down and 12 degrees towards -x: from 13.5 m behind and 2.8 m
# to the right of lane 0's wheel, all four lanes fit a portrait view (the player's wheel near
# the middle, lane 3 towards the left edge) and the road ahead runs off to the right of the
# player's wheel, so a big wheel does not hide it.
CAMERA_ROTATION = [5, -12, 0]


def speed_lines(name, seed, rate, speed, size, color, radius, angle):
    # a disc of emitters 22 m ahead of the camera blowing particles back past it; the cone
    # spreads them outwards, so they stream off the edges of the view
    o = particles(name, seed, position=[0, 0, 22], rotation=BACK, looping=True, rateOverTime=rate,
                  startLifetime=[0.45, 0.6], startSpeed=speed, startSize=size, startColor=color, shape="cone",
                  coneAngle=angle, shapeRadius=radius,
                  colorOverLifetime=[[0, 1, 1, 1, 0], [0.35, 1, 1, 1, 1], [1, 1, 1, 1, 0.6]],
                  sizeOverLifetime=[[0, 0.4], [1, 1.2]], maxParticles=int(rate * 0.7) + 10)
    o["active"] = False
    return o


def scenery():
    """Clouds along both sides of the track and below it, out to 900 m: they pass the camera
    and give the race its sense of speed. Visual only; fixed positions (seeded)."""
    rng = random.Random(42)
    clouds = []
    z = -30.0
    i = 0
    while z < 900:
        side = 1 if i % 2 == 0 else -1
        low = rng.random() < 0.6
        # low clouds sit well below the road; the higher ones keep clear of the camera, which
        # rides 2.8 m to the right of lane 0 and up to about 8 m high
        y = rng.uniform(-14, -6) if low else rng.uniform(0, 10)
        near = 10 if low else 17
        x = rng.uniform(near, near + 22) if side > 0 else -4.2 - rng.uniform(near, near + 22)
        size = rng.uniform(2.2, 4.5)
        puffs = []
        for k in range(rng.randint(3, 5)):
            r = size * rng.uniform(0.55, 1.0)
            puffs.append(mesh_obj(f"Puff{k}", {"shape": "sphere", "radius": 1, "segments": 12, "rings": 6},
                                  "Materials/Race/Cloud",
                                  position=[round(rng.uniform(-1.3, 1.3) * size, 2), round(rng.uniform(-0.15, 0.3) * size, 2),
                                            round(rng.uniform(-0.8, 0.8) * size, 2)],
                                  scale=[round(r * 1.25, 2), round(r * 0.7, 2), round(r, 2)]))
        clouds.append({"name": f"Cloud{i}", "position": [round(x, 2), round(y, 2), round(z, 2)], "children": puffs})
        z += rng.uniform(9, 20)
        i += 1
    return {"name": "Scenery", "children": clouds}


def scene():
    road_list, all_road, lengths = make_track.scene_lists()
    track = {"roadList": road_list, "lstAllRoad": all_road, "lstAllRoadLength": lengths}
    sky0 = SKIES[0]
    apm = {"type": "AssetPrefabsManager"}
    apm["roadList"] = "@roadList"
    apm["wheelList"] = [f"Prefabs/Wheel{i}" for i in range(len(SKINS))]
    apm["skyBoxList"] = [f"Materials/Sky/Sky{i}" for i in range(len(SKIES))]
    apm["fogColorList"] = [rgba(s[2]) for s in SKIES]
    apm["roadColorList_3"] = [rgba(s[3]) for s in SKIES]
    apm["roadColorList_4"] = [rgba(s[4]) for s in SKIES]
    apm["endObj"] = "Prefabs/EndPos"
    apm["endPosSprite"] = [f"Texture/EndNum/{d}" for d in range(10)]
    apm["endSpeedEff"] = "Prefabs/QuickenTrail"
    apm["lstAllRoad"] = "@lstAllRoad"
    apm["lstAllRoadLength"] = "@lstAllRoadLength"
    apm["aerate"] = "Prefabs/Aerate"
    apm["aerateEff"] = "FX/AerateBurst"
    apm["perfectUiEff"] = "FX/FXPerfect"
    apm["perfectWheelEff"] = "FX/PerfectWheel"
    apm["glassEff"] = "FX/GlassBurst"
    apm["matSkinBg"] = "Materials/Race/SkinBg"
    apm["matSkinUp"] = "Materials/Race/SkinUp"

    doc = {
        "_note": f"{NOTE}. The race scene: the camera rig follows the player's wheel; GameControl's child 0 "
                 "is where lane 0's wheel starts (lane k at x - 1.4 k), child 1 the finish root the slots "
                 "are built under (moved to the end line). AssetPrefabsManager's roadList, lstAllRoad and "
                 "lstAllRoadLength are the track catalogue's (tools/content/make_track.py writes the pieces).",
        "settings": {
            "fog": {"color": rgba(sky0[2]), "start": 45, "end": 170},
            "ambient": [0.56, 0.57, 0.64],
            "skybox": "Materials/Sky/Sky0",
        },
        "objects": [
            {"name": "CameraRig", "position": CAMERA_POS, "children": [{
                "name": "Main Camera", "tag": "MainCamera", "rotation": CAMERA_ROTATION,
                "components": [
                    {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 320},
                    {"type": "Animator", "controller": "Animators/CameraMove"},
                    {"type": "Skybox", "material": "Materials/Sky/Sky0"},
                ],
                "children": [
                    speed_lines("SpeedLinesLight", 111, 40, [34, 44], [0.18, 0.3], [1, 1, 1, 0.5], 2.4, 24),
                    speed_lines("SpeedLinesStrong", 112, 100, [44, 58], [0.25, 0.45], [0.85, 0.97, 1, 0.8], 3.0, 30),
                ],
            }]},
            {"name": "Sun", "rotation": [48, -32, 0], "components": [
                {"type": "Light", "color": [1, 0.97, 0.9, 1], "intensity": 1.05}]},
            {"name": "GameControl", "children": [
                {"name": "StartPoint", "position": START_POINT},
                {"name": "EndRoot", "children": [end_wall()]},
            ], "components": [{
                "type": "GameControl",
                "_cameraParent": "CameraRig",
                "cameraAnim": "CameraRig/Main Camera",
                "cameraAnimCur": [[0, 0], [0.2, 0.1], [0.5, 0.55], [0.8, 0.92], [1, 1]],
                "_cameraPos": CAMERA_POS,
            }]},
            {"name": "AssetPrefabsManager", "components": [apm]},
            scenery(),
        ],
    }
    # the track lists stay on one line each, as the track generator writes them
    text = json.dumps(doc, indent=1)
    for k in track:
        text = text.replace(json.dumps({k: "@" + k}, indent=1)[2:-2].strip(), f'"{k}": {json.dumps(track[k])}')
    json.loads(text)
    path = os.path.join(DATA, "scenes", "Demo0.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    materials()
    animators()
    for i, skin in enumerate(SKINS):
        write(f"Prefabs/Wheel{i}", wheel(i, skin))
    write("RankingName/rankingName", ranking_name())
    write("Prefabs/Key", key())
    write("Prefabs/Aerate", aerate())
    write("Prefabs/QuickenTrail", quicken_trail())
    write("Prefabs/EndPos", end_pos())
    effects()
    chest_coins()
    scene()
    print("scene, templates, effects, animators and materials written under", DATA)
