#!/usr/bin/env python3
"""Generates the spoken number and operator clips into a resources folder.

Usage: make_voices.py OUTPUT_DIR [--jobs N]

Adult voice: flite's "slt" voice, cleaned up with sox. Child voice: the same words pitched
up and sped up a little, so children hear a voice closer to their own. Every clip is
trimmed of leading and trailing silence, peak-normalised, faded in and out (no clicks)
and written as mono 16-bit 22050 Hz WAV.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ADULT_DIR = "Wumblers/Menu/voice/AdultVoice/en.lproj"
CHILD_DIR = "Wumblers/Menu/voice/ChildVoice/en.lproj"
VOICE = "slt"
RATE = "22050"

ONES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
        "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
        "seventeen", "eighteen", "nineteen"]
TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]


def number_words(n):
    """English words for 0..999, British style: 105 is "one hundred and five"."""
    if n < 20:
        return ONES[n]
    if n < 100:
        tens, ones = divmod(n, 10)
        return TENS[tens] + ("-" + ONES[ones] if ones else "")
    hundreds, rest = divmod(n, 100)
    head = ONES[hundreds] + " hundred"
    return head + (" and " + number_words(rest) if rest else "")


def clip_list():
    """(relative path without extension, words, voice kind) for every clip the app can ask for."""
    clips = [(f"{ADULT_DIR}/D_{n}", number_words(n), "adult") for n in range(0, 201)]
    clips += [(f"{ADULT_DIR}/Plus", "plus", "adult"),
              (f"{ADULT_DIR}/Minus", "minus", "adult"),
              (f"{ADULT_DIR}/Times", "times", "adult")]
    # C_000 is only ever reached as the tail of a whole hundred (300 -> C_300, C_000):
    # after "three hundred" the child should hear nothing more, so it is a short silence.
    clips += [(f"{CHILD_DIR}/C_000", None, "silence")]
    clips += [(f"{CHILD_DIR}/C_{n:03d}", number_words(n), "child") for n in range(1, 100)]
    clips += [(f"{CHILD_DIR}/C_{h}00", number_words(h * 100), "child") for h in range(1, 10)]
    return clips


# Trimming: drop leading/trailing audio below 0.3 % of full scale; done twice around a
# reverse so that sox's "silence" effect trims both ends.
TRIM = ["silence", "1", "0.01", "0.3%", "reverse", "silence", "1", "0.01", "0.3%", "reverse"]
# The fade-out is applied to the reversed sound because sox does not know the length of
# the trimmed audio.
FINISH = ["gain", "-n", "-3", "fade", "t", "0.006", "reverse", "fade", "t", "0.03", "reverse",
          "pad", "0.01", "0.06", "rate", "-v", RATE, "dither", "-s"]
VOICE_FX = {
    "adult": ["highpass", "70"],
    # +450 cents is a little more than a fourth up; with 6 % more tempo it sounds young
    # without turning into a cartoon chipmunk.
    "child": ["highpass", "90", "pitch", "450", "tempo", "-s", "1.06"],
}


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed: {result.stderr.strip()}")


def make_clip(out_dir, rel, words, kind, tmp_dir):
    target = os.path.join(out_dir, rel + ".wav")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if kind == "silence":
        run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", target, "trim", "0", "0.05"])
        return
    raw = os.path.join(tmp_dir, rel.replace("/", "_") + ".raw.wav")
    run(["flite", "-voice", VOICE, "-t", words, "-o", raw])
    run(["sox", raw, "-c", "1", "-b", "16", target] + TRIM + VOICE_FX[kind] + FINISH)
    os.remove(raw)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    args = parser.parse_args()
    for tool in ("flite", "sox"):
        if shutil.which(tool) is None:
            sys.exit(f"make_voices: '{tool}' not found; run tools/setup.sh")

    clips = clip_list()
    with tempfile.TemporaryDirectory() as tmp_dir, ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(make_clip, args.out_dir, rel, words, kind, tmp_dir)
                   for rel, words, kind in clips]
        try:
            for future in futures:
                future.result()
        except RuntimeError as error:
            pool.shutdown(cancel_futures=True)
            sys.exit(f"make_voices: {error}")
    print(f"make_voices: {len(clips)} clips in {args.out_dir}")


if __name__ == "__main__":
    main()
