#!/usr/bin/env python3
"""Synthesises the app's sound effects into a resources folder.

Usage: make_sfx.py OUTPUT_DIR

Every effect is built from soft sine/triangle tones and filtered noise with smooth
envelopes, so nothing sounds harsh to small ears. Output: mono Ogg Opus (64 kbit/s, made
from 16-bit 44100 Hz samples by opusenc) under "Wumblers/Sounds/": a seventh of the WAV's
size, which the web page's first visit feels.
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
SOUNDS_DIR = "Wumblers/Sounds"


def note(name):
    """Frequency of a note such as "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semitone + 12 * (octave - 4)) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(i, count, attack, decay):
    """Linear attack, then exponential decay with time constant `decay` seconds; the last
    5 ms always fade to zero so a sound never ends in a click."""
    t = i / RATE
    level = min(1.0, t / attack) if attack > 0 else 1.0
    level *= math.exp(-max(0.0, t - attack) / decay)
    tail = (count - i) / (0.005 * RATE)
    return level * min(1.0, tail)


def tone(start_hz, seconds, end_hz=None, attack=0.005, decay=0.2, shape="sine",
         partials=((1.0, 1.0),), vibrato=(0.0, 0.0)):
    """A pitched tone. The pitch glides exponentially from start_hz to end_hz; `partials`
    are (frequency ratio, level) pairs that colour the sound like a bell or a marimba;
    `vibrato` is (rate Hz, depth as a fraction of the pitch)."""
    end_hz = end_hz or start_hz
    count = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(count):
        progress = i / max(1, count - 1)
        hz = start_hz * (end_hz / start_hz) ** progress
        if vibrato[0]:
            hz *= 1.0 + vibrato[1] * math.sin(2 * math.pi * vibrato[0] * i / RATE)
        phase += hz / RATE
        value = 0.0
        for ratio, level in partials:
            value += level * wave_shape(shape, phase * ratio)
        out.append(value * envelope(i, count, attack, decay))
    return out


def wave_shape(shape, phase):
    if shape == "triangle":
        return 4.0 * abs((phase % 1.0) - 0.5) - 1.0
    return math.sin(2 * math.pi * phase)


def noise(seconds, start_cutoff, end_cutoff, attack=0.01, decay=0.15, seed=7):
    """White noise through a one-pole low-pass whose cutoff glides down: a soft "shhh"."""
    rng = random.Random(seed)
    count = int(seconds * RATE)
    out = []
    state = 0.0
    for i in range(count):
        progress = i / max(1, count - 1)
        cutoff = start_cutoff * (end_cutoff / start_cutoff) ** progress
        alpha = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
        state += alpha * (rng.uniform(-1.0, 1.0) - state)
        out.append(state * envelope(i, count, attack, decay))
    return out


def mix(length_s, *parts):
    """Places (start seconds, samples, gain) parts on one track."""
    track = [0.0] * int(length_s * RATE)
    for start, samples, gain in parts:
        offset = int(start * RATE)
        for i, value in enumerate(samples):
            if offset + i < len(track):
                track[offset + i] += gain * value
    return track


def normalised(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


BELL = ((1.0, 1.0), (2.0, 0.35), (3.0, 0.12))           # warm, marimba-like
CHIME = ((1.0, 1.0), (2.76, 0.18), (5.4, 0.04))         # glockenspiel-like sparkle


def click():
    return normalised(tone(900, 0.05, 500, attack=0.001, decay=0.012), 0.55)


def tap():
    return normalised(tone(1300, 0.035, 800, attack=0.001, decay=0.008), 0.5)


def pickup():
    return normalised(tone(520, 0.12, 1040, attack=0.004, decay=0.06, shape="triangle"), 0.55)


def drop():
    body = tone(620, 0.16, 240, attack=0.002, decay=0.05)
    thud = tone(110, 0.12, 70, attack=0.002, decay=0.04)
    return normalised(mix(0.18, (0, body, 1.0), (0, thud, 0.6)), 0.6)


def success():
    first = tone(note("C5"), 0.35, attack=0.004, decay=0.12, partials=BELL)
    second = tone(note("G5"), 0.5, attack=0.004, decay=0.18, partials=BELL)
    return normalised(mix(0.65, (0, first, 1.0), (0.14, second, 1.0)), 0.7)


def star():
    parts = [(0.07 * k, tone(note(n), 0.6, attack=0.002, decay=0.16, partials=CHIME), 1.0)
             for k, n in enumerate(["C6", "E6", "G6", "C7"])]
    shimmer = noise(0.5, 9000, 4000, attack=0.02, decay=0.12, seed=3)
    return normalised(mix(0.85, *parts, (0.05, shimmer, 0.08)), 0.65)


def win():
    arpeggio = ["C5", "E5", "G5", "C6"]
    parts = [(0.12 * k, tone(note(n), 0.5, attack=0.004, decay=0.16, partials=BELL), 1.0)
             for k, n in enumerate(arpeggio)]
    chord = [(0.52, tone(note(n), 1.0, attack=0.01, decay=0.35, partials=BELL,
                         vibrato=(5.0, 0.003)), 0.7) for n in ["C5", "E5", "G5", "C6"]]
    sparkle = [(0.55 + 0.09 * k, tone(note(n), 0.4, attack=0.002, decay=0.1,
                                      partials=CHIME), 0.35)
               for k, n in enumerate(["E6", "G6", "C7", "E7"])]
    return normalised(mix(1.6, *parts, *chord, *sparkle), 0.7)


def wrong():
    first = tone(330, 0.2, 310, attack=0.02, decay=0.1, shape="triangle")
    second = tone(247, 0.28, 220, attack=0.02, decay=0.14, shape="triangle")
    return normalised(mix(0.5, (0, first, 1.0), (0.2, second, 1.0)), 0.55)


def jump():
    return normalised(tone(180, 0.38, 640, attack=0.005, decay=0.2, vibrato=(18.0, 0.06)), 0.6)


def splash():
    body = noise(0.55, 5000, 500, attack=0.008, decay=0.14, seed=11)
    drops = [(0.05 + 0.06 * k, tone(hz, 0.06, hz * 1.6, attack=0.002, decay=0.015), 0.25)
             for k, hz in enumerate([1400, 1900, 1200, 1700])]
    return normalised(mix(0.6, (0, body, 1.0), *drops), 0.6)


def newquestion():
    first = tone(note("G5"), 0.3, attack=0.003, decay=0.1, partials=BELL)
    second = tone(note("C6"), 0.45, attack=0.003, decay=0.15, partials=BELL)
    return normalised(mix(0.6, (0, first, 0.8), (0.11, second, 1.0)), 0.6)


EFFECTS = {
    "click": click, "tap": tap, "pickup": pickup, "drop": drop, "success": success,
    "star": star, "win": win, "wrong": wrong, "jump": jump, "splash": splash,
    "newquestion": newquestion,
}


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    out_dir = sys.argv[1]
    sounds = os.path.join(out_dir, SOUNDS_DIR)
    os.makedirs(sounds, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in EFFECTS.items():
            samples = os.path.join(tmp, name + ".wav")
            write_wav(samples, make())
            subprocess.run(["opusenc", "--quiet", "--bitrate", "64", "--padding", "0", "--serial", "1",
                            samples, os.path.join(sounds, name + ".opus")], check=True)
            # An effect an earlier build wrote as WAV would be found before its Opus.
            stale = os.path.join(sounds, name + ".wav")
            if os.path.exists(stale):
                os.remove(stale)
    print(f"make_sfx: {len(EFFECTS)} effects in {os.path.join(out_dir, SOUNDS_DIR)}")


if __name__ == "__main__":
    main()
