"""Tiny RGBA canvas and PNG writer for the race scene's generated sprites (pure python3).

Shapes are drawn from signed distances with a one-pixel soft edge, so digits, badges and
effect sprites come out anti-aliased without any imaging library.
"""
import math
import struct
import zlib


def write_png(path, width, height, pixels, software):
    """pixels: list of (r, g, b, a) floats 0-1, row-major from the top-left; `software` is
    written as the PNG's "Software" text (the note that names the generator)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter: none
        row = pixels[y * width:(y + 1) * width]
        for r, g, b, a in row:
            raw += bytes((_byte(r), _byte(g), _byte(b), _byte(a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"tEXt", b"Software\0" + software.encode("latin-1"))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def _byte(v):
    return max(0, min(255, int(round(v * 255))))


class Canvas:
    """A square of transparent pixels; draw calls composite colour over what is there."""

    def __init__(self, size):
        self.w = self.h = size
        self.px = [(0.0, 0.0, 0.0, 0.0)] * (size * size)

    def blend(self, x, y, color, coverage):
        if coverage <= 0.0:
            return
        r, g, b, a = color
        a *= min(1.0, coverage)
        i = y * self.w + x
        dr, dg, db, da = self.px[i]
        out_a = a + da * (1.0 - a)
        if out_a <= 0.0:
            return
        k = da * (1.0 - a)
        self.px[i] = ((r * a + dr * k) / out_a, (g * a + dg * k) / out_a, (b * a + db * k) / out_a, out_a)

    def fill_sdf(self, sdf, color_at, bbox=None):
        """Fills where sdf(u, v) < 0 (u, v in pixels from the top-left, pixel centres at +0.5).
        color_at(u, v) gives the colour; the edge is one pixel wide."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        for y in range(y0, y1):
            v = y + 0.5
            for x in range(x0, x1):
                u = x + 0.5
                d = sdf(u, v)
                if d < 0.5:
                    self.blend(x, y, color_at(u, v), 0.5 - d)

    def save(self, path, software):
        write_png(path, self.w, self.h, self.px, software)


# --- distance helpers (pixels) ---------------------------------------------------------

def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(qx * qx + qy * qy)


def polyline_dist(px, py, pts):
    best = 1e9
    for i in range(len(pts) - 1):
        ax, ay = pts[i]
        bx, by = pts[i + 1]
        # cheap reject on the bounding box grown by the current best
        if min(ax, bx) - best > px or max(ax, bx) + best < px or min(ay, by) - best > py or max(ay, by) + best < py:
            continue
        d = seg_dist(px, py, ax, ay, bx, by)
        if d < best:
            best = d
    return best


def polygon_sdf(px, py, pts):
    """Signed distance to a closed polygon (negative inside)."""
    d = polyline_dist(px, py, pts + [pts[0]])
    inside = False
    n = len(pts)
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return -d if inside else d


def lerp(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))
