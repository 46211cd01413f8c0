#!/usr/bin/env python3
"""Checks that the generated resources folder holds every voice clip and sound effect the
app can ask for: each voice clip (the numbers, and the instructions of
src/shell/instructions.def) a readable, non-empty mono Ogg Opus file, all of them under
3 MB together, and each sound effect a readable, non-empty mono 16-bit WAV.

Usage: check_generated_assets.py GENERATED_DIR
Exit status 0 when complete; otherwise lists what is missing or broken.
"""

import os
import struct
import sys
import wave

from make_instructions import INSTRUCTIONS_DIR, read_instructions

ADULT = "Wumblers/Menu/voice/AdultVoice/en.lproj"
CHILD = "Wumblers/Menu/voice/ChildVoice/en.lproj"
EFFECTS = ["click", "win", "star", "success", "wrong", "pickup", "drop", "jump", "splash",
           "tap", "newquestion"]
LONGEST_SECONDS = 3.0
LONGEST_INSTRUCTION_SECONDS = 12.0
INSTRUCTIONS_DEF = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "shell",
                                "instructions.def")
VOICES_BUDGET = 3_000_000  # bytes


def voice_paths():
    paths = [f"{ADULT}/D_{n}" for n in range(0, 201)]
    paths += [f"{ADULT}/{word}" for word in ("Plus", "Minus", "Times")]
    paths += [f"{CHILD}/C_{n:03d}" for n in range(0, 100)]
    paths += [f"{CHILD}/C_{h}00" for h in range(1, 10)]
    paths += [f"{INSTRUCTIONS_DIR}/{entry_id}" for entry_id, _ in read_instructions(INSTRUCTIONS_DEF)]
    return [p + ".opus" for p in paths]


def effect_paths():
    return [f"Wumblers/Sounds/{name}.wav" for name in EFFECTS]


def opus_seconds(data):
    """(channels, seconds) of an Ogg Opus file: the last page's granule position, less the
    pre-skip, at 48 kHz. Raises ValueError when it is not one."""
    if data[:4] != b"OggS" or len(data) < 47 or data[28:36] != b"OpusHead":
        raise ValueError("not Ogg Opus")
    channels, pre_skip = data[37], struct.unpack_from("<H", data, 38)[0]
    granule, at = 0, 0
    while at + 27 <= len(data) and data[at:at + 4] == b"OggS":
        segments = data[at + 26]
        size = sum(data[at + 27:at + 27 + segments])
        if at + 27 + segments + size > len(data):
            raise ValueError("truncated")
        page_granule = struct.unpack_from("<Q", data, at + 6)[0]
        if page_granule != 2 ** 64 - 1:
            granule = page_granule
        at += 27 + segments + size
    if at != len(data):
        raise ValueError("damaged page")
    return channels, max(0, granule - pre_skip) / 48000


def wav_seconds(path):
    with wave.open(path, "rb") as clip:
        if clip.getnchannels() != 1 or clip.getsampwidth() != 2:
            raise ValueError("not mono 16-bit")
        if clip.getframerate() not in (22050, 44100):
            raise ValueError(f"unexpected rate {clip.getframerate()}")
        return clip.getnframes() / clip.getframerate()


def problem_with(path):
    """None when `path` is a usable clip, else a short reason."""
    if not os.path.isfile(path):
        return "missing"
    try:
        if path.endswith(".opus"):
            with open(path, "rb") as clip:
                channels, seconds = opus_seconds(clip.read())
            if channels != 1:
                return "not mono"
        else:
            seconds = wav_seconds(path)
    except (ValueError, wave.Error, EOFError, struct.error) as error:
        return f"unreadable: {error}"
    if seconds == 0:
        return "empty"
    longest = LONGEST_INSTRUCTION_SECONDS if f"/{INSTRUCTIONS_DIR}/" in path else LONGEST_SECONDS
    if seconds > longest:
        return f"too long ({seconds:.2f} s)"
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    root = sys.argv[1]
    required = voice_paths() + effect_paths()
    problems = [(rel, problem_with(os.path.join(root, rel))) for rel in required]
    problems = [(rel, why) for rel, why in problems if why]
    for rel, why in problems:
        print(f"{rel}: {why}")
    voices = sum(os.path.getsize(os.path.join(root, rel)) for rel in voice_paths()
                 if os.path.isfile(os.path.join(root, rel)))
    if voices >= VOICES_BUDGET:
        problems.append(("voices", "too large"))
        print(f"the voice clips take {voices / 1e6:.2f} MB, more than {VOICES_BUDGET / 1e6:.0f} MB")
    if problems:
        sys.exit(f"{len(problems)} generated assets missing or broken in {root}")
    print(f"all {len(required)} generated assets present in {root} "
          f"(voice clips: {voices / 1e6:.2f} MB)")


if __name__ == "__main__":
    main()
