#!/usr/bin/env python3
"""Checks the hand-written SVG sprites against what SDL_image's rasteriser can draw.

Usage: check_sprites.py SPRITES_DIR

Every sprite must be well-formed XML with width, height and a viewBox, and use only what
the rasteriser supports: no text, filters, masks, clip paths, <use>, style sheets or CSS
classes (they would silently vanish on screen), and gradient coordinates given in
percentages or user space (bare fractions are misread). The sprites the scenes load by
resource path must all exist.
"""

import os
import sys
import xml.etree.ElementTree as ET

SVG_NS = "{http://www.w3.org/2000/svg}"
FORBIDDEN_ELEMENTS = {"text", "tspan", "filter", "mask", "clipPath", "use", "style", "image",
                      "foreignObject", "symbol", "pattern"}
FORBIDDEN_ATTRIBUTES = {"class", "style", "filter", "mask", "clip-path"}
GRADIENT_COORDS = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}
REQUIRED = [
    "ui/background_menu", "ui/background_kitchen", "ui/button_round", "ui/button_pill",
    "ui/panel", "ui/star", "ui/menu_button", "ui/icon_back", "ui/icon_play", "ui/icon_replay",
    "ui/icon_home", "ui/spinner", "ui/loading", "ui/ring", "ui/banner", "ui/confetti",
    "mascot/wumbler", "mascot/wumbler_cheer", "mascot/wumbler_sad",
    "tiles/tile", "tiles/slot", "tiles/palette_key", "tiles/question_card", "tiles/result_badge",
    "cookies/cookie", "cookies/cookie_missing", "cookies/plate", "cookies/paw_down",
    "cookies/paw_up",
] + [f"activities/{name}" for name in (
    "cookies", "counting", "quickfacts", "multidigit", "balance", "compare", "train", "frog",
    "missing", "numberline", "farm", "spheres")]


def problems_in(path):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        return [f"not well-formed: {error}"]
    found = []
    if root.tag != SVG_NS + "svg":
        found.append("root element is not <svg> in the SVG namespace")
    for attribute in ("width", "height", "viewBox"):
        if attribute not in root.attrib:
            found.append(f"<svg> has no {attribute}")
    for element in root.iter():
        tag = element.tag.replace(SVG_NS, "")
        if tag in FORBIDDEN_ELEMENTS:
            found.append(f"<{tag}> is not drawn")
        for attribute in FORBIDDEN_ATTRIBUTES & set(element.attrib):
            found.append(f"<{tag}> uses the attribute {attribute}")
        if tag in ("linearGradient", "radialGradient"):
            user_space = element.get("gradientUnits") == "userSpaceOnUse"
            for attribute in GRADIENT_COORDS & set(element.attrib):
                value = element.get(attribute)
                if not user_space and not value.endswith("%") and value != "0":
                    found.append(f"<{tag}> {attribute}=\"{value}\" is a bare fraction")
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    sprites = sys.argv[1]
    failures = []
    for name in REQUIRED:
        if not os.path.isfile(os.path.join(sprites, name + ".svg")):
            failures.append(f"{name}.svg: missing")
    for folder, _, files in os.walk(sprites):
        for file in sorted(f for f in files if f.endswith(".svg")):
            path = os.path.join(folder, file)
            rel = os.path.relpath(path, sprites)
            failures += [f"{rel}: {problem}" for problem in problems_in(path)]
    for failure in failures:
        print(failure)
    if failures:
        sys.exit(f"{len(failures)} sprite problems in {sprites}")
    print(f"sprites in {sprites} are fine")


if __name__ == "__main__":
    main()
