#!/usr/bin/env python3
"""Checks that the generated resources folder holds every voice clip and sound effect the
app can ask for, each a readable, non-empty mono 16-bit WAV.

Usage: check_generated_assets.py GENERATED_DIR
Exit status 0 when complete; otherwise lists what is missing or broken.
"""

import os
import sys
import wave

ADULT = "Wumblers/Menu/voice/AdultVoice/en.lproj"
CHILD = "Wumblers/Menu/voice/ChildVoice/en.lproj"
EFFECTS = ["click", "win", "star", "success", "wrong", "pickup", "drop", "jump", "splash",
           "tap", "newquestion"]


def required_paths():
    paths = [f"{ADULT}/D_{n}" for n in range(0, 201)]
    paths += [f"{ADULT}/{word}" for word in ("Plus", "Minus", "Times")]
    paths += [f"{CHILD}/C_{n:03d}" for n in range(0, 100)]
    paths += [f"{CHILD}/C_{h}00" for h in range(1, 10)]
    paths += [f"Wumblers/Sounds/{name}" for name in EFFECTS]
    return [p + ".wav" for p in paths]


def problem_with(path):
    """None when `path` is a usable clip, else a short reason."""
    if not os.path.isfile(path):
        return "missing"
    try:
        with wave.open(path, "rb") as clip:
            if clip.getnchannels() != 1 or clip.getsampwidth() != 2:
                return "not mono 16-bit"
            if clip.getframerate() not in (22050, 44100):
                return f"unexpected rate {clip.getframerate()}"
            if clip.getnframes() == 0:
                return "empty"
            seconds = clip.getnframes() / clip.getframerate()
    except (wave.Error, EOFError) as error:
        return f"unreadable: {error}"
    if seconds > 3.0:
        return f"too long ({seconds:.2f} s)"
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    root = sys.argv[1]
    problems = [(rel, problem_with(os.path.join(root, rel))) for rel in required_paths()]
    problems = [(rel, why) for rel, why in problems if why]
    for rel, why in problems:
        print(f"{rel}: {why}")
    if problems:
        sys.exit(f"{len(problems)} generated assets missing or broken in {root}")
    print(f"all {len(required_paths())} generated assets present in {root}")


if __name__ == "__main__":
    main()
