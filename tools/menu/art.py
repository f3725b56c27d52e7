#!/usr/bin/env python3
"""Draws the menu's pictures: the panel and button shapes, the icons, and the item, weapon, talent,
powerup, squad, region, avatar and flag pictures. Pure Python (a small anti-aliased rasteriser and a
PNG writer), deterministic; the outputs are committed.

Style: flat shapes, one light glyph on a dark rounded tile with a coloured rim per kind.
"""
import math
import os
import struct
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "assets", "Resources", "UI", "Menu", "Art")
PICTURES = os.path.join(ROOT, "assets", "Resources", "Pictures")
FLAGS = os.path.join(ROOT, "assets", "Resources", "flags")

SS = 3  # samples per pixel side


# ---------------------------------------------------------------- shapes: f(x, y) -> inside (unit square coords)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rbox(x0, y0, x1, y1, r):
    def f(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return f


def poly(*pts):
    def f(x, y):
        inside = False
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            if (ay > y) != (by > y):
                t = (y - ay) / (by - ay)
                if x < ax + t * (bx - ax):
                    inside = not inside
        return inside
    return f


def line(ax, ay, bx, by, w):
    def f(x, y):
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy
        t = 0 if ll == 0 else max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / ll))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return f


def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


# ---------------------------------------------------------------- raster and png


def hexc(s):
    s = s.lstrip("#")
    r, g, b = int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16)
    a = int(s[6:8], 16) if len(s) == 8 else 255
    return (r, g, b, a)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def draw(self, shape, color, gradient=None):
        """Source-over of `shape` (unit coords, y down) in `color`; gradient: (top colour, bottom colour)."""
        w, h = self.w, self.h
        c0 = hexc(color) if color else None
        g = (hexc(gradient[0]), hexc(gradient[1])) if gradient else None
        inv = 1.0 / SS
        for j in range(h):
            for i in range(w):
                cov = 0
                for sj in range(SS):
                    y = (j + (sj + 0.5) * inv) / h
                    for si in range(SS):
                        if shape((i + (si + 0.5) * inv) / w, y):
                            cov += 1
                if not cov:
                    continue
                a = cov / (SS * SS)
                if g:
                    t = j / max(1, h - 1)
                    col = tuple(g[0][k] + (g[1][k] - g[0][k]) * t for k in range(4))
                else:
                    col = c0
                sa = a * col[3] / 255.0
                p = self.px[j * w + i]
                da = p[3]
                oa = sa + da * (1 - sa)
                for k in range(3):
                    p[k] = (col[k] / 255.0 * sa + p[k] * da * (1 - sa)) / oa if oa > 0 else 0
                p[3] = oa

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        raw = bytearray()
        for j in range(self.h):
            raw.append(0)
            for i in range(self.w):
                p = self.px[j * self.w + i]
                raw += bytes(max(0, min(255, int(round(v * 255)))) for v in p)

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def sprite_asset(path, texture, border=None):
    with open(path, "w") as f:
        f.write('{\n  "type": "Sprite",\n  "texture": "%s"' % texture)
        if border:
            f.write(',\n  "border": [%d, %d, %d, %d]' % tuple(border))
        f.write("\n}\n")


def art(name, canvas, border=None):
    canvas.save(os.path.join(ART, "Textures", name + ".png"))
    sprite_asset(os.path.join(ART, name + ".asset"), "@Resources/UI/Menu/Art/Textures/" + name, border)


# ---------------------------------------------------------------- glyphs (white, unit square)

W = "#FFFFFF"

GLYPHS = {
    "Coin": [(circle(0.5, 0.5, 0.44), "#F2B632"), (ring(0.5, 0.5, 0.3, 0.36), "#FFE39A"),
             (box(0.45, 0.3, 0.55, 0.7), "#FFE39A")],
    "Plus": [(union(box(0.42, 0.18, 0.58, 0.82), box(0.18, 0.42, 0.82, 0.58)), W)],
    "Home": [(union(poly((0.5, 0.12), (0.9, 0.48), (0.1, 0.48)), box(0.2, 0.45, 0.8, 0.88)), W),
             (box(0.42, 0.6, 0.58, 0.88), "#00000000")],
    "Exit": [(union(line(0.25, 0.25, 0.75, 0.75, 0.14), line(0.75, 0.25, 0.25, 0.75, 0.14)), W)],
    "Back": [(union(line(0.62, 0.18, 0.3, 0.5, 0.14), line(0.3, 0.5, 0.62, 0.82, 0.14)), W)],
    "Next": [(union(line(0.38, 0.18, 0.7, 0.5, 0.14), line(0.7, 0.5, 0.38, 0.82, 0.14)), W)],
    "Profile": [(union(circle(0.5, 0.34, 0.18), rbox(0.18, 0.58, 0.82, 0.95, 0.2)), W)],
    "Talents": [(poly((0.5, 0.08), (0.62, 0.38), (0.94, 0.4), (0.69, 0.6), (0.78, 0.92), (0.5, 0.74),
                      (0.22, 0.92), (0.31, 0.6), (0.06, 0.4), (0.38, 0.38)), W)],
    "Ranking": [(union(box(0.1, 0.55, 0.34, 0.9), box(0.38, 0.25, 0.62, 0.9), box(0.66, 0.42, 0.9, 0.9)), W)],
    "Options": [(minus(union(circle(0.5, 0.5, 0.3), *[box(0.43, 0.06, 0.57, 0.94) if k == 0 else
                                                     box(0.06, 0.43, 0.94, 0.57) if k == 1 else
                                                     line(0.2, 0.2, 0.8, 0.8, 0.16) if k == 2 else
                                                     line(0.8, 0.2, 0.2, 0.8, 0.16) for k in range(4)]),
                       circle(0.5, 0.5, 0.13)), W)],
    "Package": [(union(box(0.12, 0.4, 0.88, 0.9), box(0.06, 0.28, 0.94, 0.42)), W),
                (box(0.45, 0.28, 0.55, 0.9), "#D6454B"),
                (union(circle(0.38, 0.2, 0.1), circle(0.62, 0.2, 0.1)), "#D6454B")],
    "Map": [(poly((0.08, 0.22), (0.36, 0.1), (0.64, 0.22), (0.92, 0.1), (0.92, 0.78), (0.64, 0.9),
                  (0.36, 0.78), (0.08, 0.9)), W),
            (union(box(0.34, 0.12, 0.38, 0.8), box(0.62, 0.2, 0.66, 0.88)), "#00000060")],
    "Shop": [(union(poly((0.06, 0.42), (0.7, 0.42), (0.78, 0.34), (0.94, 0.34), (0.94, 0.5), (0.06, 0.54)),
                    box(0.14, 0.52, 0.3, 0.8), box(0.34, 0.5, 0.44, 0.64)), W)],
    "Team": [(union(circle(0.34, 0.32, 0.14), rbox(0.1, 0.52, 0.58, 0.9, 0.16), circle(0.68, 0.36, 0.12),
                    rbox(0.5, 0.58, 0.92, 0.9, 0.14)), W)],
    "Lock": [(union(rbox(0.2, 0.45, 0.8, 0.92, 0.08), ring(0.5, 0.45, 0.14, 0.24)), W)],
    "Play": [(poly((0.3, 0.18), (0.84, 0.5), (0.3, 0.82)), W)],
    "Video": [(union(rbox(0.06, 0.25, 0.66, 0.75, 0.08), poly((0.66, 0.5), (0.94, 0.28), (0.94, 0.72))), W)],
    "Check": [(union(line(0.18, 0.52, 0.42, 0.76, 0.15), line(0.42, 0.76, 0.84, 0.28, 0.15)), W)],
    "Star": [(poly((0.5, 0.06), (0.62, 0.36), (0.95, 0.38), (0.7, 0.6), (0.79, 0.93), (0.5, 0.75),
                   (0.21, 0.93), (0.3, 0.6), (0.05, 0.38), (0.38, 0.36)), W)],
    "Gift": [(union(box(0.14, 0.42, 0.86, 0.9), box(0.08, 0.3, 0.92, 0.44)), W),
             (box(0.45, 0.3, 0.55, 0.9), "#3FA34D"), (union(circle(0.38, 0.2, 0.1), circle(0.62, 0.2, 0.1)), "#3FA34D")],
    "Calendar": [(union(rbox(0.1, 0.2, 0.9, 0.9, 0.08), box(0.26, 0.08, 0.34, 0.3), box(0.66, 0.08, 0.74, 0.3)), W),
                 (box(0.1, 0.2, 0.9, 0.36), "#D6454B")],
    "Refresh": [(minus(ring(0.5, 0.5, 0.22, 0.34), poly((0.5, 0.5), (1, 0.2), (1, 0))), W),
                (poly((0.7, 0.08), (0.94, 0.32), (0.64, 0.38)), W)],
    "Copy": [(union(rbox(0.3, 0.3, 0.86, 0.9, 0.06), minus(rbox(0.12, 0.1, 0.66, 0.7, 0.06),
                                                          rbox(0.22, 0.2, 0.72, 0.8, 0.04))), W)],
    "Edit": [(union(line(0.25, 0.75, 0.75, 0.25, 0.18), poly((0.14, 0.86), (0.18, 0.66), (0.34, 0.82))), W)],
    "Turn": [(minus(ring(0.5, 0.55, 0.24, 0.34), box(0.0, 0.0, 1.0, 0.5)), W),
             (poly((0.06, 0.5), (0.3, 0.5), (0.18, 0.32)), W), (poly((0.7, 0.5), (0.94, 0.5), (0.82, 0.32)), W)],
    "Sight": [(union(ring(0.5, 0.5, 0.24, 0.32), box(0.46, 0.04, 0.54, 0.3), box(0.46, 0.7, 0.54, 0.96),
                     box(0.04, 0.46, 0.3, 0.54), box(0.7, 0.46, 0.96, 0.54), circle(0.5, 0.5, 0.07)), W)],
    "Jump": [(union(line(0.18, 0.6, 0.5, 0.28, 0.14), line(0.5, 0.28, 0.82, 0.6, 0.14), box(0.18, 0.8, 0.82, 0.9)), W)],
    "Crouch": [(union(line(0.18, 0.28, 0.5, 0.6, 0.14), line(0.5, 0.6, 0.82, 0.28, 0.14), box(0.18, 0.8, 0.82, 0.9)), W)],
    "Trophy": [(union(rbox(0.26, 0.12, 0.74, 0.5, 0.12), box(0.45, 0.5, 0.55, 0.72), box(0.3, 0.72, 0.7, 0.84),
                      ring(0.26, 0.3, 0.08, 0.14), ring(0.74, 0.3, 0.08, 0.14)), W)],
}

WEAPON_SHAPES = {
    "P9": [box(0.18, 0.38, 0.78, 0.52), poly((0.24, 0.5), (0.42, 0.5), (0.38, 0.82), (0.22, 0.82))],
    "Falcon45": [box(0.14, 0.36, 0.84, 0.52), poly((0.2, 0.5), (0.4, 0.5), (0.36, 0.86), (0.18, 0.86)),
                 box(0.84, 0.4, 0.9, 0.48)],
    "Scorpion": [box(0.12, 0.4, 0.82, 0.54), box(0.82, 0.44, 0.92, 0.5), poly((0.36, 0.52), (0.48, 0.52),
                                                                               (0.46, 0.86), (0.36, 0.86)),
                 poly((0.22, 0.52), (0.32, 0.52), (0.3, 0.72), (0.2, 0.72))],
    "ARK7": [box(0.22, 0.4, 0.8, 0.52), box(0.8, 0.44, 0.96, 0.48), poly((0.04, 0.42), (0.22, 0.4),
                                                                      (0.22, 0.54), (0.06, 0.62)),
             poly((0.46, 0.52), (0.56, 0.52), (0.62, 0.82), (0.52, 0.84)), poly((0.32, 0.52), (0.4, 0.52),
                                                                                 (0.38, 0.7), (0.3, 0.7))],
    "Breacher12": [box(0.24, 0.42, 0.94, 0.52), box(0.4, 0.52, 0.7, 0.58), poly((0.04, 0.44), (0.24, 0.42),
                                                                              (0.24, 0.56), (0.08, 0.64))],
    "Longbow": [box(0.2, 0.44, 0.98, 0.5), box(0.34, 0.34, 0.62, 0.42), poly((0.02, 0.44), (0.2, 0.44),
                                                                          (0.2, 0.56), (0.04, 0.62)),
                poly((0.3, 0.5), (0.38, 0.5), (0.36, 0.68), (0.28, 0.68))],
    "Tanto": [poly((0.3, 0.46), (0.86, 0.46), (0.94, 0.5), (0.86, 0.56), (0.3, 0.56)), box(0.26, 0.4, 0.3, 0.62),
              box(0.06, 0.46, 0.26, 0.56)],
}


def tile(size, rim, body="#1B222C"):
    c = Canvas(size, size)
    c.draw(rbox(0.02, 0.02, 0.98, 0.98, 0.16), None, gradient=(rim, "#0E1217"))
    c.draw(rbox(0.06, 0.06, 0.94, 0.94, 0.13), None, gradient=(body, "#10151B"))
    return c


def glyph_on(c, parts, scale=0.62, offset=(0.19, 0.19)):
    for shape, color in parts:
        sx = lambda f: (lambda x, y: f((x - offset[0]) / scale, (y - offset[1]) / scale))
        c.draw(sx(shape), color)


def picture(name, canvas):
    canvas.save(os.path.join(PICTURES, "Textures", name + ".png"))


def main():
    # Shapes tinted by the layouts.
    c = Canvas(48, 48)
    c.draw(rbox(0, 0, 1, 1, 0.33), W)
    art("Panel", c, (16, 16, 16, 16))
    c = Canvas(48, 48)
    c.draw(rbox(0, 0, 1, 1, 0.25), None, gradient=("#FFFFFF", "#D4D8DE"))
    art("Button", c, (12, 12, 12, 12))
    c = Canvas(64, 64)
    c.draw(circle(0.5, 0.5, 0.5), W)
    art("Circle", c)
    for name, parts in GLYPHS.items():
        c = Canvas(64, 64)
        for shape, color in parts:
            c.draw(shape, color)
        art("Icon" + name, c)

    # Item pictures.
    for name, shapes in WEAPON_SHAPES.items():
        c = tile(128, "#5A6B80")
        glyph_on(c, [(union(*shapes), "#E8EDF2")], 0.84, (0.08, 0.08))
        picture("Weapon" + name, c)
    talents = {"MorePower": ("#D6454B", GLYPHS["Talents"]), "RapidFire": ("#F2A33A", [(union(
        line(0.2, 0.3, 0.8, 0.3, 0.12), line(0.2, 0.5, 0.8, 0.5, 0.12), line(0.2, 0.7, 0.8, 0.7, 0.12)), W)]),
        "RapidReload": ("#2F7FD1", GLYPHS["Refresh"]), "MoreBullets": ("#C9A23A", [(union(
            rbox(0.2, 0.3, 0.34, 0.9, 0.05), rbox(0.43, 0.3, 0.57, 0.9, 0.05), rbox(0.66, 0.3, 0.8, 0.9, 0.05),
            circle(0.27, 0.3, 0.07), circle(0.5, 0.3, 0.07), circle(0.73, 0.3, 0.07)), W)]),
        "StrongHealth": ("#3FA34D", [(union(box(0.4, 0.12, 0.6, 0.88), box(0.12, 0.4, 0.88, 0.6)), W)]),
        "ValuableCoin": ("#F2B632", GLYPHS["Coin"])}
    for name, (rim, parts) in talents.items():
        c = tile(128, rim)
        glyph_on(c, parts)
        picture("Talent" + name, c)
    powerups = {"Medkit": ("#3FA34D", [(rbox(0.1, 0.22, 0.9, 0.86, 0.1), W),
                                      (union(box(0.44, 0.34, 0.56, 0.74), box(0.3, 0.48, 0.7, 0.6)), "#D6454B")]),
                "Grenade": ("#6F8F3A", [(union(circle(0.5, 0.58, 0.32), box(0.4, 0.14, 0.6, 0.3)), W),
                                        (line(0.6, 0.2, 0.82, 0.1, 0.07), W)]),
                "Bomb": ("#D6454B", [(union(rbox(0.1, 0.3, 0.9, 0.86, 0.08)), W),
                                     (box(0.1, 0.5, 0.9, 0.6), "#D6454B"), (line(0.5, 0.3, 0.62, 0.08, 0.06), W)])}
    for name, (rim, parts) in powerups.items():
        c = tile(128, rim)
        glyph_on(c, parts)
        picture("Powerup" + name, c)
    c = tile(128, "#F2B632")
    glyph_on(c, GLYPHS["Coin"])
    picture("Coins", c)
    c = tile(128, "#D6454B")
    glyph_on(c, [(ring(0.5, 0.5, 0.3, 0.42), W), (line(0.22, 0.78, 0.78, 0.22, 0.12), W)])
    picture("NoAds", c)

    # Squad and avatars: a head and shoulders in the member's colour.
    people = {"TeamRook": "#6F8F3A", "TeamHale": "#8A5A3C", "TeamQuinn": "#3C6A8A",
              "Avatar0": "#2F7FD1", "Avatar1": "#D6454B", "Avatar2": "#3FA34D", "Avatar3": "#F2A33A"}
    for name, col in people.items():
        sizes = [128, 64] if name.startswith("Team") else [128]
        for s in sizes:
            c = tile(s, col)
            c.draw(union(circle(0.5, 0.4, 0.17), rbox(0.22, 0.62, 0.78, 1.1, 0.2)), "#E8EDF2")
            c.draw(rbox(0.32, 0.22, 0.68, 0.3, 0.04), col)  # helmet band
            suffix = str(s) if name.startswith("Team") else ""
            picture(name + suffix, c)

    # Regions: a skyline per place over a sky gradient.
    regions = {
        "Harbor": (("#4C7BA8", "#BFD6E8"), "#22313F", [box(0.05, 0.55, 0.3, 0.8), box(0.32, 0.6, 0.55, 0.8),
                                                        line(0.7, 0.8, 0.7, 0.2, 0.04), line(0.7, 0.22, 0.95, 0.22, 0.03),
                                                        box(0, 0.8, 1, 1)], "#2C5C85"),
        "Refinery": (("#A8643C", "#F0C08A"), "#2E2620", [box(0.08, 0.4, 0.18, 0.8), box(0.26, 0.3, 0.34, 0.8),
                                                          circle(0.55, 0.66, 0.14), box(0.72, 0.5, 0.95, 0.8),
                                                          box(0, 0.8, 1, 1)], "#3A2E25"),
        "Outpost": (("#5E7F9E", "#DCE6EE"), "#37414B", [poly((0, 0.8), (0.3, 0.3), (0.55, 0.8)),
                                                         poly((0.35, 0.8), (0.7, 0.2), (1, 0.8)),
                                                         box(0.6, 0.68, 0.8, 0.8), box(0, 0.8, 1, 1)], "#4B5A3A"),
    }
    for name, (sky, fg, shapes, ground) in regions.items():
        for kind, (w, h) in (("Thumb", (256, 160)), ("Bg", (480, 270))):
            c = Canvas(w, h)
            c.draw(box(0, 0, 1, 1), None, gradient=sky)
            c.draw(union(*shapes), fg)
            c.draw(box(0, 0.9, 1, 1), ground)
            picture("Region" + name + kind, c)

    # Flags (the profile's country): simple stripes.
    flags = {"US": [(box(0, 0, 1, 1), "#B22234")] + [(box(0, (2 * k + 1) / 13, 1, (2 * k + 2) / 13), W)
                                                     for k in range(6)] + [(box(0, 0, 0.42, 7 / 13), "#3C3B6E")],
             "GB": [(box(0, 0, 1, 1), "#012169"), (line(0, 0, 1, 1, 0.2), W), (line(1, 0, 0, 1, 0.2), W),
                    (line(0, 0, 1, 1, 0.07), "#C8102E"), (line(1, 0, 0, 1, 0.07), "#C8102E"),
                    (union(box(0.42, 0, 0.58, 1), box(0, 0.36, 1, 0.64)), W),
                    (union(box(0.46, 0, 0.54, 1), box(0, 0.42, 1, 0.58)), "#C8102E")],
             "DE": [(box(0, 0, 1, 0.34), "#000000"), (box(0, 0.33, 1, 0.67), "#DD0000"), (box(0, 0.66, 1, 1), "#FFCE00")],
             "FR": [(box(0, 0, 0.34, 1), "#002395"), (box(0.33, 0, 0.67, 1), W), (box(0.66, 0, 1, 1), "#ED2939")]}
    for code, parts in flags.items():
        c = Canvas(60, 40)
        for shape, color in parts:
            c.draw(shape, color)
        c.save(os.path.join(FLAGS, "Textures", code + ".png"))


if __name__ == "__main__":
    main()
