"""Stroke digits 0-9 for the race scene's sprites: each digit is a few polylines in a box
0.6 wide and 1 tall (y up), drawn with a round pen by scene_textures.py."""
import math


def arc(cx, cy, rx, ry, a0, a1, n=28):
    """Points on an ellipse from angle a0 to a1 (degrees, counter-clockwise positive)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def _six():
    # the belly of the 6 and the stroke that sweeps down into it from the top right
    loop = arc(0.31, 0.3, 0.25, 0.26, 0, 360, 40)
    sweep = arc(0.34, 0.42, 0.29, 0.5, 62, 185, 24)
    sweep.append((0.06, 0.3))
    return [sweep, loop]


def _nine():
    return [[(0.6 - x, 1.0 - y) for (x, y) in stroke] for stroke in _six()]


DIGITS = {
    "0": [arc(0.3, 0.5, 0.255, 0.44, 0, 360, 48)],
    "1": [[(0.12, 0.76), (0.33, 0.95), (0.33, 0.05)], [(0.12, 0.05), (0.54, 0.05)]],
    "2": [arc(0.3, 0.7, 0.25, 0.245, 162, -38, 26) + [(0.05, 0.05), (0.57, 0.05)]],
    "3": [arc(0.29, 0.745, 0.22, 0.205, 150, -90, 24), arc(0.29, 0.29, 0.26, 0.25, 90, -150, 26)],
    "4": [[(0.44, 0.05), (0.44, 0.95), (0.04, 0.32), (0.58, 0.32)]],
    "5": [[(0.53, 0.95), (0.12, 0.95), (0.08, 0.54)] + arc(0.3, 0.31, 0.26, 0.27, 125, -150, 28)],
    "6": _six(),
    "7": [[(0.04, 0.95), (0.57, 0.95), (0.23, 0.05)]],
    "8": [arc(0.3, 0.745, 0.21, 0.2, 0, 360, 36), arc(0.3, 0.29, 0.26, 0.25, 0, 360, 40)],
    "9": _nine(),
}


def glyph_strokes(ch, x0, y0, height):
    """The strokes of `ch` in pixel space: the glyph box's top-left corner at (x0, y0),
    `height` pixels tall (image y grows downwards)."""
    return [[(x0 + x * height, y0 + (1.0 - y) * height) for (x, y) in stroke] for stroke in DIGITS[ch]]
