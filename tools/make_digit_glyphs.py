#!/usr/bin/env python3
"""Builds the stored digit glyphs (assets/glyphs/Digits.json) from readable stroke descriptions.

Each digit has several variants, the ways children of four to eight write it. A variant is
a list of strokes in writing order; a stroke is a chain of pieces:

    line((x0, y0), (x1, y1), ...)          a polyline
    arc(cx, cy, rx, ry, start, end)        an elliptical arc, angles in degrees,
                                           anticlockwise when end > start

Coordinates are in a box about 6 wide and 10 high, y pointing up (as on the drawing pad).
To add a variant, append a (description, [stroke, ...]) entry to its digit and run

    python3 tools/make_digit_glyphs.py

The glyphs are brought into the recogniser's normal form exactly as the app does with a
written digit: centred, larger side 1, then every stroke resampled at the drawing pad's
sample distance (0.05). The arithmetic is done in 32-bit floats, step by step as in the app,
so a stored glyph is what the app would make of the same strokes.
"""

import json
import math
import os
import struct
import sys

SAMPLE_DISTANCE = 0.05  # the drawing pad's spacing, in normalised units
MIN_SAMPLE_DISTANCE = 0.001
ARC_STEP_DEGREES = 3.0


# --- stroke descriptions -----------------------------------------------------------------

def line(*points):
    return [(float(x), float(y)) for x, y in points]


def arc(cx, cy, rx, ry, start, end):
    steps = max(2, int(math.ceil(abs(end - start) / ARC_STEP_DEGREES)))
    points = []
    for k in range(steps + 1):
        a = math.radians(start + (end - start) * k / steps)
        points.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return points


def stroke(*pieces):
    """Chains pieces into one pen-down trace, dropping the repeated point where they join."""
    points = []
    for piece in pieces:
        for p in piece:
            if not points or math.dist(points[-1], p) > 1e-9:
                points.append(p)
    return points


DIGITS = {
    "0": [
        ("oval from the top, anticlockwise", [stroke(arc(3, 5, 3, 5, 90, 450))]),
        ("round oval from the upper right, closing with an overlap",
         [stroke(arc(3, 5, 3.4, 5, 60, 440))]),
        ("two halves: the left, then the right", [stroke(arc(3, 5, 3, 5, 90, 270)), stroke(arc(3, 5, 3, 5, 90, -90))]),
    ],
    "1": [
        ("plain stem", [stroke(line((3, 10), (3, 0)))]),
        ("flag and stem", [stroke(line((1.2, 7.5), (3, 10), (3, 0)))]),
        ("flag, stem and a base to the right, in one stroke", [stroke(line((1.2, 7.5), (3, 10), (3, 0), (5, 0)))]),
        ("flag, stem and a whole base, in one stroke",
         [stroke(line((1.2, 7.5), (3, 10), (3, 0), (1, 0), (5, 0)))]),
        ("flag, stem and a long base, in one stroke", [stroke(line((2, 8), (3, 10), (3, 0), (1.5, 0), (8, 0)))]),
        ("flag and stem, then a base", [stroke(line((1.2, 7.5), (3, 10), (3, 0))),
                                        stroke(line((1, 0), (5, 0)))]),
        ("stem, then a base", [stroke(line((3, 10), (3, 0))), stroke(line((1, 0), (5, 0)))]),
        ("stem, then the flag", [stroke(line((3, 10), (3, 0))), stroke(line((3, 10), (1.2, 7.5)))]),
        ("three strokes: flag, stem, base", [stroke(line((1.2, 7.5), (3, 10))), stroke(line((3, 10), (3, 0))),
                                             stroke(line((1, 0), (5, 0)))]),
    ],
    "2": [
        ("round: hook, diagonal, base",
         [stroke(arc(3, 7, 3, 3, 160, -20), line((5.8, 6.0), (0, 0), (6, 0)))]),
        ("angular: roof, diagonal, base",
         [stroke(line((0.3, 8), (3, 10), (5.7, 8), (0, 0), (6, 0)))]),
        ("swan neck with a curved diagonal",
         [stroke(arc(3, 7.3, 2.8, 2.7, 165, 0), arc(-1.2, 7.3, 7, 7.3, 0, -80), line((0.0, 0.1), (6, 0)))]),
    ],
    "3": [
        ("round: two bumps",
         [stroke(arc(3, 7.5, 3, 2.5, 150, -90), arc(3, 2.5, 3, 2.5, 90, -150))]),
        ("flat top, diagonal, bump",
         [stroke(line((0, 10), (5.5, 10), (2.5, 6.2)), arc(3, 3.1, 3, 3.1, 100, -140))]),
        ("angular: two pointed bumps",
         [stroke(line((0, 10), (6, 8.5), (2, 5), (6, 2.5), (0, 0)))]),
        ("two bumps written apart",
         [stroke(arc(3, 7.5, 3, 2.5, 150, -90)), stroke(arc(3, 2.5, 3, 2.5, 90, -150))]),
    ],
    "4": [
        ("closed, in one stroke: up the stem, down the slant, across",
         [stroke(line((4.5, 0), (4.5, 10), (0, 3), (6, 3)))]),
        ("closed, in two strokes: slant and bar, then the stem",
         [stroke(line((4.5, 10), (0, 3), (6, 3))), stroke(line((4.5, 10), (4.5, 0)))]),
        ("open, in two strokes: down and across, then the stem",
         [stroke(line((1, 10), (0.5, 4), (6, 4))), stroke(line((4.5, 7.5), (4.5, 0)))]),
        ("open, in three strokes: down, across, stem",
         [stroke(line((1, 10), (1, 4))), stroke(line((0.5, 4), (6, 4))), stroke(line((4.5, 8), (4.5, 0)))]),
        ("closed, in three strokes: slant, bar, stem",
         [stroke(line((4.5, 10), (0, 3))), stroke(line((0, 3), (6, 3))), stroke(line((4.5, 10), (4.5, 0)))]),
    ],
    "5": [
        ("two strokes: down and the belly, then the flag",
         [stroke(line((1, 10), (0.6, 5.6)), arc(3, 3.1, 3, 3.1, 140, -145)), stroke(line((1, 10), (5.6, 10)))]),
        ("one stroke: flag, down and the belly",
         [stroke(line((5.6, 10), (1, 10), (0.6, 5.6)), arc(3, 3.1, 3, 3.1, 140, -145))]),
        ("two strokes: flag first, then down and the belly",
         [stroke(line((1, 10), (5.6, 10))), stroke(line((1, 10), (0.6, 5.6)), arc(3, 3.1, 3, 3.1, 140, -145))]),
        ("three strokes: down, the belly, the flag",
         [stroke(line((1, 10), (0.6, 5.6))), stroke(arc(3, 3.1, 3, 3.1, 140, -145)), stroke(line((1, 10), (5.6, 10)))]),
    ],
    "6": [
        ("curved back and loop",
         [stroke(arc(5, 3, 5, 7, 95, 180), arc(3, 3, 3, 3, 180, 520))]),
        ("straight back and loop",
         [stroke(line((4.5, 10), (0.3, 3.5)), arc(3, 3, 2.9, 3, 170, 520))]),
        ("straight back and a small loop",
         [stroke(line((4.2, 10), (0.4, 2.6)), arc(2.3, 1.9, 1.9, 1.9, 180, 530))]),
        ("two strokes: the back, then the loop",
         [stroke(arc(5, 3, 5, 7, 95, 180)), stroke(arc(3, 3, 3, 3, 180, 540))]),
    ],
    "7": [
        ("one stroke: top and slant", [stroke(line((0, 10), (6, 10), (2, 0)))]),
        ("one stroke with a nose", [stroke(line((0, 8.8), (0, 10), (6, 10), (2.5, 0)))]),
        ("one stroke with a long nose", [stroke(line((0.3, 6), (0, 10), (6, 10), (2.5, 0)))]),
        ("with a bar", [stroke(line((0, 10), (6, 10), (2, 0))), stroke(line((1.5, 5), (5.8, 5)))]),
        ("two strokes: top, then slant", [stroke(line((0, 10), (6, 10))), stroke(line((6, 10), (2, 0)))]),
        ("three strokes: top, slant, bar", [stroke(line((0, 10), (6, 10))), stroke(line((6, 10), (2, 0))),
                                            stroke(line((1.5, 5), (5.8, 5)))]),
    ],
    "8": [
        ("one stroke: S and back up",
         [stroke(arc(3, 7.6, 2.5, 2.4, 30, 270), arc(3, 2.6, 3, 2.6, 90, -270), arc(3, 7.6, 2.5, 2.4, -90, 30))]),
        ("two loops", [stroke(arc(3, 7.6, 2.4, 2.4, 270, 630)), stroke(arc(3, 2.6, 3, 2.6, 90, -270))]),
        ("two strokes: S, then back up",
         [stroke(arc(3, 7.6, 2.5, 2.4, 30, 270), arc(3, 2.6, 3, 2.6, 90, -270)), stroke(arc(3, 7.6, 2.5, 2.4, -90, 30))]),
    ],
    "9": [
        ("closed: loop and straight stem",
         [stroke(arc(3, 7.5, 2.8, 2.5, 10, 360), line((5.8, 7.5), (5.8, 0)))]),
        ("open: loop and curved stem",
         [stroke(arc(3, 7.5, 2.8, 2.5, 30, 345), arc(1.8, 7.5, 4, 7.5, 0, -95))]),
        ("closed: loop, then a stem hooked at its foot",
         [stroke(arc(3, 7.5, 2.8, 2.5, 10, 360), line((5.8, 7.5), (5.8, 2.5)), arc(3, 2.5, 2.8, 2.5, 0, -135))]),
        ("two strokes: loop, then the stem",
         [stroke(arc(3, 7.5, 2.8, 2.5, 0, 360)), stroke(line((5.8, 10), (5.8, 0)))]),
        ("open, in two strokes: loop, then a curved stem",
         [stroke(arc(3, 7.5, 2.8, 2.5, 30, 345)), stroke(arc(1.8, 7.5, 4, 7.5, 0, -95))]),
    ],
}


# --- 32-bit float arithmetic, one rounding per operation as in the app --------------------

def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def length(a, b):
    dx = f32(b[0] - a[0])
    dy = f32(b[1] - a[1])
    return f32(math.sqrt(f32(f32(dx * dx) + f32(dy * dy))))


def lerp(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return (f32(a[0] + f32(f32(b[0] - a[0]) * t)), f32(a[1] + f32(f32(b[1] - a[1]) * t)))


def normalize(strokes):
    """Centres the joint bounding box on the origin and scales its larger side to 1."""
    xs = [p[0] for s in strokes for p in s]
    ys = [p[1] for s in strokes for p in s]
    lo = (min(xs), min(ys))
    hi = (max(xs), max(ys))
    c = (f32(f32(lo[0] + hi[0]) * 0.5), f32(f32(lo[1] + hi[1]) * 0.5))
    strokes = [[(f32(x + -c[0]), f32(y + -c[1])) for x, y in s] for s in strokes]
    lo = (f32(lo[0] - c[0]), f32(lo[1] - c[1]))
    hi = (f32(hi[0] - c[0]), f32(hi[1] - c[1]))
    half = max(max(hi[0], -lo[0]), max(hi[1], -lo[1]))
    factor = f32(1.0 / f32(2.0 * half))
    return [[(f32(x * factor), f32(y * factor)) for x, y in s] for s in strokes]


def resample(points, d):
    """Evenly spaced samples at arc lengths 0, step, 2 step, ..., then the end point."""
    d = f32(d)
    lengths = [length(points[k], points[k + 1]) for k in range(len(points) - 1)]
    total = 0.0
    for segment in lengths:
        total = f32(total + segment)
    count = int(math.floor(f32(total / d)))
    step = f32(total / count) if count else 0.0
    out = []
    off = 0.0
    for k, segment in enumerate(lengths):
        while off < segment and len(out) < count:
            out.append(lerp(points[k], points[k + 1], f32(off / segment)))
            off = f32(off + step)
        off = f32(off - segment)
    out.append(points[-1])
    return out


def to_normal_form(strokes):
    strokes = [[(f32(x), f32(y)) for x, y in s] for s in strokes]
    return [resample(s, SAMPLE_DISTANCE) for s in normalize(strokes)]


# --- output ---------------------------------------------------------------------------------

def shortest(x):
    """The shortest decimal that reads back as the same 32-bit float."""
    for digits in range(6, 10):
        text = "%.*g" % (digits, x)
        if f32(float(text)) == x:
            return text
    return repr(x)


def glyph_json(name, description, strokes):
    lines = ['    {"name": "%s", "variant": %s, "strokes": [' % (name, json.dumps(description))]
    for i, s in enumerate(strokes):
        points = ", ".join("[%s, %s]" % (shortest(x), shortest(y)) for x, y in s)
        lines.append('      {"points": [%s]}%s' % (points, "," if i + 1 < len(strokes) else ""))
    lines.append("    ]}")
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "glyphs", "Digits.json")
    glyphs = []
    for name, variants in DIGITS.items():
        for description, strokes in variants:
            normal = to_normal_form(strokes)
            for s in normal:
                if len(s) < 2:
                    sys.exit("%s (%s): a stroke is too short to be matched" % (name, description))
            glyphs.append(glyph_json(name, description, normal))
    with open(target, "w", encoding="utf-8") as out:
        out.write('{\n  "glyphs": [\n' + ",\n".join(glyphs) + "\n  ]\n}\n")
    print("wrote %d glyphs to %s" % (len(glyphs), os.path.normpath(target)))


if __name__ == "__main__":
    main()
