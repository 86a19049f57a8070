#!/usr/bin/env python3
"""Draws the application icon: 32 x 32, 24-bit, a dark red tile with hopping glyphs."""
import math
import struct
import sys
import zlib

SIZE = 32


def star(x, y, cx, cy, outer, inner, points=5):
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r == 0:
        return True
    a = (math.atan2(dx, -dy) % (2 * math.pi / points)) / (2 * math.pi / points)
    edge = inner + (outer - inner) * abs(1 - 2 * a)
    return r <= edge


def diamond(x, y, cx, cy, r):
    return abs(x - cx) + abs(y - cy) <= r


def pixel(px, py):
    x, y = px + 0.5, py + 0.5
    # Dark red backdrop, lighter towards the top-left, with a one-pixel darker rim.
    shade = 1.0 - 0.35 * (x + y) / (2 * SIZE)
    colour = (int(176 * shade), int(16 * shade), int(24 * shade))
    if px in (0, SIZE - 1) or py in (0, SIZE - 1):
        colour = (72, 0, 8)
    if diamond(x, y, 8, 9, 4.5):
        colour = (64, 224, 255)
    if diamond(x, y, 24, 24, 4.5):
        colour = (96, 240, 96)
    if math.hypot(x - 8, y - 24) <= 3.5:
        colour = (255, 128, 224)
    if star(x, y, 20, 12, 9.5, 4.0):
        colour = (255, 216, 32)
    if star(x, y, 20, 12, 4.0, 1.8):
        colour = (255, 255, 200)
    return colour


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)  # 8-bit RGB: 24-bit colour
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(sys.argv[1] if len(sys.argv) > 1 else "glimtuck.png", "wb") as out:
        out.write(png(rows))
