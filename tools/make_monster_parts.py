#!/usr/bin/env python3
"""Writes the monster builder's part pictures into assets/sprites/monster/.

Every part is drawn on the same 400 x 400 canvas, so the six groups stack into one monster:
the body stands in the middle (its top near y = 110, its feet near y = 370), the face sits
at y = 170 to 290, hands at the sides, head parts above. The pictures are committed; run
this again after changing a shape here.

    python3 tools/make_monster_parts.py
"""
import os

INK = "#2b2b3a"
W = 10  # outline width
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites", "monster")


def svg(comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">\n'
            f'  <!-- {comment} -->\n{body}</svg>\n')


def line(d, colour=INK, width=W):
    return f'  <path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>\n'


def shape(d, fill, stroke=INK, width=W, extra=""):
    return f'  <path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{width}" stroke-linejoin="round"{extra}/>\n'


def circle(cx, cy, r, fill, stroke=INK, width=W):
    s = f' stroke="{stroke}" stroke-width="{width}"' if stroke else ""
    return f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{s}/>\n'


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=W, opacity=None):
    s = f' stroke="{stroke}" stroke-width="{width}"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"{s}{o}/>\n'


# Bodies: outline path, colour, lighter belly colour. Feet are part of the body.
BODIES = [
    ("round and purple", "M200 108 C290 108 335 170 335 245 C335 320 280 360 200 360 C120 360 65 320 65 245 C65 170 110 108 200 108 Z", "#9b7bff", "#c4b2ff"),
    ("a teal pear", "M200 110 C255 110 282 150 290 195 C300 240 345 275 335 320 C325 355 270 362 200 362 C130 362 75 355 65 320 C55 275 100 240 110 195 C118 150 145 110 200 110 Z", "#3cc9b4", "#9be8dc"),
    ("an orange box with round corners", "M110 112 L290 112 C318 112 332 126 332 154 L332 326 C332 350 318 362 290 362 L110 362 C82 362 68 350 68 326 L68 154 C68 126 82 112 110 112 Z", "#ff9f43", "#ffd1a1"),
    ("a pink egg", "M200 100 C270 100 320 180 325 250 C330 320 280 362 200 362 C120 362 70 320 75 250 C80 180 130 100 200 100 Z", "#ff7eb6", "#ffc2dc"),
    ("a wide green bean", "M200 130 C300 122 352 180 350 250 C348 322 290 360 200 360 C110 360 52 322 50 250 C48 180 100 138 200 130 Z", "#7ed957", "#c3efae"),
    ("round and sky blue", "M200 112 C282 112 330 168 330 240 C330 318 282 360 200 360 C118 360 70 318 70 240 C70 168 118 112 200 112 Z", "#4cb8f5", "#ace0fb"),
]


def body(name, outline, colour, belly):
    feet = (ellipse(140, 368, 42, 20, colour, INK) + ellipse(260, 368, 42, 20, colour, INK))
    return svg(f"Monster body: {name}.",
               feet + shape(outline, colour) +
               ellipse(200, 295, 92, 58, belly, opacity=0.9) +
               ellipse(150, 160, 30, 16, "#ffffff", opacity=0.35))


BODY_PARTS = [
    ("nothing more", ""),
    ("three spots", ellipse(110, 250, 20, 16, INK, opacity=0.18) + ellipse(300, 215, 16, 13, INK, opacity=0.18) +
     ellipse(285, 310, 22, 17, INK, opacity=0.18)),
    ("belly stripes", line("M150 288 C180 298 220 298 250 288", "#ffffff", 10) +
     line("M160 318 C185 326 215 326 240 318", "#ffffff", 10)),
    ("little wings", shape("M78 220 C40 190 20 210 30 240 C38 262 60 262 76 250", "#ffffff") +
     shape("M322 220 C360 190 380 210 370 240 C362 262 340 262 324 250", "#ffffff")),
    ("a curly tail", line("M320 320 C360 322 378 296 362 276 C350 262 330 272 338 288", INK, 22) +
     line("M320 320 C360 322 378 296 362 276 C350 262 330 272 338 288", "#ff6fa8", 10)),
    ("a heart on the belly", shape("M200 330 C170 308 158 292 164 278 C170 264 190 264 200 278 C210 264 230 264 236 278 C242 292 230 308 200 330 Z", "#ff6fa8", INK, 7)),
]


def eye(cx, cy, r, look=(0, 0)):
    return circle(cx, cy, r, "#ffffff") + circle(cx + look[0] + r * 0.15, cy + look[1] + r * 0.1, r * 0.5, INK, None) + \
        circle(cx + look[0] + r * 0.3, cy + look[1] - r * 0.12, r * 0.16, "#ffffff", None)


EYES = [
    ("two big round eyes", eye(155, 190, 34) + eye(245, 190, 34)),
    ("one big eye", eye(200, 186, 50)),
    ("three eyes", eye(145, 196, 26) + eye(200, 176, 30) + eye(255, 196, 26)),
    ("happy closed eyes", line("M130 196 C140 172 170 172 180 196", INK, 11) + line("M220 196 C230 172 260 172 270 196", INK, 11)),
    ("eyes with lashes", eye(155, 192, 32, (4, 2)) + eye(245, 192, 32, (4, 2)) +
     line("M128 166 L118 152 M150 158 L148 142 M174 164 L182 150", INK, 7) +
     line("M218 164 L210 150 M242 158 L244 142 M266 166 L276 152", INK, 7)),
    ("eyes looking up", eye(158, 192, 30, (-2, -9)) + eye(242, 192, 30, (2, -9)) +
     line("M128 150 C142 140 164 140 176 148", INK, 8) + line("M224 148 C236 140 258 140 272 150", INK, 8)),
]


def hand(cx, cy, fill, fingers=False, raised=False):
    out = ""
    if raised:
        out += shape(f"M{cx - 14} {cy + 20} C{cx - 10} {cy - 20} {cx + 10} {cy - 20} {cx + 14} {cy + 20}", fill)
    out += circle(cx, cy, 34, fill)
    if fingers:
        for dx in (-20, 0, 20):
            out += shape(f"M{cx + dx - 8} {cy + 26} L{cx + dx} {cy + 48} L{cx + dx + 8} {cy + 26} Z", "#ffffff", INK, 6)
    return out


GLOVES = [
    ("white gloves", hand(70, 260, "#ffffff") + hand(330, 260, "#ffffff")),
    ("yellow mittens", hand(70, 262, "#ffd23f") + circle(48, 244, 13, "#ffd23f") + hand(330, 262, "#ffd23f") + circle(352, 244, 13, "#ffd23f")),
    ("red gloves", hand(72, 258, "#ff5a5f") + line("M48 282 L96 282", "#ffffff", 8) + hand(328, 258, "#ff5a5f") + line("M304 282 L352 282", "#ffffff", 8)),
    ("green claws", hand(70, 258, "#7ed957", fingers=True) + hand(330, 258, "#7ed957", fingers=True)),
    ("waving hands", hand(62, 178, "#ffb3d1") + hand(338, 178, "#ffb3d1")),
    ("striped gloves", hand(70, 260, "#b28dff") + line("M44 250 L96 250 M42 270 L98 270", "#ffffff", 7) +
     hand(330, 260, "#b28dff") + line("M304 250 L356 250 M302 270 L358 270", "#ffffff", 7)),
]

HEAD_PARTS = [
    ("two small horns", shape("M130 140 C118 100 122 70 138 52 C150 82 166 108 172 126 Z", "#ffd23f") +
     shape("M270 140 C282 100 278 70 262 52 C250 82 234 108 228 126 Z", "#ffd23f")),
    ("two antennae", line("M165 120 C155 80 140 60 130 48", INK, 10) + circle(128, 44, 20, "#ff6fa8") +
     line("M235 120 C245 80 260 60 270 48", INK, 10) + circle(272, 44, 20, "#ff6fa8")),
    ("one unicorn horn", shape("M176 122 L200 22 L224 122 Z", "#fff4a8") + line("M186 92 L214 84 M192 66 L210 60", INK, 6)),
    ("round ears", circle(112, 138, 40, "#ffb3d1") + circle(112, 138, 18, "#ff6fa8", None) +
     circle(288, 138, 40, "#ffb3d1") + circle(288, 138, 18, "#ff6fa8", None)),
    ("a tuft of hair", shape("M160 124 C150 80 176 70 184 96 C186 60 214 56 216 94 C224 68 252 80 240 124 Z", "#ff9f43")),
    ("a party hat", shape("M150 118 L200 16 L250 118 Z", "#4cb8f5") + line("M170 78 L230 78 M160 100 L240 100", "#ffffff", 8) +
     circle(200, 16, 16, "#ffd23f")),
]

MOUTHS = [
    ("a big smile with a fang", shape("M150 255 C165 290 235 290 250 255 Z", "#7a2740") + shape("M212 258 L222 276 L232 258 Z", "#ffffff", INK, 5)),
    ("an open mouth with a tongue", shape("M160 250 C160 300 240 300 240 250 Z", "#7a2740") + ellipse(200, 282, 24, 12, "#ff8fb1")),
    ("a little smile and a round nose", line("M170 270 C185 284 215 284 230 270", INK, 9) + circle(200, 240, 15, "#ff8a65")),
    ("an oh mouth", ellipse(200, 268, 20, 24, "#7a2740", INK)),
    ("a toothy grin", shape("M140 250 C160 296 240 296 260 250 Z", "#ffffff") + line("M170 258 L172 280 M200 260 L200 286 M230 258 L228 280", INK, 5)),
    ("a cat mouth and whiskers", line("M170 262 C180 276 196 276 200 262 C204 276 220 276 230 262", INK, 9) +
     shape("M190 240 L210 240 L200 252 Z", "#ff8fb1", INK, 5) +
     line("M120 246 L160 252 M120 268 L160 262 M280 246 L240 252 M280 268 L240 262", INK, 5)),
]

GROUPS = [("bodies", None), ("bodyparts", BODY_PARTS), ("eyes", EYES), ("gloves", GLOVES),
          ("headparts", HEAD_PARTS), ("mouthandnoses", MOUTHS)]


def main():
    for folder, parts in GROUPS:
        os.makedirs(os.path.join(OUT, folder), exist_ok=True)
        if parts is None:
            pictures = [body(*b) for b in BODIES]
        else:
            pictures = [svg(f"Monster {folder}: {name}.", content) for name, content in parts]
        for i, picture in enumerate(pictures):
            with open(os.path.join(OUT, folder, f"{i}.svg"), "w") as f:
                f.write(picture)


if __name__ == "__main__":
    main()
