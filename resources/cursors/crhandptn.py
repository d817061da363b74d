#!/usr/bin/env python3
"""Draws the hand cursor CRHANDPTN: a 32 x 32 pointing hand, black outline, white fill,
transparent elsewhere, index finger pointing to the top-left corner (the hot spot, 0,0).

    resources/cursors/crhandptn.py [output.png]   (default: crhandptn.png beside this script)

Uses only the Python standard library. The hand is made of simple shapes in a frame where
the finger points up; each shape is drawn over the ones before it with its own outline, so
the folded fingers and the thumb stand out from the palm. The frame is turned 35 degrees
to the left and shifted so the finger points up-left and its tip covers the corner pixel.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 32
SUBSAMPLES = 4
TRANSPARENT, BLACK, WHITE = 0, 1, 2


def capsule(ax, ay, bx, by, r):
    def sdf(x, y):
        px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - t * dx, py - t * dy) - r

    return sdf


def rounded_box(cx, cy, hw, hh, r):
    def sdf(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return sdf


def tapered(ax, ay, ra, bx, by, rb):
    """A finger: round at both ends, radius ra at a growing to rb at b."""

    def sdf(x, y):
        best = float("inf")
        for k in range(41):
            t = k / 40.0
            cx, cy = ax + t * (bx - ax), ay + t * (by - ay)
            best = min(best, math.hypot(x - cx, y - cy) - (ra + t * (rb - ra)))
        return best

    return sdf


# Back to front, in the upright frame (finger up along -y, its round tip reaching y = -TIP_R).
TIP_R = 1.6
PARTS = [
    rounded_box(6.0, 24.0, 6.0, 3.0, 1.0),  # cuff
    rounded_box(6.0, 15.5, 8.0, 6.0, 3.0),  # palm
    capsule(12.4, 11.0, 12.4, 13.5, 2.0),  # little finger
    capsule(8.6, 9.6, 8.6, 12.5, 2.1),  # ring finger
    capsule(4.6, 8.8, 4.6, 12.0, 2.1),  # middle finger
    capsule(-1.0, 17.5, -4.2, 13.0, 2.1),  # thumb
    tapered(0.0, 0.0, TIP_R, 0.0, 11.0, 2.4),  # index finger
]

ANGLE = math.radians(35.0)
SCALE = 1.2
# The finger tip's outermost point sits a little inside the corner pixel.
TIP_X = TIP_Y = 0.15


def to_upright(x, y):
    """Image point -> upright frame: undo the turn, then the shift that puts the tip at the
    corner."""
    c, s = math.cos(ANGLE), math.sin(ANGLE)
    # The turn is x' = c*u + s*v, y' = -s*u + c*v, so "up" (0, -1) becomes (-s, -c).
    tip_u, tip_v = 0.0, -TIP_R
    tx = TIP_X - SCALE * (c * tip_u + s * tip_v)
    ty = TIP_Y - SCALE * (-s * tip_u + c * tip_v)
    dx, dy = x - tx, y - ty
    return (c * dx - s * dy) / SCALE, (s * dx + c * dy) / SCALE


def mask(sdf):
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            inside = 0
            for sj in range(SUBSAMPLES):
                for si in range(SUBSAMPLES):
                    u, v = to_upright(i + (si + 0.5) / SUBSAMPLES, j + (sj + 0.5) / SUBSAMPLES)
                    inside += sdf(u, v) <= 0.0
            row.append(inside * 2 >= SUBSAMPLES * SUBSAMPLES)
        rows.append(row)
    return rows


def draw():
    image = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    for part in PARTS:
        m = mask(part)
        for j in range(SIZE):
            for i in range(SIZE):
                if not m[j][i]:
                    continue
                edge = any(
                    not (0 <= j + dj < SIZE and 0 <= i + di < SIZE and m[j + dj][i + di])
                    for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1))
                )
                image[j][i] = BLACK if edge else WHITE
    return image


def png(image):
    rgba = {TRANSPARENT: b"\0\0\0\0", BLACK: b"\0\0\0\xff", WHITE: b"\xff\xff\xff\xff"}
    raw = b"".join(b"\0" + b"".join(rgba[p] for p in row) for row in image)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                             "crhandptn.png")
    image = draw()
    if image[0][0] != BLACK:
        sys.exit("the finger tip does not cover the hot spot pixel (0, 0)")
    with open(out, "wb") as f:
        f.write(png(image))
    for row in image:
        print("".join(" X."[p] for p in row))


if __name__ == "__main__":
    main()
