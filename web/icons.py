#!/usr/bin/env python3
"""The web page's PNG icons, drawn from the app's SVG icon by rsvg-convert.

    web/icons.py ICON.svg OUT_FOLDER

Writes icon-192.png and icon-512.png (the mascot on a clear ground), icon-maskable-192.png
and icon-maskable-512.png (on a full ground of the page's colour, the mascot within the
middle 70 %, which every launcher's mask leaves whole) and apple-touch-icon.png (180 pixels,
an opaque ground: the home screen of iPads adds no ground of its own).
"""
import pathlib
import re
import subprocess
import sys

GROUND = "#cfeefc"


def framed(svg: str, share: float) -> str:
    """The icon drawn at `share` of a square of the ground's colour."""
    inner = re.sub(r"^\s*<\?xml[^>]*>\s*", "", svg)
    view = re.search(r'viewBox="([^"]+)"', inner)
    box = view.group(1) if view else "0 0 400 400"
    body = re.sub(r"^<svg[^>]*>", "", inner.strip(), count=1)
    body = re.sub(r"</svg>\s*$", "", body)
    offset = (1.0 - share) / 2.0 * 512
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
            f'<rect width="512" height="512" fill="{GROUND}"/>'
            f'<svg x="{offset:.1f}" y="{offset:.1f}" width="{512 * share:.1f}" height="{512 * share:.1f}" '
            f'viewBox="{box}">{body}</svg></svg>')


def render(svg_file: pathlib.Path, size: int, out: pathlib.Path) -> None:
    subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--output", str(out),
                    str(svg_file)], check=True)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    icon = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    svg = icon.read_text(encoding="utf-8")
    for size in (192, 512):
        render(icon, size, out / f"icon-{size}.png")
    maskable = out / "icon-maskable.svg"
    maskable.write_text(framed(svg, 0.70), encoding="utf-8")
    for size in (192, 512):
        render(maskable, size, out / f"icon-maskable-{size}.png")
    touch = out / "apple-touch-icon.svg"
    touch.write_text(framed(svg, 0.86), encoding="utf-8")
    render(touch, 180, out / "apple-touch-icon.png")
    maskable.unlink()
    touch.unlink()
    return 0


if __name__ == "__main__":
    sys.exit(main())
