#!/usr/bin/env python3
"""Checks the clock's spoken times of every language (time_words.py) against a table of
times as a speaker of the language says them: the forms that change with the hour (one
o'clock, the half of the next hour, the twelve that turns into one) and a plain time of each
kind. Every time of a language must also be said differently from every other one, and
every clip have words. Where Festival and a language's voice are installed, the voice's
text front end must read every time clip as those words (none dropped, none read otherwise).

Usage: check_time_words.py [--verbose]
"""

import sys
import tempfile

from check_number_words import clip_faults, misread_clips
from number_words import LANGUAGES, comparable
from time_words import HOURS, QUARTERS, time_clips, time_words


def read_alike(heard, words, language):
    """The front end's words and the clip's, the same but for spaces and apostrophes (Catalan's
    front end splits "d'una" into "d'" and "una")."""
    return comparable(heard.replace("'", ""), language) == comparable(words.replace("'", ""), language)


# (h, m, words) as they are said.
SAID = {
    "en": [(1, 0, "one o'clock"), (3, 15, "quarter past three"), (3, 30, "half past three"),
           (3, 45, "quarter to four"), (12, 45, "quarter to one"), (12, 0, "twelve o'clock")],
    "it": [(1, 0, "l'una"), (3, 0, "le tre"), (3, 15, "le tre e un quarto"), (3, 30, "le tre e mezza"),
           (3, 45, "le quattro meno un quarto"), (12, 45, "l'una meno un quarto"),
           (1, 30, "l'una e mezza")],
    "cs": [(1, 0, "jedna hodina"), (2, 0, "dvě hodiny"), (4, 0, "čtyři hodiny"), (5, 0, "pět hodin"),
           (3, 15, "čtvrt na čtyři"), (3, 30, "půl čtvrté"), (1, 30, "půl druhé"), (12, 30, "půl jedné"),
           (3, 45, "tři čtvrtě na čtyři"), (12, 15, "čtvrt na jednu"), (2, 30, "půl třetí")],
    "fi": [(1, 0, "kello yksi"), (3, 15, "varttia yli kolme"), (3, 30, "puoli neljä"),
           (3, 45, "varttia vaille neljä"), (12, 30, "puoli yksi"), (11, 0, "kello yksitoista")],
    "ru": [(1, 0, "час"), (2, 0, "два часа"), (5, 0, "пять часов"), (3, 15, "четверть четвёртого"),
           (3, 30, "половина четвёртого"), (12, 30, "половина первого"), (3, 45, "без четверти четыре"),
           (12, 45, "без четверти час"), (1, 15, "четверть второго")],
    "ca": [(1, 0, "la una"), (3, 0, "les tres"), (2, 0, "les dues"), (3, 15, "un quart de quatre"),
           (3, 30, "dos quarts de quatre"), (3, 45, "tres quarts de quatre"), (12, 15, "un quart d'una"),
           (10, 30, "dos quarts d'onze"), (1, 45, "tres quarts de dues")],
}


def main():
    verbose = "--verbose" in sys.argv
    faults = []
    for language in LANGUAGES:
        for h, m, said in SAID[language]:
            words = time_words(h, m, language)
            if words != said:
                faults.append(f"{language} {h}:{m:02d}: \"{words}\", said \"{said}\"")
            elif verbose:
                print(f"{language} {h}:{m:02d}: {words}")
        times = [time_words(h, m, language) for h in HOURS for m in QUARTERS]
        if len(set(times)) != len(times):
            faults.append(f"{language}: two times are said alike")
        faults += clip_faults(language, time_clips(language))
    with tempfile.TemporaryDirectory() as tmp_dir:
        for language in LANGUAGES:
            faults += misread_clips("check_time_words", language, time_clips(language), tmp_dir, read_alike)
    for fault in faults:
        print(f"check_time_words: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
