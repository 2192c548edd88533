#!/usr/bin/env python3
"""Draws the interface sprites (panels, buttons, icons) into PNGs under assets/Atlas/.

Standard library only. Every shape is a signed distance field sampled per pixel, so edges are smooth
at any size. Sizes are pixels at half the 1080-wide reference (one pixel per canvas unit on a 540-wide
screen). Run: python3 tools/make_ui_atlas.py [assets dir]
"""
import math
import os
import struct
import sys
import zlib

# The palette (LOOK): gold, diamond, go green, danger red, panels, ink.
GOLD = (0xFF, 0xC8, 0x3D)
GOLD_DARK = (0x9A, 0x62, 0x00)
DIAMOND = (0x3F, 0xD8, 0xF2)
DIAMOND_DARK = (0x12, 0x6E, 0x86)
GREEN = (0x2F, 0xB2, 0x4C)
RED = (0xE5, 0x48, 0x3A)
BLUE = (0x3A, 0x8D, 0xF0)
ORANGE = (0xFF, 0x9A, 0x2E)
PANEL = (0xFF, 0xFF, 0xFF)
PANEL_GREY = (0xEE, 0xF1, 0xF5)
INK = (0x1E, 0x24, 0x30)
GREY = (0xA8, 0xB0, 0xBC)
WHITE = (0xFF, 0xFF, 0xFF)


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def draw(self, sdf, color, alpha=1.0, soft=1.0, bbox=None):
        """Paints colour where sdf(x, y) < 0 (pixels), antialiased over `soft` pixels, over what is there."""
        x0, y0, x1, y1 = bbox if bbox else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        r, g, b = (c / 255.0 for c in color)
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                a = min(1.0, max(0.0, 0.5 - d / soft)) * alpha
                if a <= 0.0:
                    continue
                p = self.px[row + x]
                out_a = a + p[3] * (1.0 - a)
                if out_a <= 0.0:
                    continue
                k = p[3] * (1.0 - a)
                p[0] = (r * a + p[0] * k) / out_a
                p[1] = (g * a + p[1] * k) / out_a
                p[2] = (b * a + p[2] * k) / out_a
                p[3] = out_a

    def save(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw += bytes((int(p[0] * 255 + 0.5), int(p[1] * 255 + 0.5), int(p[2] * 255 + 0.5),
                              int(p[3] * 255 + 0.5)))

        def chunk(kind, data):
            c = struct.pack(">I", len(data)) + kind + data
            return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


# Signed distances in pixels (negative inside).
def round_box(cx, cy, hw, hh, r):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def capsule(ax, ay, bx, by, r):
    def f(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - dx * t, py - dy * t) - r
    return f


def polygon(pts):
    n = len(pts)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[i - 1]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -d if inside else d
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def grow(f, k):
    return lambda x, y: f(x, y) - k


def shifted(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


def scaled_pts(pts, s, ox=0.0, oy=0.0):
    return [(ox + px * s, oy + py * s) for px, py in pts]


# Panels and buttons.
def panel(w, h, r, color, shadow=True, outline=None):
    pad = 8 if shadow else 2
    img = Image(w + pad * 2, h + pad * 2)
    cx, cy = img.w / 2, pad + h / 2
    body = round_box(cx, cy, w / 2, h / 2, r)
    if shadow:
        img.draw(shifted(body, 0, 4), INK, 0.22, soft=8)
    if outline:
        img.draw(grow(body, 2), outline)
    img.draw(body, color)
    return img


def button(w, h, r, color):
    """A fat button: a darker lip underneath, the face, a soft highlight on its top half."""
    pad = 6
    img = Image(w + pad * 2, h + pad * 2)
    cx = img.w / 2
    face_h = h - 8
    face = round_box(cx, pad + face_h / 2, w / 2, face_h / 2, r)
    lip = round_box(cx, pad + 8 + face_h / 2, w / 2, face_h / 2, r)
    img.draw(shifted(lip, 0, 3), INK, 0.25, soft=6)
    img.draw(grow(lip, 2), shade(color, 0.45))
    img.draw(grow(face, 2), shade(color, 0.45))
    img.draw(lip, shade(color, 0.72))
    img.draw(face, color)
    top = round_box(cx, pad + face_h * 0.3, w / 2 - 10, face_h * 0.18, r * 0.6)
    img.draw(top, mix(color, WHITE, 0.35), 0.55, soft=4)
    return img


def framed_panel(w, h, r, rim, face=PANEL):
    """A card with a rim of one palette colour inside a dark edge: the game's dialogs."""
    pad = 10
    img = Image(w + pad * 2, h + pad * 2)
    cx, cy = img.w / 2, pad + h / 2
    body = round_box(cx, cy, w / 2, h / 2, r)
    img.draw(shifted(body, 0, 6), INK, 0.3, soft=10)
    img.draw(grow(body, 3), INK)
    img.draw(body, rim)
    inner = round_box(cx, cy, w / 2 - 12, h / 2 - 12, r - 8)
    img.draw(grow(inner, 2), shade(rim, 0.6))
    img.draw(inner, face)
    return img


def ring(size, width):
    """A white ring, filled radially by the revive countdown."""
    img = Image(size, size)
    c = size / 2
    img.draw(subtract(circle(c, c, c - 2), circle(c, c, c - 2 - width)), WHITE)
    return img


def disc(size, color):
    img = Image(size, size)
    c = size / 2
    img.draw(circle(c, c + 2, c - 3), INK, 0.25, soft=3)
    img.draw(circle(c, c, c - 3), shade(color, 0.5))
    img.draw(circle(c, c, c - 6), color)
    return img


# Icons, drawn on a 128-pixel square (coordinates 0..128).
S = 128


def icon_coin():
    img = Image(S, S)
    img.draw(circle(64, 67, 58), INK, 0.25, soft=4)
    img.draw(circle(64, 64, 58), GOLD_DARK)
    img.draw(circle(64, 64, 52), GOLD)
    img.draw(subtract(circle(64, 64, 42), circle(64, 64, 36)), shade(GOLD, 0.82))
    star = [(64 + (24 if i % 2 == 0 else 10) * math.sin(i * math.pi / 5),
             64 - (24 if i % 2 == 0 else 10) * math.cos(i * math.pi / 5)) for i in range(10)]
    img.draw(polygon(star), shade(GOLD, 0.78))
    img.draw(round_box(46, 36, 10, 5, 5), WHITE, 0.55)
    return img


def icon_diamond():
    img = Image(S, S)
    outer = [(34, 22), (94, 22), (120, 50), (64, 116), (8, 50)]
    img.draw(shifted(polygon(outer), 0, 3), INK, 0.25, soft=4)
    img.draw(grow(polygon(outer), 5), DIAMOND_DARK)
    img.draw(polygon(outer), DIAMOND)
    img.draw(polygon([(34, 22), (94, 22), (80, 50), (48, 50)]), mix(DIAMOND, WHITE, 0.55))
    img.draw(polygon([(8, 50), (48, 50), (64, 116)]), shade(DIAMOND, 0.85))
    img.draw(polygon([(80, 50), (120, 50), (64, 116)]), shade(DIAMOND, 0.7))
    img.draw(polygon([(34, 22), (48, 50), (8, 50)]), mix(DIAMOND, WHITE, 0.25))
    return img


def icon_shield():
    img = Image(S, S)
    pts = [(64, 8), (112, 26), (106, 76), (64, 120), (22, 76), (16, 26)]
    img.draw(grow(polygon(pts), 5), shade(BLUE, 0.45))
    img.draw(polygon(pts), BLUE)
    img.draw(polygon([(64, 20), (100, 34), (96, 74), (64, 106)]), mix(BLUE, WHITE, 0.3))
    img.draw(polygon([(44, 62), (58, 76), (86, 46), (92, 54), (58, 90), (38, 70)]), WHITE)
    return img


def icon_clock():
    img = Image(S, S)
    img.draw(circle(64, 68, 52), shade(GREEN, 0.45))
    img.draw(circle(64, 68, 46), WHITE)
    img.draw(round_box(64, 12, 12, 8, 4), shade(GREEN, 0.45))
    img.draw(capsule(64, 68, 64, 36, 5), INK)
    img.draw(capsule(64, 68, 86, 80, 5), INK)
    img.draw(circle(64, 68, 7), RED)
    return img


def icon_missile():
    img = Image(S, S)
    a = math.radians(45)
    ca, sa = math.cos(a), math.sin(a)

    def rot(pts):
        return [(64 + (x - 64) * ca - (y - 64) * sa, 64 + (x - 64) * sa + (y - 64) * ca) for x, y in pts]

    flame = rot([(52, 100), (76, 100), (64, 126)])
    body = rot([(50, 36), (64, 6), (78, 36), (78, 98), (50, 98)])
    fins = rot([(50, 70), (32, 100), (50, 96)]), rot([(78, 70), (96, 100), (78, 96)])
    img.draw(polygon(flame), ORANGE)
    for fin in fins:
        img.draw(grow(polygon(fin), 3), shade(RED, 0.5))
        img.draw(polygon(fin), RED)
    img.draw(grow(polygon(body), 4), INK)
    img.draw(polygon(body), PANEL_GREY)
    img.draw(polygon(rot([(50, 36), (64, 6), (78, 36)])), RED)
    wx, wy = rot([(64, 54)])[0]
    img.draw(circle(wx, wy, 9), DIAMOND_DARK)
    img.draw(circle(wx, wy, 6), DIAMOND)
    return img


def icon_gun():
    img = Image(S, S)
    pts = [(12, 40), (112, 40), (112, 62), (60, 62), (52, 70), (56, 108), (28, 108), (26, 62), (12, 62)]
    img.draw(grow(polygon(pts), 5), INK)
    img.draw(polygon(pts), (0x5A, 0x63, 0x70))
    img.draw(round_box(62, 46, 48, 4, 3), (0x8A, 0x94, 0xA2))
    img.draw(round_box(36, 88, 8, 14, 4), (0x3E, 0x45, 0x50))
    return img


def icon_advert():
    img = Image(S, S)
    screen = round_box(64, 62, 54, 42, 14)
    img.draw(shifted(screen, 0, 4), INK, 0.25, soft=4)
    img.draw(grow(screen, 4), shade(ORANGE, 0.5))
    img.draw(screen, ORANGE)
    img.draw(polygon([(50, 38), (88, 62), (50, 86)]), WHITE)
    img.draw(round_box(64, 112, 26, 5, 5), shade(ORANGE, 0.5))
    return img


def icon_finger():
    img = Image(S, S)
    skin, dark = (0xFF, 0xD9, 0xB8), (0x6B, 0x3E, 0x22)
    finger = capsule(52, 16, 52, 70, 11)
    palm = round_box(66, 88, 30, 28, 14)
    thumb = capsule(34, 86, 24, 70, 9)
    knuckles = [capsule(70 + i * 12, 66, 70 + i * 12, 78, 9) for i in range(3)]
    hand = union(finger, palm, thumb, *knuckles)
    img.draw(grow(hand, 4), dark)
    img.draw(hand, skin)
    img.draw(round_box(52, 20, 6, 5, 4), WHITE, 0.7)
    return img


def icon_upgrade():
    img = Image(S, S)
    arrow = [(64, 10), (112, 60), (84, 60), (84, 116), (44, 116), (44, 60), (16, 60)]
    img.draw(grow(polygon(arrow), 6), shade(GREEN, 0.45))
    img.draw(polygon(arrow), mix(GREEN, WHITE, 0.2))
    img.draw(polygon([(64, 22), (96, 54), (64, 54)]), mix(GREEN, WHITE, 0.5))
    return img


def icon_map():
    img = Image(S, S)
    panels = [[(10, 30), (46, 18), (46, 108), (10, 120)], [(46, 18), (82, 30), (82, 120), (46, 108)],
              [(82, 30), (118, 18), (118, 108), (82, 120)]]
    shades = [(0x9B, 0xDB, 0x7A), (0x7C, 0xC4, 0x5E), (0x9B, 0xDB, 0x7A)]
    img.draw(grow(polygon([(10, 30), (46, 18), (82, 30), (118, 18), (118, 108), (82, 120), (46, 108),
                           (10, 120)]), 5), (0x2C, 0x5E, 0x24))
    for p, c in zip(panels, shades):
        img.draw(polygon(p), c)
    img.draw(capsule(24, 96, 64, 70, 4), WHITE, 0.9)
    img.draw(capsule(64, 70, 98, 84, 4), WHITE, 0.9)
    pin = union(circle(84, 44, 17), polygon([(70, 52), (98, 52), (84, 78)]))
    img.draw(grow(pin, 4), shade(RED, 0.45))
    img.draw(pin, RED)
    img.draw(circle(84, 44, 7), WHITE)
    return img


def icon_close():
    img = Image(S, S)
    x = union(capsule(36, 36, 92, 92, 11), capsule(92, 36, 36, 92, 11))
    img.draw(x, WHITE)
    return img


def icon_exit():
    img = Image(S, S)
    door = round_box(50, 64, 32, 48, 8)
    img.draw(grow(door, 5), shade(RED, 0.45))
    img.draw(door, WHITE)
    arrow = [(58, 54), (90, 54), (90, 38), (120, 64), (90, 90), (90, 74), (58, 74)]
    img.draw(grow(polygon(arrow), 5), shade(RED, 0.45))
    img.draw(polygon(arrow), RED)
    return img


def icon_gear():
    img = Image(S, S)
    teeth = [capsule(64, 64, 64 + 48 * math.cos(a), 64 + 48 * math.sin(a), 11)
             for a in (k * math.pi / 4 for k in range(8))]
    gear = subtract(union(circle(64, 64, 38), *teeth), circle(64, 64, 15))
    img.draw(grow(gear, 5), (0x1E, 0x24, 0x30))
    img.draw(gear, WHITE)
    return img


def icon_bus():
    img = Image(S, S)
    body = round_box(64, 60, 54, 34, 10)
    img.draw(shifted(body, 0, 4), INK, 0.25, soft=4)
    img.draw(grow(body, 4), shade(GOLD, 0.5))
    img.draw(body, GOLD)
    for k in range(4):
        img.draw(round_box(26 + k * 25, 46, 9, 9, 3), (0x9F, 0xD8, 0xF5))
    img.draw(round_box(64, 76, 50, 3, 2), shade(GOLD, 0.7))
    for x in (34, 94):
        img.draw(circle(x, 96, 14), INK)
        img.draw(circle(x, 96, 6), GREY)
    return img



def icon_blades():
    img = Image(S, S)
    for a, b in (((22, 106), (106, 22)), ((22, 22), (106, 106))):
        img.draw(grow(capsule(a[0], a[1], b[0], b[1], 7), 4), INK)
        img.draw(capsule(a[0], a[1], b[0], b[1], 7), (0xC9, 0xD1, 0xDD))
    for x, y in ((30, 98), (98, 98)):
        img.draw(circle(x, y, 12), RED)
    return img


def icon_hp():
    img = Image(S, S)
    heart = union(circle(44, 50, 26), circle(84, 50, 26), polygon([(20, 62), (108, 62), (64, 110)]))
    img.draw(grow(heart, 5), shade(RED, 0.45))
    img.draw(heart, RED)
    img.draw(circle(42, 44, 8), WHITE, 0.6)
    return img



def build(out):
    ui = os.path.join(out, "Atlas", "UI")
    icons = os.path.join(out, "Atlas", "Icons")
    sprites = {
        os.path.join(ui, "btn_green.png"): button(300, 96, 34, GREEN),
        os.path.join(ui, "btn_grey.png"): button(300, 96, 34, GREY),
        os.path.join(ui, "btn_red.png"): button(300, 96, 34, RED),
        os.path.join(ui, "btn_blue.png"): button(128, 128, 30, BLUE),
        os.path.join(ui, "btn_orange.png"): button(128, 128, 30, ORANGE),
        os.path.join(ui, "btn_grey_square.png"): button(128, 128, 30, GREY),
        os.path.join(ui, "btn_red_round.png"): disc(64, RED),
        os.path.join(ui, "badge.png"): disc(36, RED),
        os.path.join(ui, "pill_dark.png"): panel(200, 52, 26, (0x1E, 0x24, 0x30), shadow=False),
        os.path.join(ui, "pill_light.png"): panel(280, 60, 30, PANEL),
        os.path.join(ui, "panel_white.png"): panel(420, 110, 12, PANEL),
        os.path.join(ui, "panel_card.png"): panel(440, 560, 12, PANEL),
        os.path.join(ui, "panel_frame_red.png"): framed_panel(440, 560, 24, RED),
        os.path.join(ui, "panel_frame_gold.png"): framed_panel(440, 560, 24, GOLD),
        os.path.join(ui, "panel_frame_blue.png"): framed_panel(440, 300, 24, BLUE),
        os.path.join(ui, "ring.png"): ring(128, 16),
        os.path.join(ui, "bar_bg.png"): panel(220, 20, 10, (0x2A, 0x31, 0x40), shadow=False),
        os.path.join(ui, "bar_fill.png"): panel(220, 20, 10, DIAMOND, shadow=False),
        os.path.join(ui, "bar_gold.png"): panel(360, 24, 12, GOLD, shadow=False),
        os.path.join(ui, "bar_track.png"): panel(360, 24, 12, PANEL_GREY, shadow=False),
        os.path.join(icons, "coin.png"): icon_coin(),
        os.path.join(icons, "diamond.png"): icon_diamond(),
        os.path.join(icons, "shield.png"): icon_shield(),
        os.path.join(icons, "clock.png"): icon_clock(),
        os.path.join(icons, "missile.png"): icon_missile(),
        os.path.join(icons, "gun.png"): icon_gun(),
        os.path.join(icons, "advert.png"): icon_advert(),
        os.path.join(icons, "finger.png"): icon_finger(),
        os.path.join(icons, "upgrade.png"): icon_upgrade(),
        os.path.join(icons, "map.png"): icon_map(),
        os.path.join(icons, "close.png"): icon_close(),
        os.path.join(icons, "exit.png"): icon_exit(),
        os.path.join(icons, "gear.png"): icon_gear(),
        os.path.join(ui, "blades.png"): icon_blades(),
        os.path.join(ui, "hp.png"): icon_hp(),
        os.path.join(ui, "Upgrade", "Bus.png"): icon_bus(),
        os.path.join(ui, "Upgrade", "StartingGold.png"): icon_coin(),
    }
    for path, img in sprites.items():
        img.save(path)
    print("make_ui_atlas: wrote %d sprites under %s" % (len(sprites), os.path.join(out, "Atlas")))


if __name__ == "__main__":
    build(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets"))
