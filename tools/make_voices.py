#!/usr/bin/env python3
"""Generates the spoken number and operator clips into a resources folder.

Usage: make_voices.py OUTPUT_DIR [--jobs N]

Adult voice: Festival's HTS voice "cmu_us_slt_arctic_hts" (Debian's festvox-us-slt-hts).
Festival's front end turns every text into the voice's full-context labels, and
hts_engine renders the clips from them. Child voice: the same labels rendered with
hts_engine's own settings for a higher pitch, the formants of a smaller speaker and a
slightly quicker pace; the sounds of the words keep their shape, so they stay clear.
Where the HTS voice is missing, flite's "slt" voice stands in (the child voice with
flite's pitch target raised) and a warning says so.

Every clip is trimmed of leading and trailing silence, peak-normalised, faded in and out
(no clicks) and written as mono Ogg Opus.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

VOICE_DIR = "Wumblers/Menu/voice"
ADULT_DIR = f"{VOICE_DIR}/AdultVoice/en.lproj"
CHILD_DIR = f"{VOICE_DIR}/ChildVoice/en.lproj"
EXTENSION = ".opus"

HTS_VOICE_NAME = "cmu_us_slt_arctic_hts"
HTS_VOICE = f"/usr/share/festival/voices/us/{HTS_VOICE_NAME}/hts/{HTS_VOICE_NAME}.htsvoice"
# hts_engine settings per voice: -fm adds half-tones to the pitch, -a is the all-pass
# constant of the spectrum (the voice's own is 0.45; more moves the formants up, as in a
# shorter vocal tract) and -r the pace. The child's pitch, 7 half-tones up, averages about
# 265 Hz (the adult's 180 Hz), and its formants lie up to a fifth higher.
HTS_SETTINGS = {
    "adult": [],
    "child": ["-fm", "7", "-a", "0.52", "-r", "1.05"],
}
FLITE_SETTINGS = {
    "adult": [],
    "child": ["--setf", "int_f0_target_mean=280", "--setf", "duration_stretch=0.95"],
}

RATE = "24000"  # an Opus rate: the encoder takes it without resampling
# 32 kbit/s keeps a voice clear to the last consonant (all clips together: about 1.4 MB);
# no padding is reserved for tags nobody writes.
OPUS = ["--quiet", "--bitrate", "32", "--padding", "0"]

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
VOICE_FX = {"adult": ["highpass", "70"], "child": ["highpass", "90"]}


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed: {result.stderr.strip()}")


def hts_available():
    return bool(shutil.which("festival") and shutil.which("hts_engine")) and os.path.isfile(HTS_VOICE)


def scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_labels(texts, tmp_dir, jobs):
    """{text: label file}: Festival's front end (text analysis, pronunciation, prosody) for
    every text, written as the HTS voice's full-context labels. The steps are those of
    utt.synth without its last, the waveform, which hts_engine makes. The texts are shared
    out between `jobs` Festival processes."""
    labels = {text: os.path.join(tmp_dir, f"text{i}.lab") for i, text in enumerate(texts)}
    scripts = []
    for part in range(jobs):
        script = os.path.join(tmp_dir, f"labels{part}.scm")
        with open(script, "w", encoding="utf-8") as out:
            out.write(f"(voice_{HTS_VOICE_NAME})\n"
                      "(define (write_labels text file)\n"
                      "  (let ((utt (eval (list 'Utterance 'Text text))) (fd (fopen file \"w\")))\n"
                      "    (mapcar (lambda (step) (step utt))\n"
                      "            (list Initialize Text Token_POS Token POS Phrasify Word Pauses\n"
                      "                  Intonation PostLex Duration Int_Targets))\n"
                      "    (mapcar (lambda (l) (format fd \"%s\\n\" l))\n"
                      "            (hts_dump_feats_string_list utt hts_feats_list))\n"
                      "    (fclose fd)))\n")
            for text in texts[part::jobs]:
                out.write(f"(write_labels {scheme_string(text)} {scheme_string(labels[text])})\n")
        scripts.append(script)
    with ThreadPoolExecutor(jobs) as pool:
        for done in [pool.submit(run, ["festival", "-b", script]) for script in scripts]:
            done.result()
    missing = [text for text, label in labels.items() if not os.path.isfile(label)]
    if missing:
        raise RuntimeError(f"festival wrote no labels for {missing[:3]}")
    return labels


def make_clip(out_dir, rel, words, kind, tmp_dir, labels):
    target = os.path.join(out_dir, rel + EXTENSION)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    stem = os.path.join(tmp_dir, rel.replace("/", "_"))
    finished = stem + ".wav"
    if kind == "silence":
        run(["sox", "-n", "-r", RATE, "-c", "1", "-b", "16", finished, "trim", "0", "0.05"])
    else:
        raw = stem + ".raw.wav"
        if labels:
            run(["hts_engine", "-m", HTS_VOICE] + HTS_SETTINGS[kind] + ["-ow", raw, labels[words]])
        else:
            run(["flite", "-voice", "slt"] + FLITE_SETTINGS[kind] + ["-t", words, "-o", raw])
        run(["sox", raw, "-c", "1", "-b", "16", finished] + TRIM + VOICE_FX[kind] + FINISH)
        os.remove(raw)
    run(["opusenc"] + OPUS + [finished, target])
    os.remove(finished)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    args = parser.parse_args()
    for tool in ("sox", "opusenc"):
        if shutil.which(tool) is None:
            sys.exit(f"make_voices: '{tool}' not found; run tools/setup.sh")
    hts = hts_available()
    if not hts:
        if shutil.which("flite") is None:
            sys.exit("make_voices: neither festival with festvox-us-slt-hts and hts_engine nor "
                     "flite found; run tools/setup.sh")
        print("make_voices: warning: festival, its HTS voice (festvox-us-slt-hts) or hts_engine "
              "is missing; falling back to flite, whose numbers are less clear", file=sys.stderr)

    clips = clip_list()
    # The voice folders hold generated clips only: clips left by an older generator (of
    # another format) must not stand in for missing ones.
    shutil.rmtree(os.path.join(args.out_dir, VOICE_DIR), ignore_errors=True)
    with tempfile.TemporaryDirectory() as tmp_dir:
        try:
            texts = sorted({words for _, words, _ in clips if words})
            labels = write_labels(texts, tmp_dir, args.jobs) if hts else None
            with ThreadPoolExecutor(args.jobs) as pool:
                futures = [pool.submit(make_clip, args.out_dir, rel, words, kind, tmp_dir, labels)
                           for rel, words, kind in clips]
                try:
                    for future in futures:
                        future.result()
                finally:
                    pool.shutdown(cancel_futures=True)
        except RuntimeError as error:
            sys.exit(f"make_voices: {error}")
    print(f"make_voices: {len(clips)} clips in {args.out_dir} "
          f"({'festival HTS' if hts else 'flite'} voice)")


if __name__ == "__main__":
    main()
