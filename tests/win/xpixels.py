#!/usr/bin/env python3
"""Reads the X server's screen on $DISPLAY: "xpixels.py pixels X,Y ..." prints "R G B" for each
root-window point; "xpixels.py locate R,G,B X Y W H" prints "X Y" of the first pixel of that
colour in the area (rows top down); "xpixels.py shot FILE.png [X Y W H]" writes that part of the
screen as PNG."""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int)]


def open_display():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.POINTER(XImage), ctypes.c_int, ctypes.c_int]
    x11.XDestroyImage = None  # a function-like macro in Xlib; the process ends soon anyway
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xpixels: cannot open the display")
    return x11, display, x11.XDefaultRootWindow(display)


def grab(x, y, w, h):
    x11, display, root = open_display()
    z_pixmap = 2
    all_planes = 0xFFFFFFFF
    image = x11.XGetImage(display, root, x, y, w, h, all_planes, z_pixmap)
    if not image:
        sys.exit("xpixels: XGetImage failed")
    # A 24-bit TrueColor visual: red, green, blue in bits 16-23, 8-15, 0-7.
    rows = []
    for j in range(h):
        rows.append([x11.XGetPixel(image, i, j) for i in range(w)])
    return rows


def rgb(pixel):
    return (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF


def write_png(path, rows):
    h = len(rows)
    w = len(rows[0])
    raw = b"".join(b"\0" + b"".join(bytes(rgb(p)) for p in row) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main(argv):
    if len(argv) >= 2 and argv[1] == "pixels":
        points = [tuple(int(v) for v in a.split(",")) for a in argv[2:]]
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        x0, y0 = min(xs), min(ys)
        rows = grab(x0, y0, max(xs) - x0 + 1, max(ys) - y0 + 1)
        for px, py in points:
            print("%d %d %d" % rgb(rows[py - y0][px - x0]))
        return 0
    if len(argv) == 7 and argv[1] == "locate":
        want = tuple(int(v) for v in argv[2].split(","))
        x, y, w, h = (int(v) for v in argv[3:7])
        for j, row in enumerate(grab(x, y, w, h)):
            for i, p in enumerate(row):
                if rgb(p) == want:
                    print(x + i, y + j)
                    return 0
        return 1
    if len(argv) in (3, 7) and argv[1] == "shot":
        x, y, w, h = (int(v) for v in argv[3:7]) if len(argv) == 7 else (0, 0, 0, 0)
        if w == 0:
            x11, display, _ = open_display()
            x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
            x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
            w, h = x11.XDisplayWidth(display, 0), x11.XDisplayHeight(display, 0)
        write_png(argv[2], grab(x, y, w, h))
        return 0
    sys.stderr.write(__doc__ + "\n")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
