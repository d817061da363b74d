#!/usr/bin/env python3
"""Reads a window picture as ImageMagick's txt: format on stdin and measures the status line.

The status line is the first band of bluish text rows below the window's top quarter, right of
the buttons (their focus frame may be bluish too). Prints the background's relative luminance
and the highest WCAG contrast of the band's pixels against that background; exits 1 when no
such band is found.
"""
import collections
import re
import sys

PIXEL = re.compile(r"^(\d+),(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)")


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def bluish(rgb):
    r, g, b = rgb
    return b - max(r, g) >= 40


def main():
    pixels = {}
    height = 0
    for line in sys.stdin:
        m = PIXEL.match(line)
        if m:
            x, y, r, g, b = map(int, m.groups())
            pixels[(x, y)] = (r, g, b)
            height = max(height, y + 1)
    rows = collections.defaultdict(list)
    for (x, y), rgb in pixels.items():
        if x >= 100 and y >= height // 4 and bluish(rgb):
            rows[y].append(x)
    band = []
    for y in sorted(rows):
        if band and y > band[-1] + 1:
            break
        band.append(y)
    if not band:
        return 1
    area = [rgb for (x, y), rgb in pixels.items() if band[0] <= y <= band[-1] and x >= 100]
    background = collections.Counter(area).most_common(1)[0][0]
    best = max(contrast(pixels[(x, y)], background) for y in band for x in rows[y])
    print(f"{luminance(background):.4f} {best:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
