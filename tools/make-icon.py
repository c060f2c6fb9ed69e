#!/usr/bin/env python3
"""Writes the program icon (a rotary knob with a red pointer) as a multi-size
.ico file of 32-bit images with alpha: make-icon.py <out.ico>."""

import math
import struct
import sys

SIZES = (16, 24, 32, 48, 64)
SUPER = 4  # samples per pixel along each axis


def knob_sample(x, y):
    """Colour (r, g, b, a) of the artwork at (x, y) in the unit square."""
    dx, dy = x - 0.5, y - 0.5
    r = math.hypot(dx, dy)
    if r > 0.48:
        return (0, 0, 0, 0)
    if r > 0.42:                      # dark rim
        return (40, 44, 52, 255)
    # pointer towards "two o'clock"
    angle = math.radians(-60)
    px, py = math.cos(angle), math.sin(angle)
    along = dx * px + dy * py
    across = abs(-dx * py + dy * px)
    if 0.08 < along < 0.40 and across < 0.05:
        return (220, 30, 30, 255)
    shade = 1.0 - 0.9 * r + 0.35 * (-(dx + dy))   # light from the top left
    g = max(0, min(255, int(150 * shade + 40)))
    return (g, g, min(255, g + 18), 255)


def render(size):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    r, g, b, a = knob_sample((px + (sx + 0.5) / SUPER) / size,
                                             (py + (sy + 0.5) / SUPER) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SUPER * SUPER
            alpha = acc[3] / n
            if acc[3]:
                colour = [round(c / acc[3]) for c in acc[:3]]
            else:
                colour = [0, 0, 0]
            row.append((*colour, round(alpha)))
        rows.append(row)
    return rows


def dib(size):
    """BITMAPINFOHEADER, bottom-up BGRA pixels and the AND mask."""
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def main():
    images = [dib(s) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
