#!/usr/bin/env python3
"""Checks that the generated resources folder holds every voice clip and sound effect the
app can ask for: in every language whose voice is installed, each voice clip a readable
mono Ogg Opus file that is not silent and whose length is plausible for its words (a
tenth to four fifths of a second a syllable), each language's clips under 3 MB together;
every spoken instruction of src/shell/instructions.def in English the same way; and each
sound effect a readable, non-empty mono 16-bit WAV.

Usage: check_generated_assets.py GENERATED_DIR
Exit status 0 when complete; otherwise lists what is missing or broken.
"""

import array
import os
import re
import shutil
import struct
import subprocess
import sys
import wave
from concurrent.futures import ThreadPoolExecutor

from make_voices import FESTIVAL_VOICES, adult_dir, child_dir, festival_available, read_instructions
from number_words import LANGUAGES, OPERATORS, number_words
from money_words import money_clips
from time_words import time_clips

EFFECTS = ["click", "win", "star", "success", "wrong", "pickup", "drop", "jump", "splash",
           "tap", "newquestion"]
LONGEST_SECONDS = 3.0
LONGEST_INSTRUCTION_SECONDS = 12.0
INSTRUCTIONS_DEF = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "shell",
                                "instructions.def")
VOICES_BUDGET = 3_000_000  # bytes, per language
SECONDS_PER_SYLLABLE = (0.1, 0.8)
# The quietest a spoken clip's loudest moment may be (full scale is 1): the clips are
# normalised to about 0.7.
SILENT_PEAK = 0.05
VOWELS = re.compile(r"[aeiouyáéíóúůěýäöàèòïüаеёиоуыэюя]+", re.IGNORECASE)


def voice_clips(language):
    """(path, words) of every clip of a language; words None for the silence C_000."""
    adult, child = adult_dir(language), child_dir(language)
    clips = [(f"{adult}/D_{n}", number_words(n, language)) for n in range(0, 201)]
    clips += [(f"{adult}/{name}", words) for name, words in OPERATORS[language].items()]
    clips += [(f"{child}/C_000", None)]
    clips += [(f"{child}/C_{n:03d}", number_words(n, language)) for n in range(1, 100)]
    clips += [(f"{child}/C_{h}00", number_words(h * 100, language)) for h in range(1, 10)]
    clips += [(f"{adult}/time/{name}", words) for name, words in time_clips(language)]
    clips += [(f"{adult}/money/{name}", words) for name, words in money_clips(language)]
    return [(p + ".opus", words) for p, words in clips]


def voice_paths(language="en"):
    return [path for path, _ in voice_clips(language)]


def languages_installed():
    """English always (its generator falls back to flite); the others where their voice is."""
    return [code for code in LANGUAGES if code == "en" or festival_available(FESTIVAL_VOICES[code]["adult"])]


def peak(path):
    """The loudest sample of an Opus clip, 0..1 (decoded by opusdec)."""
    decoded = subprocess.run(["opusdec", "--quiet", "--force-wav", path, "-"], capture_output=True, check=True)
    samples = array.array("h", decoded.stdout[44:len(decoded.stdout) // 2 * 2])
    return max((abs(s) for s in samples), default=0) / 32768


def effect_paths():
    return [f"Wumblers/Sounds/{name}.opus" for name in EFFECTS]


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


def instruction_clips():
    """(path, sentence) of every English instruction clip."""
    return [(f"{adult_dir('en')}/instructions/{name}.opus", text) for name, text in read_instructions(INSTRUCTIONS_DEF)]


def problem_with(path, words=None):
    """None when `path` is a usable clip (for voice clips: one that says `words`), else a
    short reason."""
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
    if seconds > (LONGEST_INSTRUCTION_SECONDS if "/instructions/" in path else LONGEST_SECONDS):
        return f"too long ({seconds:.2f} s)"
    if words:
        syllables = len(VOWELS.findall(words))
        low, high = (syllables * bound for bound in SECONDS_PER_SYLLABLE)
        if not low <= seconds <= high:
            return f"{seconds:.2f} s is implausible for \"{words}\" ({syllables} syllables)"
        if shutil.which("opusdec") and peak(path) < SILENT_PEAK:
            return "silent"
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    root = sys.argv[1]
    languages = languages_installed()
    clips = [clip for code in languages for clip in voice_clips(code)]
    clips += instruction_clips()
    clips += [(path, None) for path in effect_paths()]
    with ThreadPoolExecutor(min(6, os.cpu_count() or 1)) as pool:
        reasons = list(pool.map(lambda clip: problem_with(os.path.join(root, clip[0]), clip[1]), clips))
    problems = [(rel, why) for (rel, _), why in zip(clips, reasons) if why]
    for rel, why in problems:
        print(f"{rel}: {why}")
    sizes = []
    for code in languages:
        size = sum(os.path.getsize(os.path.join(root, rel)) for rel in voice_paths(code)
                   if os.path.isfile(os.path.join(root, rel)))
        sizes.append(f"{code} {size / 1e6:.2f} MB")
        if size >= VOICES_BUDGET:
            problems.append((code, "too large"))
            print(f"the {code} voice clips take {size / 1e6:.2f} MB, more than {VOICES_BUDGET / 1e6:.0f} MB")
    for code in sorted(set(LANGUAGES) - set(languages)):
        print(f"{code}: voice not installed, its clips are not checked (the app speaks English)")
    if problems:
        sys.exit(f"{len(problems)} generated assets missing or broken in {root}")
    print(f"all {len(clips)} generated assets present in {root} (voice clips: {', '.join(sizes)})")


if __name__ == "__main__":
    main()
