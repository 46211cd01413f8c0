#!/usr/bin/env python3
"""Checks the amounts of money of every language (money_words.py) against a table of amounts
as a speaker of the language says them: the forms that change with the number (one pound,
the Czech and Russian forms for two to four and from five on, the teens) and a plain amount
of each currency. Every amount of a currency must also be said differently from every other
one, and every clip have words. Where Festival and a language's voice are installed, the
voice's text front end must read every money clip as those words.

Usage: check_money_words.py [--verbose]
"""

import sys
import tempfile

from check_number_words import clip_faults, misread_clips
from money_words import AMOUNTS, SPOKEN, money_clips, money_words
from number_words import LANGUAGES


# (currency, n, words) as they are said.
SAID = {
    "en": [("pound", 1, "one pound"), ("pound", 7, "seven pounds"), ("euro", 1, "one euro"),
           ("euro", 12, "twelve euros"), ("dollar", 1, "one dollar"), ("dollar", 20, "twenty dollars"),
           ("koruna", 5, "five koruna"), ("rouble", 3, "three roubles")],
    "it": [("euro", 1, "un euro"), ("euro", 2, "due euro"), ("euro", 17, "diciassette euro"),
           ("euro", 20, "venti euro")],
    "cs": [("koruna", 1, "jedna koruna"), ("koruna", 2, "dvě koruny"), ("koruna", 4, "čtyři koruny"),
           ("koruna", 5, "pět korun"), ("koruna", 12, "dvanáct korun"), ("koruna", 20, "dvacet korun")],
    "fi": [("euro", 1, "yksi euro"), ("euro", 2, "kaksi euroa"), ("euro", 10, "kymmenen euroa"),
           ("euro", 15, "viisitoista euroa")],
    "ru": [("rouble", 1, "один рубль"), ("rouble", 2, "два рубля"), ("rouble", 4, "четыре рубля"),
           ("rouble", 5, "пять рублей"), ("rouble", 11, "одиннадцать рублей"),
           ("rouble", 14, "четырнадцать рублей"), ("rouble", 20, "двадцать рублей")],
    "ca": [("euro", 1, "un euro"), ("euro", 2, "dos euros"), ("euro", 16, "setze euros"),
           ("euro", 20, "vint euros")],
}


def main():
    verbose = "--verbose" in sys.argv
    faults = []
    for language in LANGUAGES:
        for currency, n, said in SAID[language]:
            words = money_words(currency, n, language)
            if words != said:
                faults.append(f"{language} {n} {currency}: \"{words}\", said \"{said}\"")
            elif verbose:
                print(f"{language} {n} {currency}: {words}")
        for currency in SPOKEN[language]:
            amounts = [money_words(currency, n, language) for n in AMOUNTS]
            if len(set(amounts)) != len(amounts):
                faults.append(f"{language}: two amounts of {currency} are said alike")
        faults += clip_faults(language, money_clips(language))
    with tempfile.TemporaryDirectory() as tmp_dir:
        for language in LANGUAGES:
            faults += misread_clips("check_money_words", language, money_clips(language), tmp_dir)
    for fault in faults:
        print(f"check_money_words: {fault}", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
