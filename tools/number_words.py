"""The number words 0..999 of every language the app speaks, written from each language's
grammar (units, teens, tens, hundreds and the rules that join them), and the words of the
three operators. make_voices.py voices them; check_number_words.py compares them with
what each voice's text front end makes of the numbers.
"""

LANGUAGES = ["en", "it", "cs", "fi", "ru", "ca"]

# --- English (British: 105 is "one hundred and five") ---------------------------------
EN_ONES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
           "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
           "seventeen", "eighteen", "nineteen"]
EN_TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty",
           "ninety"]


def english(n):
    if n < 20:
        return EN_ONES[n]
    if n < 100:
        tens, ones = divmod(n, 10)
        return EN_TENS[tens] + ("-" + EN_ONES[ones] if ones else "")
    hundreds, rest = divmod(n, 100)
    head = EN_ONES[hundreds] + " hundred"
    return head + (" and " + english(rest) if rest else "")


# --- Italian: one word; a ten drops its last vowel before "uno" and "otto", and a final
# "tre" after a ten or a hundred takes the accent (ventitré). "cento" stays whole. -------
IT_ONES = ["zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove",
           "dieci", "undici", "dodici", "tredici", "quattordici", "quindici", "sedici",
           "diciassette", "diciotto", "diciannove"]
IT_TENS = ["", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta",
           "ottanta", "novanta"]


def italian_below_hundred(n):
    if n < 20:
        return IT_ONES[n]
    tens, ones = divmod(n, 10)
    if ones == 0:
        return IT_TENS[tens]
    head = IT_TENS[tens][:-1] if ones in (1, 8) else IT_TENS[tens]
    return head + ("tré" if ones == 3 else IT_ONES[ones])


def italian(n):
    if n < 100:
        return italian_below_hundred(n)
    hundreds, rest = divmod(n, 100)
    head = "cento" if hundreds == 1 else IT_ONES[hundreds] + "cento"
    if rest == 0:
        return head
    return head + ("tré" if rest == 3 else italian_below_hundred(rest))


# --- Czech: counting form "jedna"; tens then units; 100 sto, 200 dvě stě, 300-400 sta,
# 500-900 set. ------------------------------------------------------------------------
CS_ONES = ["nula", "jedna", "dva", "tři", "čtyři", "pět", "šest", "sedm", "osm", "devět",
           "deset", "jedenáct", "dvanáct", "třináct", "čtrnáct", "patnáct", "šestnáct",
           "sedmnáct", "osmnáct", "devatenáct"]
CS_TENS = ["", "", "dvacet", "třicet", "čtyřicet", "padesát", "šedesát", "sedmdesát",
           "osmdesát", "devadesát"]
CS_HUNDREDS = ["", "sto", "dvě stě", "tři sta", "čtyři sta", "pět set", "šest set",
               "sedm set", "osm set", "devět set"]


def czech_below_hundred(n):
    if n < 20:
        return CS_ONES[n]
    tens, ones = divmod(n, 10)
    return CS_TENS[tens] + (" " + CS_ONES[ones] if ones else "")


def czech(n):
    if n < 100:
        return czech_below_hundred(n)
    hundreds, rest = divmod(n, 100)
    return CS_HUNDREDS[hundreds] + (" " + czech_below_hundred(rest) if rest else "")


# --- Finnish: one word; teens -toista, tens -kymmentä, hundreds sata / -sataa. ----------
FI_ONES = ["nolla", "yksi", "kaksi", "kolme", "neljä", "viisi", "kuusi", "seitsemän",
           "kahdeksan", "yhdeksän", "kymmenen"]


def finnish_below_hundred(n):
    if n <= 10:
        return FI_ONES[n]
    if n < 20:
        return FI_ONES[n - 10] + "toista"
    tens, ones = divmod(n, 10)
    return FI_ONES[tens] + "kymmentä" + (FI_ONES[ones] if ones else "")


def finnish(n):
    if n < 100:
        return finnish_below_hundred(n)
    hundreds, rest = divmod(n, 100)
    head = "sata" if hundreds == 1 else FI_ONES[hundreds] + "sataa"
    return head + (finnish_below_hundred(rest) if rest else "")


# --- Russian: hundreds, tens and units as separate words. ------------------------------
RU_ONES = ["ноль", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь",
           "девять", "десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать",
           "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"]
RU_TENS = ["", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят",
           "семьдесят", "восемьдесят", "девяносто"]
RU_HUNDREDS = ["", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот",
               "семьсот", "восемьсот", "девятьсот"]


def russian_below_hundred(n):
    if n < 20:
        return RU_ONES[n]
    tens, ones = divmod(n, 10)
    return RU_TENS[tens] + (" " + RU_ONES[ones] if ones else "")


def russian(n):
    if n < 100:
        return russian_below_hundred(n)
    hundreds, rest = divmod(n, 100)
    return RU_HUNDREDS[hundreds] + (" " + russian_below_hundred(rest) if rest else "")


# --- Catalan: the twenties join with "-i-" (vint-i-un), other tens with "-" (trenta-un);
# hundreds dos-cents..nou-cents; one counts as "un". -----------------------------------
CA_ONES = ["zero", "un", "dos", "tres", "quatre", "cinc", "sis", "set", "vuit", "nou",
           "deu", "onze", "dotze", "tretze", "catorze", "quinze", "setze", "disset",
           "divuit", "dinou"]
CA_TENS = ["", "", "vint", "trenta", "quaranta", "cinquanta", "seixanta", "setanta",
           "vuitanta", "noranta"]


def catalan_below_hundred(n):
    if n < 20:
        return CA_ONES[n]
    tens, ones = divmod(n, 10)
    if ones == 0:
        return CA_TENS[tens]
    return CA_TENS[tens] + ("-i-" if tens == 2 else "-") + CA_ONES[ones]


def catalan(n):
    if n < 100:
        return catalan_below_hundred(n)
    hundreds, rest = divmod(n, 100)
    head = "cent" if hundreds == 1 else CA_ONES[hundreds] + "-cents"
    return head + (" " + catalan_below_hundred(rest) if rest else "")


WORDS = {"en": english, "it": italian, "cs": czech, "fi": finnish, "ru": russian,
         "ca": catalan}

# The operators as they are read in a sum: "3 plus 4", "7 take away 2", "3 times 4".
OPERATORS = {
    "en": {"Plus": "plus", "Minus": "minus", "Times": "times"},
    "it": {"Plus": "più", "Minus": "meno", "Times": "per"},
    "cs": {"Plus": "plus", "Minus": "mínus", "Times": "krát"},
    "fi": {"Plus": "plus", "Minus": "miinus", "Times": "kertaa"},
    "ru": {"Plus": "плюс", "Minus": "минус", "Times": "умножить на"},
    "ca": {"Plus": "més", "Minus": "menys", "Times": "per"},
}


def number_words(n, language="en"):
    """The words of 0 <= n <= 999 in `language`."""
    if not 0 <= n <= 999:
        raise ValueError(f"{n} is not a number the app speaks")
    return WORDS[language](n)


def comparable(words, language):
    """Words reduced to what two spellings of the same spoken number share: lower case,
    without spaces and hyphens (Italian and Finnish write a number as one word, their front
    ends split it at the hundreds), and for Italian without the accent of a final "tré",
    which its lexicon writes plain."""
    text = "".join(words.lower().replace("-", " ").split())
    if language == "it":
        text = text.replace("é", "e")
    return text
