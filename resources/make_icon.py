#!/usr/bin/env python3
"""Draws the Quillop icon: a quill writing on a paper slip.

Writes quillop-16.png and quillop-32.png (4-bit indexed, the classic 16-colour palette,
magenta transparent) and anti-aliased RGBA renderings of the same picture at 48, 64, 128 and
256 pixels.
Uses only the standard library:  python3 make_icon.py [output folder]
"""

import math
import os
import struct
import sys
import zlib

# The classic 16 colours, in their usual order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, OLIVE, NAVY, SILVER, GRAY, RED, YELLOW, WHITE = 0, 3, 4, 7, 8, 9, 11, 15
TRANSPARENT = 13  # magenta, the classic transparency key

GRID = 32.0  # the picture is drawn in a 32 x 32 unit space, y pointing down
SUB = 4  # subsample rows per pixel


# --- shapes: (polygon, palette index), painted in order -------------------------------------

def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def bar(x0, x1, y, h=1.0):
    return rect(x0, y, x1, y + h)


TIP = (12.5, 26.0)  # the nib's point, at the end of the line being written
TOP = (30.5, 2.0)  # the feather's end


def along(t, off):
    """The point t units up the shaft from the nib and off units to its upper left."""
    dx, dy = TOP[0] - TIP[0], TOP[1] - TIP[1]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    return (TIP[0] + ux * t + uy * off, TIP[1] + uy * t - ux * off)


def quill_outline(grow):
    """The feather vane around the shaft, widened by grow units for its outline."""
    start, end = 9.0, math.hypot(TOP[0] - TIP[0], TOP[1] - TIP[1])
    steps = 24
    left, right = [], []
    for i in range(steps + 1):
        s = i / steps
        t = start + (end - start) * s
        bulge = math.sin(math.pi * s) ** 0.8
        left.append(along(t, 4.6 * bulge * (1.0 - 0.25 * s) + grow))  # the wider side
        right.append(along(t, -(2.6 * bulge + grow)))
    extra = grow * 1.2
    return [along(start - extra, 0)] + left + [along(end + extra, 0)] + right[::-1]


def strip(t0, t1, half):
    return [along(t0, half), along(t1, half), along(t1, -half), along(t0, -half)]


def shapes():
    s = []
    # Paper slip with a folded corner.
    paper = [(3, 5), (17, 5), (23, 11), (23, 30), (3, 30)]
    s.append((paper, BLACK))
    s.append(([(4, 6), (16.6, 6), (22, 11.4), (22, 29), (4, 29)], WHITE))
    s.append(([(16, 6), (17, 6), (22, 11), (22, 12), (16, 12)], SILVER))
    s.append(([(16, 5), (17, 5), (17, 11), (23, 11), (23, 12), (16, 12)], BLACK))
    # Lines of text, and the fresh tagline in red.
    for y, x1 in ((9, 13), (12, 13), (15, 19), (18, 17)):
        s.append((bar(6, x1, y), GRAY))
    s.append((bar(6, 19, 21), RED))
    # The line being written, ending at the nib.
    s.append((bar(6, 12.5, 25), NAVY))
    # The quill: black outline, yellow vane, olive shaft, dark nib.
    s.append((quill_outline(1.0), BLACK))
    s.append((quill_outline(0.0), YELLOW))
    s.append((strip(7.5, 30.0, 0.5), OLIVE))
    s.append((strip(0.0, 9.0, 1.3), BLACK))
    s.append((strip(0.6, 7.5, 0.45), GRAY))
    return s


# --- rasterising ---------------------------------------------------------------------------

def coverage(poly, size):
    """Fraction of each pixel covered by poly (even-odd rule), as rows of floats."""
    scale = size / GRID
    pts = [(x * scale, y * scale) for x, y in poly]
    cov = [[0.0] * size for _ in range(size)]
    ys = [p[1] for p in pts]
    row0 = max(0, int(math.floor(min(ys) * SUB)))
    row1 = min(size * SUB, int(math.ceil(max(ys) * SUB)))
    edges = list(zip(pts, pts[1:] + pts[:1]))
    for r in range(row0, row1):
        y = (r + 0.5) / SUB
        xs = []
        for (x0, y0), (x1, y1) in edges:
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        line = cov[r // SUB]
        for a, b in zip(xs[::2], xs[1::2]):
            a, b = max(a, 0.0), min(b, float(size))
            if b <= a:
                continue
            ia, ib = int(a), min(int(b), size - 1)
            if ia == ib:
                line[ia] += (b - a) / SUB
                continue
            line[ia] += (ia + 1 - a) / SUB
            for i in range(ia + 1, ib):
                line[i] += 1.0 / SUB
            if ib < size:
                line[ib] += (b - ib) / SUB
    return cov


def render_indexed(size):
    """Each pixel takes the topmost shape that covers at least half of it."""
    layers = [(coverage(poly, size), colour) for poly, colour in shapes()]
    pixels = [[TRANSPARENT] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            for cov, colour in reversed(layers):
                if cov[y][x] >= 0.5:
                    pixels[y][x] = colour
                    break
    return pixels


def render_rgba(size):
    """Shapes composited in order with their coverage as alpha (premultiplied)."""
    acc = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for poly, colour in shapes():
        cov = coverage(poly, size)
        cr, cg, cb = (c / 255.0 for c in PALETTE[colour])
        for y in range(size):
            row, crow = acc[y], cov[y]
            for x in range(size):
                a = min(crow[x], 1.0)
                if a <= 0.0:
                    continue
                r, g, b, al = row[x]
                row[x] = (cr * a + r * (1 - a), cg * a + g * (1 - a), cb * a + b * (1 - a),
                          a + al * (1 - a))
    out = []
    for row in acc:
        line = []
        for r, g, b, a in row:
            if a <= 0.0:
                line.append((0, 0, 0, 0))
            else:
                line.append(tuple(round(min(c / a, 1.0) * 255) for c in (r, g, b))
                            + (round(a * 255),))
        out.append(line)
    return out


# --- PNG -----------------------------------------------------------------------------------

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_indexed4(pixels):
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for x in range(0, size, 2):
            raw.append((row[x] << 4) | row[x + 1])
    plte = b"".join(bytes(c) for c in PALETTE)
    trns = bytes(0 if i == TRANSPARENT else 255 for i in range(TRANSPARENT + 1))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0))
            + chunk(b"PLTE", plte) + chunk(b"tRNS", trns)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def png_rgba(pixels):
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for px in row:
            raw.extend(px)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for size in (16, 32):
        with open(os.path.join(folder, "quillop-%d.png" % size), "wb") as f:
            f.write(png_indexed4(render_indexed(size)))
    for size in (48, 64, 128, 256):
        with open(os.path.join(folder, "quillop-%d.png" % size), "wb") as f:
            f.write(png_rgba(render_rgba(size)))


if __name__ == "__main__":
    main()
