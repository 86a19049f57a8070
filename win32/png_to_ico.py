#!/usr/bin/env python3
"""Turns the 32 x 32 RGB PNG icon into a Windows .ico holding one 24-bit image."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 2 or interlace != 0:
        sys.exit(f"{path}: only 8-bit RGB without interlace is read")
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytes(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + pred) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, rows


def ico(width, height, rows):
    # Bottom-up BGR rows padded to 4 bytes, then an all-opaque 1-bit mask.
    stride = (width * 3 + 3) & ~3
    pixels = b"".join(
        bytes(b for x in range(width) for b in (row[3 * x + 2], row[3 * x + 1], row[3 * x]))
        .ljust(stride, b"\0") for row in reversed(rows))
    mask = bytes(((width + 31) // 32 * 4) * height)
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 24, 0,
                       len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    return (struct.pack("<HHH", 0, 1, 1) +
            struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 24, len(image), 22) +
            image)


if __name__ == "__main__":
    with open(sys.argv[2], "wb") as out:
        out.write(ico(*read_png(sys.argv[1])))
