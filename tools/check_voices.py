#!/usr/bin/env python3
"""Checks that the spoken clips are understood: a speech recogniser (pocketsphinx),
limited to a grammar of the numbers 0 to 999, decodes every number clip of each voice,
and the check reports how many it heard right; then, with its English language model
(any English sentence), it decodes every spoken instruction and reports, per sentence, the
share of its content words it heard.

Usage: check_voices.py GENERATED_DIR [--floor FRACTION] [--words FRACTION] [--verbose]

Exit status 0 when every voice is understood on at least --floor of its clips (default
0.95) and every instruction has at least --words of its content words heard (default 0.6);
77 (a skipped test for CTest) when pocketsphinx or its English model is missing.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from make_voices import ADULT_DIR, CHILD_DIR, ONES, TENS, number_words, read_instructions

MODEL = "/usr/share/pocketsphinx/model/en-us"
INSTRUCTIONS_DIR = f"{ADULT_DIR}/instructions"
LANGUAGE_MODEL = os.path.join(MODEL, "en-us.lm.bin")
DEFAULT_DEF = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "shell", "instructions.def")
# Words that carry no meaning of their own: a sentence is judged on the others.
FUNCTION_WORDS = set("""a an the and or so then of on onto in into to from with at by for
is are be it its that this there these those how many much what which when one each
""".split())
SKIPPED = 77
EXTENSIONS = (".opus", ".ogg", ".wav")

GRAMMAR = f"""#JSGF V1.0;
grammar numbers;
public <number> = zero | <below100> | <digit> hundred [[and] <below100>];
<below100> = <digit> | <teen> | <tens> [<digit>];
<digit> = {" | ".join(ONES[1:10])};
<teen> = {" | ".join(ONES[10:])};
<tens> = {" | ".join(TENS[2:])};
"""
WORDS = set(ONES + TENS[2:] + ["hundred", "and"])


def number_clips():
    """(voice, clip path without extension, number) for every clip that speaks a number.
    C_000 is left out: it is the silence after a whole hundred."""
    clips = [("adult", f"{ADULT_DIR}/D_{n}", n) for n in range(0, 201)]
    clips += [("child", f"{CHILD_DIR}/C_{n:03d}", n) for n in range(1, 100)]
    clips += [("child", f"{CHILD_DIR}/C_{h}00", h * 100) for h in range(1, 10)]
    return clips


def without_and(words):
    """The words as compared: "one hundred and five" and "one hundred five" are alike."""
    return " ".join(w for w in words.replace("-", " ").split() if w != "and")


def write_dictionary(path):
    """The recogniser's pronunciations of the grammar's words, taken from the model's
    dictionary (a small dictionary loads far faster than the whole one)."""
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8") as full, \
            open(path, "w", encoding="utf-8") as small:
        for line in full:
            word = line.split(" ", 1)[0]
            if re.sub(r"\(\d+\)$", "", word) in WORDS:
                small.write(line)


def find_clip(root, rel):
    for extension in EXTENSIONS:
        if os.path.isfile(os.path.join(root, rel + extension)):
            return os.path.join(root, rel + extension)
    return None


def to_raw(clip, raw, tmp_dir):
    """Decodes a clip to headerless 16 kHz mono 16-bit audio with a little silence around
    it, the recogniser's input. No dither (-D): the recogniser is sensitive enough to a
    bit of noise that the figures would change from run to run."""
    source = clip
    if clip.endswith(".opus"):
        source = os.path.join(tmp_dir, os.path.basename(raw) + ".wav")
        subprocess.run(["opusdec", "--quiet", "--rate", "16000", clip, source], check=True,
                       capture_output=True)
    subprocess.run(["sox", "-D", source, "-t", "raw", "-r", "16000", "-c", "1", "-b", "16", "-e",
                    "signed-integer", raw, "pad", "0.3", "0.3"], check=True, capture_output=True)


def recognise(root, clips, tmp_dir):
    """{clip path: the words heard} for every clip found."""
    grammar, dictionary = os.path.join(tmp_dir, "numbers.gram"), os.path.join(tmp_dir, "numbers.dict")
    control = os.path.join(tmp_dir, "clips.ctl")
    with open(grammar, "w", encoding="utf-8") as out:
        out.write(GRAMMAR)
    write_dictionary(dictionary)
    found = [(rel, find_clip(root, rel)) for _, rel, _ in clips]
    ids = {f"clip{i}": (rel, clip) for i, (rel, clip) in enumerate(found) if clip}
    with ThreadPoolExecutor(os.cpu_count() or 1) as pool:
        for done in [pool.submit(to_raw, clip, os.path.join(tmp_dir, uid + ".raw"), tmp_dir)
                     for uid, (_, clip) in ids.items()]:
            done.result()
    with open(control, "w", encoding="utf-8") as out:
        out.write("".join(f"{uid}\n" for uid in ids))
    # The clips are shared out between a few recognisers running side by side; each
    # clip is normalised on its own (-cmn batch), so no clip's result depends on others.
    parts = max(1, min(4, os.cpu_count() or 1))
    share = -(-len(ids) // parts)
    hypotheses = [os.path.join(tmp_dir, f"part{i}.hyp") for i in range(parts)]
    with ThreadPoolExecutor(parts) as pool:
        for done in [pool.submit(subprocess.run, [
                "pocketsphinx_batch", "-hmm", os.path.join(MODEL, "en-us"), "-dict", dictionary,
                "-jsgf", grammar, "-adcin", "yes", "-cepdir", tmp_dir, "-cepext", ".raw",
                "-cmn", "batch", "-ctl", control, "-ctloffset", str(i * share), "-ctlcount", str(share),
                "-hyp", hypotheses[i], "-logfn", os.devnull], check=True, capture_output=True)
                for i in range(parts)]:
            done.result()
    heard = {}
    for part in hypotheses:
        with open(part, encoding="utf-8") as lines:
            for line in lines:
                match = re.match(r"^(.*?)\s*\((\S+)", line)
                if match and match.group(2) in ids:
                    heard[ids[match.group(2)][0]] = without_and(match.group(1))
    return {rel: heard.get(rel, "") for rel, _ in ids.values()}


# Words the recogniser may rightly write another way: it cannot tell them apart by ear.
HOMOPHONES = {"sum": "some", "weigh": "way", "two": "to"}


def content_words(sentence):
    words = re.findall(r"[a-z']+", sentence.lower())
    return [w for w in words if w not in FUNCTION_WORDS]


def decode_sentences(root, entries, tmp_dir):
    """{id: the words heard} for every instruction clip found, decoded with the language model."""
    ids = {}
    for entry_id, _ in entries:
        clip = find_clip(root, f"{INSTRUCTIONS_DIR}/{entry_id}")
        if clip:
            to_raw(clip, os.path.join(tmp_dir, f"say_{entry_id}.raw"), tmp_dir)
            ids[f"say_{entry_id}"] = entry_id
    control = os.path.join(tmp_dir, "sentences.ctl")
    hypotheses = os.path.join(tmp_dir, "sentences.hyp")
    with open(control, "w", encoding="utf-8") as out:
        out.write("".join(f"{uid}\n" for uid in ids))
    subprocess.run(["pocketsphinx_batch", "-hmm", os.path.join(MODEL, "en-us"),
                    "-dict", os.path.join(MODEL, "cmudict-en-us.dict"), "-lm", LANGUAGE_MODEL,
                    "-adcin", "yes", "-cepdir", tmp_dir, "-cepext", ".raw", "-cmn", "batch",
                    "-ctl", control, "-hyp", hypotheses, "-logfn", os.devnull], check=True, capture_output=True)
    heard = {}
    with open(hypotheses, encoding="utf-8") as lines:
        for line in lines:
            match = re.match(r"^(.*?)\s*\((\S+)", line)
            if match and match.group(2) in ids:
                heard[ids[match.group(2)]] = match.group(1)
    return heard


def check_instructions(root, def_path, floor, verbose):
    """Prints the share of content words heard per instruction; True when all reach `floor`."""
    entries = read_instructions(def_path)
    with tempfile.TemporaryDirectory() as tmp_dir:
        heard = decode_sentences(root, entries, tmp_dir)
    passed = True
    total_found = total_words = 0
    for entry_id, sentence in entries:
        wanted = content_words(sentence)
        if entry_id not in heard:
            print(f"  {entry_id}: missing")
            passed = False
            continue
        got = set(re.findall(r"[a-z']+", heard[entry_id].lower()))
        found = [w for w in wanted if w in got or HOMOPHONES.get(w) in got]
        share = len(found) / len(wanted) if wanted else 1.0
        total_found += len(found)
        total_words += len(wanted)
        low = share < floor
        passed &= not low
        print(f"  {entry_id}: {len(found)}/{len(wanted)} content words ({100 * share:.0f} %)"
              + (f"; heard \"{heard[entry_id]}\"" if verbose or low else ""))
    if total_words:
        print(f"instructions: {total_found}/{total_words} content words heard "
              f"({100 * total_found / total_words:.0f} %)")
    return passed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("generated_dir")
    parser.add_argument("--floor", type=float, default=0.95)
    parser.add_argument("--words", type=float, default=0.6,
                        help="the share of an instruction's content words that must be heard")
    parser.add_argument("--instructions", default=DEFAULT_DEF, help="the list of instructions")
    parser.add_argument("--verbose", action="store_true", help="list every misheard clip")
    args = parser.parse_args()
    missing = [tool for tool in ("pocketsphinx_batch", "sox", "opusdec") if not shutil.which(tool)]
    if missing or not os.path.isdir(os.path.join(MODEL, "en-us")) or not os.path.isfile(LANGUAGE_MODEL):
        print(f"check_voices: skipped, {', '.join(missing) or 'the pocketsphinx model'} missing")
        return SKIPPED

    clips = number_clips()
    with tempfile.TemporaryDirectory() as tmp_dir:
        heard = recognise(args.generated_dir, clips, tmp_dir)
    failed = False
    for voice in ("adult", "child"):
        mine = [(rel, n) for kind, rel, n in clips if kind == voice]
        misheard = [(rel, n, heard.get(rel)) for rel, n in mine if heard.get(rel) != without_and(number_words(n))]
        understood = len(mine) - len(misheard)
        print(f"{voice} voice: {understood}/{len(mine)} understood ({100 * understood / len(mine):.0f} %)")
        for rel, n, words in misheard if args.verbose or understood < args.floor * len(mine) else []:
            print(f"  {os.path.basename(rel)} ({n}): "
                  + ("missing" if words is None else f"heard \"{words}\""))
        failed |= understood < args.floor * len(mine)
    if failed:
        print(f"check_voices: a voice is understood on fewer than {args.floor:.0%} of its clips")
    if not check_instructions(args.generated_dir, args.instructions, args.words, args.verbose):
        print(f"check_voices: an instruction has fewer than {args.words:.0%} of its content words heard")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
