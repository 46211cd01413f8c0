#!/usr/bin/env python3
"""Checks that Andika, the app's font (regular and bold), has a glyph for every letter of every
translation (po/*.po) and of the languages' own names on the grown-ups' page, so that no
text shows a missing-glyph box.

Usage: check_font_covers.py PO_DIR [SOURCE_FILE...]
Exit status 77 (a skipped test) when Andika or fc-query is missing.
"""

import glob
import os
import re
import shutil
import subprocess
import sys

SKIPPED = 77
FONTS = ["Andika-Regular.ttf", "Andika-Bold.ttf"]


def font_files():
    found = subprocess.run(["fc-list", "Andika", "file"], capture_output=True, text=True).stdout.split()
    files = {os.path.basename(line.rstrip(":")): line.rstrip(":") for line in found}
    return [files.get(name) for name in FONTS]


def charset(font):
    """The code points a font covers, from fontconfig's ranges ("20-7e a0-17f ...")."""
    ranges = subprocess.run(["fc-query", "--format=%{charset}", font], capture_output=True, text=True,
                            check=True).stdout.split()
    covered = set()
    for item in ranges:
        low, _, high = item.partition("-")
        covered.update(range(int(low, 16), int(high or low, 16) + 1))
    return covered


def texts(po_dir, sources):
    letters = set()
    for po in glob.glob(os.path.join(po_dir, "*.po")):
        with open(po, encoding="utf-8") as lines:
            for line in lines:
                if line.startswith("msgstr ") or (line.startswith('"') and not line.startswith('""')):
                    letters.update(re.sub(r"\\.", "", line.split('"', 1)[1].rsplit('"', 1)[0]))
    for source in sources:
        with open(source, encoding="utf-8") as text:
            for literal in re.findall(r'"((?:[^"\\]|\\.)*)"', text.read()):
                letters.update(ch for ch in literal if ord(ch) > 0x7e)
    return {ch for ch in letters if not ch.isspace()}


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    if not shutil.which("fc-query") or not shutil.which("fc-list"):
        print("check_font_covers: skipped, fontconfig's tools are missing")
        return SKIPPED
    fonts = font_files()
    if None in fonts:
        print("check_font_covers: skipped, Andika is not installed (run tools/setup.sh)")
        return SKIPPED
    letters = texts(sys.argv[1], sys.argv[2:])
    failed = False
    for font in fonts:
        missing = sorted(ch for ch in letters if ord(ch) not in charset(font))
        if missing:
            failed = True
            print(f"{os.path.basename(font)} lacks: " + " ".join(f"{ch} (U+{ord(ch):04X})" for ch in missing))
    if not failed:
        print(f"Andika covers all {len(letters)} characters of the translations")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
