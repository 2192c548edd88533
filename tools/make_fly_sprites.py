#!/usr/bin/env python3
"""Writes the flying reward icons assets/Atlas/UI/coin_47.png and assets/Atlas/UI/Diamond.png.

Standard library only: the pictures are drawn per pixel and written as RGBA PNGs with zlib.
Run from anywhere: python3 tools/make_fly_sprites.py
"""

import math
import struct
import zlib
from pathlib import Path

SIZE = 64
OUT = Path(__file__).resolve().parent.parent / "assets" / "Atlas" / "UI"


def png(width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def coverage(inside, x, y, samples=4):
    """Share of the pixel (x, y) for which inside(px, py) holds, by supersampling."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def coin():
    c = SIZE / 2
    outer, inner = SIZE * 0.46, SIZE * 0.34
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            a = coverage(lambda px, py: math.hypot(px - c, py - c) <= outer, x, y)
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            if d <= inner:
                # A lighter face, brighter toward the top left.
                shade = 1.0 - 0.25 * ((x + y) / (2 * SIZE))
                rgb = (int(255 * shade), int(214 * shade), int(64 * shade))
            else:
                rgb = (214, 150, 20)
            row.append((*rgb, int(255 * a)))
        rows.append(row)
    return rows


def diamond():
    c = SIZE / 2
    top, girdle, bottom = SIZE * 0.12, SIZE * 0.38, SIZE * 0.90
    half_top, half_girdle = SIZE * 0.22, SIZE * 0.42

    def inside(px, py):
        if py < top or py > bottom:
            return False
        if py <= girdle:
            half = half_top + (half_girdle - half_top) * (py - top) / (girdle - top)
        else:
            half = half_girdle * (bottom - py) / (bottom - girdle)
        return abs(px - c) <= half

    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            a = coverage(inside, x, y)
            upper = y + 0.5 <= girdle
            left = x + 0.5 < c
            if upper:
                rgb = (150, 235, 255) if left else (100, 205, 250)
            else:
                rgb = (60, 160, 235) if left else (30, 120, 210)
            row.append((*rgb, int(255 * a)))
        rows.append(row)
    return rows


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, pixels in (("coin_47", coin()), ("Diamond", diamond())):
        (OUT / f"{name}.png").write_bytes(png(SIZE, SIZE, pixels))


if __name__ == "__main__":
    main()
