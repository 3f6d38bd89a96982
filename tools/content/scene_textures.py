#!/usr/bin/env python3
"""Writes the race scene's sprites into data/Texture/:
  EndNum/0-9        finish-slot coin digits (white to gold, dark outline)
  rankingNumber/0-3 rank badges of the name tags (1st gold, 2nd silver, 3rd bronze, 4th blue)
  rankingBG/0-3     lane markers of the name tags (lane 0 = the player, yellow)
  FX/*              effect particles: coin, spark, shard, ring, arrow, bolt, streak
Run from anywhere: python3 tools/content/scene_textures.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_glyphs import glyph_strokes  # noqa: E402
from scene_png import Canvas, lerp, polygon_sdf, polyline_dist  # noqa: E402

from content_out import DATA, mark  # noqa: E402

NOTE = mark(__file__)


def out(path):
    full = os.path.normpath(os.path.join(DATA, "Texture", path + ".png"))
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def draw_digits(c, text, cx, cy, height, fill_top, fill_bottom, outline, pen, edge):
    """Draws `text` centred on (cx, cy); pen = stroke half-width, edge = outline width (px)."""
    advance = 0.66 * height
    x = cx - advance * len(text) / 2 + (advance - 0.6 * height) / 2
    strokes = []
    for ch in text:
        strokes += glyph_strokes(ch, x, cy - height / 2, height)
        x += advance
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    grow = pen + edge + 2
    bbox = (min(xs) - grow, min(ys) - grow, max(xs) + grow, max(ys) + grow)
    top, bottom = cy - height / 2, cy + height / 2

    def dist(u, v):
        return min(polyline_dist(u, v, s) for s in strokes)

    if edge > 0:
        c.fill_sdf(lambda u, v: dist(u, v) - pen - edge, lambda u, v: outline, bbox)
    c.fill_sdf(lambda u, v: dist(u, v) - pen,
               lambda u, v: lerp(fill_top, fill_bottom, max(0.0, min(1.0, (v - top) / (bottom - top)))), bbox)


def circle(c, cx, cy, r, color_at):
    c.fill_sdf(lambda u, v: math.hypot(u - cx, v - cy) - r, color_at, (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2))


def end_numbers():
    for d in range(10):
        c = Canvas(128)
        draw_digits(c, str(d), 64, 64, 104, (1.0, 1.0, 0.96, 1), (1.0, 0.78, 0.12, 1), (0.18, 0.08, 0.32, 1), 9.5, 6)
        c.save(out(f"EndNum/{d}"), NOTE)


RANK_COLORS = [  # (face, rim) of the 1st-4th badges
    ((1.0, 0.8, 0.16, 1), (0.78, 0.45, 0.02, 1)),
    ((0.86, 0.9, 0.96, 1), (0.45, 0.52, 0.64, 1)),
    ((0.95, 0.58, 0.3, 1), (0.6, 0.3, 0.1, 1)),
    ((0.45, 0.7, 1.0, 1), (0.16, 0.3, 0.7, 1)),
]


def rank_badges():
    for rank, (face, rim) in enumerate(RANK_COLORS):
        c = Canvas(128)
        circle(c, 64, 66, 58, lambda u, v: (0.1, 0.08, 0.2, 0.55))  # soft shadow
        circle(c, 64, 62, 56, lambda u, v: rim)
        hi = lerp(face, (1, 1, 1, 1), 0.45)
        circle(c, 64, 62, 46, lambda u, v: lerp(hi, face, max(0.0, min(1.0, (v - 16) / 80))))
        draw_digits(c, str(rank + 1), 64, 62, 66, (1, 1, 1, 1), (1, 1, 1, 1), (0.15, 0.1, 0.28, 1), 7, 5)
        c.save(out(f"rankingNumber/{rank}"), NOTE)


LANE_COLORS = [(1.0, 0.84, 0.1, 1), (1.0, 0.3, 0.36, 1), (0.25, 0.6, 1.0, 1), (0.3, 0.88, 0.42, 1)]


def lane_markers():
    # a rounded arrow pointing down at the wheel, white outline
    tri = [(22, 30), (106, 30), (64, 108)]
    for lane, color in enumerate(LANE_COLORS):
        c = Canvas(128)
        c.fill_sdf(lambda u, v: polygon_sdf(u, v, tri) - 14, lambda u, v: (1, 1, 1, 1))
        light = lerp(color, (1, 1, 1, 1), 0.35)
        c.fill_sdf(lambda u, v: polygon_sdf(u, v, tri) - 5,
                   lambda u, v: lerp(light, color, max(0.0, min(1.0, (v - 20) / 70))))
        c.save(out(f"rankingBG/{lane}"), NOTE)


def fx_sprites():
    # gold coin with a star
    c = Canvas(64)
    circle(c, 32, 32, 29, lambda u, v: (0.85, 0.52, 0.05, 1))
    circle(c, 32, 32, 24, lambda u, v: lerp((1, 0.95, 0.5, 1), (1, 0.72, 0.1, 1), v / 64))
    star = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        r = 15 if i % 2 == 0 else 6.5
        star.append((32 + r * math.cos(a), 33 + r * math.sin(a)))
    c.fill_sdf(lambda u, v: polygon_sdf(u, v, star), lambda u, v: (1, 1, 0.85, 1))
    c.save(out("FX/coin"), NOTE)

    # four-point sparkle with a glow
    c = Canvas(64)
    c.fill_sdf(lambda u, v: math.hypot(u - 32, v - 32) - 30,
               lambda u, v: (1, 1, 1, 0.5 * max(0.0, 1 - math.hypot(u - 32, v - 32) / 30) ** 2))
    spark = []
    for i in range(8):
        a = math.radians(45 * i)
        r = 30 if i % 2 == 0 else 5
        spark.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    c.fill_sdf(lambda u, v: polygon_sdf(u, v, spark), lambda u, v: (1, 1, 1, 1))
    c.save(out("FX/spark"), NOTE)

    # glass shard: a sliver triangle, pale and bright on one edge
    c = Canvas(64)
    shard = [(10, 54), (30, 6), (54, 44)]
    c.fill_sdf(lambda u, v: polygon_sdf(u, v, shard) - 1, lambda u, v: (0.8, 0.95, 1.0, 0.75))
    c.fill_sdf(lambda u, v: polyline_dist(u, v, [(12, 51), (30, 9)]) - 2, lambda u, v: (1, 1, 1, 1))
    c.save(out("FX/shard"), NOTE)

    # soft ring
    c = Canvas(64)
    c.fill_sdf(lambda u, v: abs(math.hypot(u - 32, v - 32) - 24) - 5,
               lambda u, v: (1, 1, 1, max(0.0, 1 - abs(math.hypot(u - 32, v - 32) - 24) / 6)))
    c.save(out("FX/ring"), NOTE)

    # chevron arrow pointing up (speed upgrade)
    c = Canvas(64)
    arrow = [(32, 6), (58, 34), (44, 34), (44, 58), (20, 58), (20, 34), (6, 34)]
    c.fill_sdf(lambda u, v: polygon_sdf(u, v, arrow) - 1, lambda u, v: (1, 1, 1, 1))
    c.save(out("FX/arrow"), NOTE)

    # lightning bolt (charge)
    c = Canvas(64)
    bolt = [(38, 4), (14, 36), (30, 36), (24, 60), (50, 26), (34, 26)]
    c.fill_sdf(lambda u, v: polygon_sdf(u, v, bolt) - 3, lambda u, v: (1, 1, 1, 1))
    c.save(out("FX/bolt"), NOTE)

    # soft streak, brighter in the middle
    c = Canvas(64)
    c.fill_sdf(lambda u, v: polyline_dist(u, v, [(32, 4), (32, 60)]) - 5,
               lambda u, v: (1, 1, 1, max(0.0, 1 - abs(u - 32) / 6) * (1 - abs(v - 32) / 30)))
    c.save(out("FX/streak"), NOTE)


if __name__ == "__main__":
    end_numbers()
    rank_badges()
    lane_markers()
    fx_sprites()
    print("textures written under", os.path.normpath(os.path.join(DATA, "Texture")))
