#!/usr/bin/env python3
"""Draws the browser build's home-screen icons (web/icon-192.png, web/icon-512.png).

Standard library only. A gold disc with a dark outline on the ink ground, three road lanes across it;
the ground fills the square, so a phone may cut it to any mask. Run: python3 tools/make_icons.py [web dir]
"""
import math
import os
import struct
import sys
import zlib

# The palette (LOOK): ink ground, gold with its dark outline, white lane marks.
INK = (0x1E, 0x24, 0x30)
GOLD = (0xFF, 0xC8, 0x3D)
GOLD_DARK = (0x9A, 0x62, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
SIZES = (192, 512)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def coverage(distance, pixel):
    """How much of a pixel a shape covers, from its signed distance (negative inside)."""
    return min(1.0, max(0.0, 0.5 - distance / pixel))


def colour_at(u, v, pixel):
    d = math.hypot(u, v)
    c = INK
    c = mix(c, GOLD_DARK, coverage(d - 0.40, pixel))
    c = mix(c, GOLD, coverage(d - 0.34, pixel))
    # Three lanes: white bars inside the disc, the middle one dashed.
    for x in (-0.16, 0.0, 0.16):
        bar = max(abs(u - x) - 0.025, abs(v) - 0.24)
        if x == 0.0 and (v + 0.24) % 0.16 > 0.10:
            continue
        c = mix(c, WHITE, coverage(bar, pixel))
    return c


def png(size):
    rows = bytearray()
    pixel = 1.0 / size
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(colour_at((x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5, pixel))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(rows), 9)) +
            chunk(b'IEND', b''))


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'web')
    for size in SIZES:
        with open(os.path.join(out, f'icon-{size}.png'), 'wb') as f:
            f.write(png(size))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
