"""The times of the clock as each language the app speaks tells them, written from each
language's grammar: the whole, half and quarter hours in words ("half past three", "tre e
mezza", "půl čtvrté"), and the hour said before the minutes of any other time ("three" of
"three twenty"). make_voices.py voices them into the adult voice's time/ folder:

  time/T_<h>_<mm>  the time h:mm for h 1..12 and mm 00, 15, 30, 45, in words;
  time/H_<h>       the hour h as said before a number of minutes;
  time/oh          (English only) said between the hour and minutes below ten ("three oh five").

check_time_words.py checks them against a table of the times as they are said.
"""

from number_words import LANGUAGES, number_words

QUARTERS = [0, 15, 30, 45]
HOURS = range(1, 13)


def next_hour(h):
    return h % 12 + 1


# --- English: the quarter to and the half past of the hour they are near. ---------------
def english(h, m):
    if m == 0:
        return f"{number_words(h)} o'clock"
    if m == 15:
        return f"quarter past {number_words(h)}"
    if m == 30:
        return f"half past {number_words(h)}"
    return f"quarter to {number_words(next_hour(h))}"


# --- Italian: the hours are feminine plurals with the article, one is "l'una"; a quarter
# to is "meno un quarto" of the next hour. ------------------------------------------------
IT_HOURS = ["", "l'una", "le due", "le tre", "le quattro", "le cinque", "le sei", "le sette", "le otto",
            "le nove", "le dieci", "le undici", "le dodici"]


def italian(h, m):
    if m == 0:
        return IT_HOURS[h]
    if m == 15:
        return f"{IT_HOURS[h]} e un quarto"
    if m == 30:
        return f"{IT_HOURS[h]} e mezza"
    return f"{IT_HOURS[next_hour(h)]} meno un quarto"


# --- Czech: "hodina" counted (jedna hodina, dvě hodiny, pět hodin); the quarters and the
# half count towards the next hour: "čtvrt na" and "tři čtvrtě na" with its accusative,
# "půl" with its feminine ordinal in the genitive (půl druhé is 1:30). ------------------
CS_HOURS = ["", "jedna hodina", "dvě hodiny", "tři hodiny", "čtyři hodiny", "pět hodin", "šest hodin",
            "sedm hodin", "osm hodin", "devět hodin", "deset hodin", "jedenáct hodin", "dvanáct hodin"]
CS_TOWARDS = ["", "jednu", "dvě", "tři", "čtyři", "pět", "šest", "sedm", "osm", "devět", "deset",
              "jedenáct", "dvanáct"]
CS_ORDINAL_GENITIVE = ["", "jedné", "druhé", "třetí", "čtvrté", "páté", "šesté", "sedmé", "osmé",
                       "deváté", "desáté", "jedenácté", "dvanácté"]


def czech(h, m):
    if m == 0:
        return CS_HOURS[h]
    if m == 15:
        return f"čtvrt na {CS_TOWARDS[next_hour(h)]}"
    if m == 30:
        return f"půl {CS_ORDINAL_GENITIVE[next_hour(h)]}"
    return f"tři čtvrtě na {CS_TOWARDS[next_hour(h)]}"


# --- Finnish: "kello" and the hour; a quarter over ("varttia yli") this hour, the half
# ("puoli") and a quarter short ("varttia vaille") of the next. ----------------------------
def finnish(h, m):
    if m == 0:
        return f"kello {number_words(h, 'fi')}"
    if m == 15:
        return f"varttia yli {number_words(h, 'fi')}"
    if m == 30:
        return f"puoli {number_words(next_hour(h), 'fi')}"
    return f"varttia vaille {number_words(next_hour(h), 'fi')}"


# --- Russian: "час" counted (час, два часа, пять часов); a quarter and the half "of the
# next hour", its ordinal in the genitive (четверть второго is 1:15); a quarter to is
# "без четверти" and the next hour's number, one being "час". ---------------------------
RU_HOURS = ["", "час", "два часа", "три часа", "четыре часа", "пять часов", "шесть часов", "семь часов",
            "восемь часов", "девять часов", "десять часов", "одиннадцать часов", "двенадцать часов"]
RU_ORDINAL_GENITIVE = ["", "первого", "второго", "третьего", "четвёртого", "пятого", "шестого", "седьмого",
                       "восьмого", "девятого", "десятого", "одиннадцатого", "двенадцатого"]
RU_CARDINAL = ["", "час", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять", "десять",
               "одиннадцать", "двенадцать"]


def russian(h, m):
    if m == 0:
        return RU_HOURS[h]
    if m == 15:
        return f"четверть {RU_ORDINAL_GENITIVE[next_hour(h)]}"
    if m == 30:
        return f"половина {RU_ORDINAL_GENITIVE[next_hour(h)]}"
    return f"без четверти {RU_CARDINAL[next_hour(h)]}"


# --- Catalan: the hours are feminine (la una, les dues); the quarters count towards the
# next hour: "un quart", "dos quarts", "tres quarts de" it, "d'" before una and onze. -----
CA_HOURS = ["", "una", "dues", "tres", "quatre", "cinc", "sis", "set", "vuit", "nou", "deu", "onze", "dotze"]


def catalan_o_clock(h):
    return ("la " if h == 1 else "les ") + CA_HOURS[h]


def catalan(h, m):
    if m == 0:
        return catalan_o_clock(h)
    quarts = {15: "un quart", 30: "dos quarts", 45: "tres quarts"}[m]
    hour = CA_HOURS[next_hour(h)]
    joined = "d'" if hour[0] in "ou" else "de "
    return f"{quarts} {joined}{hour}"


TIMES = {"en": english, "it": italian, "cs": czech, "fi": finnish, "ru": russian, "ca": catalan}

# The hour before a number of minutes: "three twenty", "le tre e venti", "tři hodiny
# dvacet", "kello kolme kaksikymmentä", "три часа двадцать", "les tres i vint".
HEADS = {
    "en": lambda h: number_words(h),
    "it": lambda h: f"{IT_HOURS[h]} e",
    "cs": lambda h: CS_HOURS[h],
    "fi": lambda h: f"kello {number_words(h, 'fi')}",
    "ru": lambda h: RU_HOURS[h],
    "ca": lambda h: f"{catalan_o_clock(h)} i",
}


def time_words(h, m, language="en"):
    """The words of the time h:m (h 1..12, m a quarter hour) in `language`."""
    if h not in HOURS or m not in QUARTERS:
        raise ValueError(f"{h}:{m:02d} is not a time said in words")
    return TIMES[language](h, m)


def time_clips(language):
    """(name under time/, words) of every time clip of `language`."""
    clips = [(f"T_{h}_{m:02d}", time_words(h, m, language)) for h in HOURS for m in QUARTERS]
    clips += [(f"H_{h}", HEADS[language](h)) for h in HOURS]
    if language == "en":
        clips.append(("oh", "oh"))
    return clips


assert set(TIMES) == set(LANGUAGES) == set(HEADS)
