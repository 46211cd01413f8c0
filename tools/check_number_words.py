#!/usr/bin/env python3
"""Checks that every language's voice says the numbers in its own words: each voice's text
front end (Festival's tokenisation and number expansion, the step before the sounds) is
run on the text make_voices.py gives it for every number 0..999 and for the operators, and
its words are compared with the table written from the language's grammar
(number_words.py). A front end that reads digits in English, leaves a digit unread or
skips a word fails here.

Usage: check_number_words.py [--languages en,it,...] [--verbose]

A language whose voice is not installed is reported and left out (the app speaks English
in its place); exit status 77 (a skipped test) when no voice is installed at all.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from make_voices import (FESTIVAL_VOICES, HTS_VOICE_NAME, festival_available, hts_available,
                         scheme_string, spoken_text)
from number_words import LANGUAGES, OPERATORS, comparable, number_words

SKIPPED = 77
SEPARATOR = "\t"


def text_for(language, n):
    """The text make_voices.py gives the voice of `language` for the number n."""
    return number_words(n) if language == "en" else spoken_text(language, n)


def voice_of(language):
    """(Festival voice name, character set), or None when it is not installed."""
    if language == "en":
        return (HTS_VOICE_NAME, "utf-8") if hts_available() else None
    spec = FESTIVAL_VOICES[language]
    return (spec["adult"][0], spec["encoding"]) if festival_available(spec["adult"]) else None


def front_end_words(voice, encoding, texts, tmp_dir):
    """{text: [word, ...]}: the Word relation Festival's front end makes of each text."""
    script = os.path.join(tmp_dir, f"{voice}.scm")
    with open(script, "w", encoding=encoding) as out:
        out.write(f"(voice_{voice})\n"
                  "(define (words text)\n"
                  "  (let ((utt (eval (list 'Utterance 'Text text))))\n"
                  "    (Initialize utt) (Text utt) (Token_POS utt) (Token utt)\n"
                  "    (format t \"%s\" text)\n"
                  "    (mapcar (lambda (w) (format t \"\\t%s\" (item.name w)))\n"
                  "            (utt.relation.items utt 'Word))\n"
                  "    (format t \"\\n\")))\n")
        for text in texts:
            out.write(f"(words {scheme_string(text)})\n")
    result = subprocess.run(["festival", "-b", script], capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"festival failed on {voice}: {result.stderr.decode(encoding, 'replace')}")
    words = {}
    for line in result.stdout.decode(encoding, "replace").splitlines():
        fields = line.split(SEPARATOR)
        # Some lexicons (Italian) name a word by its whole entry: the word, then its syllables.
        words[fields[0]] = [field.split()[0] for field in fields[1:] if field.split()]
    return words


def clip_faults(language, clips):
    """The faults of a language's clips [(name, words)]: two of one name, or one with no words."""
    names = [name for name, _ in clips]
    faults = [f"{language}: two clips share a name"] if len(set(names)) != len(names) else []
    return faults + [f"{language} {name}: no words" for name, words in clips if not words.strip()]


def misread_clips(check, language, clips, tmp_dir, alike=None):
    """The faults of the clips [(name, words)] of `language` its voice's front end reads
    otherwise than written (`alike(heard, words, language)`, by default the same comparable
    words); none, said so by `check`, when Festival or the voice is missing."""
    voice = voice_of(language) if shutil.which("festival") else None
    if not voice:
        print(f"{check}: {language}: no voice installed, its front end is not checked")
        return []
    alike = alike or (lambda heard, words, lang: comparable(heard, lang) == comparable(words, lang))
    texts = sorted({words for _, words in clips})
    heard = front_end_words(voice[0], voice[1], texts, tmp_dir)
    return [f"{language}: the voice reads \"{words}\" as \"{' '.join(heard.get(words, []))}\""
            for words in texts if not alike(" ".join(heard.get(words, [])), words, language)]


def check_language(language, tmp_dir):
    """(checked, [(what, expected, heard)]) for one language."""
    voice, encoding = voice_of(language)
    numbers = {text_for(language, n): number_words(n, language) for n in range(1000)}
    operators = {words: words for words in OPERATORS[language].values()}
    heard = front_end_words(voice, encoding, sorted(set(numbers) | set(operators)), tmp_dir)
    wrong = []
    for text, expected in list(numbers.items()) + list(operators.items()):
        got = " ".join(heard.get(text, []))
        if comparable(got, language) != comparable(expected, language):
            wrong.append((text, expected, got))
    return len(numbers) + len(operators), wrong


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--languages", default=",".join(LANGUAGES))
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    if not shutil.which("festival"):
        print("check_number_words: skipped, festival is missing")
        return SKIPPED
    languages = [code for code in args.languages.split(",") if code]
    installed = [code for code in languages if voice_of(code)]
    for code in sorted(set(languages) - set(installed)):
        print(f"{code}: voice not installed, left out (run tools/setup.sh)")
    if not installed:
        return SKIPPED
    failed = False
    with tempfile.TemporaryDirectory() as tmp_dir, ThreadPoolExecutor(len(installed)) as pool:
        results = {code: pool.submit(check_language, code, tmp_dir) for code in installed}
        for code in installed:
            checked, wrong = results[code].result()
            print(f"{code}: {checked - len(wrong)}/{checked} numbers and operators in the language's words")
            for text, expected, got in wrong[: None if args.verbose else 10]:
                print(f"  {text}: expected \"{expected}\", the voice reads \"{got}\"")
            failed |= bool(wrong)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
