#!/usr/bin/env python3
"""Generates the spoken instructions of the activities into a resources folder.

Usage: make_instructions.py INSTRUCTIONS_DEF OUTPUT_DIR [--jobs N]

Reads the sentences from src/shell/instructions.def (lines "INSTRUCTION(id, "text")") and
speaks each in the adult voice of make_voices.py (Festival's HTS voice, flite where it is
missing), into Wumblers/Menu/voice/AdultVoice/en.lproj/instructions/<id>.opus. Run it
after make_voices.py, which clears the voice folders.
"""

import argparse
import os
import re
import shutil
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import make_voices

INSTRUCTIONS_DIR = f"{make_voices.ADULT_DIR}/instructions"
ENTRY = re.compile(r'^\s*INSTRUCTION\(\s*(\w+)\s*,\s*"((?:[^"\\]|\\.)*)"\s*\)', re.MULTILINE)


def read_instructions(def_path):
    """[(id, English sentence)] in the order of the file."""
    with open(def_path, encoding="utf-8") as source:
        text = source.read()
    entries = [(match.group(1), bytes(match.group(2), "utf-8").decode("unicode_escape"))
               for match in ENTRY.finditer(text)]
    ids = [entry_id for entry_id, _ in entries]
    if not entries or len(set(ids)) != len(ids):
        raise ValueError(f"{def_path}: no instructions, or an id twice")
    return entries


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("def_path")
    parser.add_argument("out_dir")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    args = parser.parse_args()
    for tool in ("sox", "opusenc"):
        if shutil.which(tool) is None:
            sys.exit(f"make_instructions: '{tool}' not found; run tools/setup.sh")
    hts = make_voices.hts_available()
    if not hts and shutil.which("flite") is None:
        sys.exit("make_instructions: neither festival with festvox-us-slt-hts nor flite found; "
                 "run tools/setup.sh")
    try:
        entries = read_instructions(args.def_path)
    except (OSError, ValueError) as error:
        sys.exit(f"make_instructions: {error}")
    shutil.rmtree(os.path.join(args.out_dir, INSTRUCTIONS_DIR), ignore_errors=True)
    with tempfile.TemporaryDirectory() as tmp_dir:
        try:
            texts = sorted({text for _, text in entries})
            labels = make_voices.write_labels(texts, tmp_dir, args.jobs) if hts else None
            with ThreadPoolExecutor(args.jobs) as pool:
                futures = [pool.submit(make_voices.make_clip, args.out_dir, f"{INSTRUCTIONS_DIR}/{entry_id}",
                                       text, "adult", tmp_dir, labels)
                           for entry_id, text in entries]
                for future in futures:
                    future.result()
        except RuntimeError as error:
            sys.exit(f"make_instructions: {error}")
    print(f"make_instructions: {len(entries)} instructions in {args.out_dir} "
          f"({'festival HTS' if hts else 'flite'} voice)")


if __name__ == "__main__":
    main()
