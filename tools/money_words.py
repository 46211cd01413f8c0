"""Amounts of money as each language the app speaks says them, written from each language's
grammar: the number and the currency's word in the form the number asks for ("seven pounds",
"sette euro", "sedm korun", "семь рублей"). make_voices.py voices them into the adult voice's
money/ folder:

  money/<currency>_<n>  n whole units of the currency, for n 1..20.

Each language says the amounts of its own country's money (the euro in Italian, Finnish and
Catalan, the koruna in Czech, the rouble in Russian); English says every currency the app
shows, pounds, euros and dollars by choice and the others where a language's voice is missing
and English speaks in its place. check_money_words.py checks them against a table of amounts
as they are said.
"""

from number_words import LANGUAGES, number_words

AMOUNTS = range(1, 21)
CURRENCIES = ["pound", "euro", "dollar", "koruna", "rouble"]

# --- English: the plural after every number but one; the koruna's English plural is the
# Czech one's loan, "koruna" (as banks write it), the rouble's "roubles". ------------------
EN_WORDS = {"pound": ("pound", "pounds"), "euro": ("euro", "euros"), "dollar": ("dollar", "dollars"),
            "koruna": ("koruna", "koruna"), "rouble": ("rouble", "roubles")}


def english(currency, n):
    one, many = EN_WORDS[currency]
    return f"{number_words(n)} {one if n == 1 else many}"


# --- Italian: "euro" does not change; one is "un euro". ----------------------------------
def italian(currency, n):
    return "un euro" if n == 1 else f"{number_words(n, 'it')} euro"


# --- Czech: "koruna" is feminine: jedna koruna, dvě (not dva), tři, čtyři koruny, and from
# five on the genitive plural "korun". ------------------------------------------------------
def czech(currency, n):
    if n == 1:
        return "jedna koruna"
    if n <= 4:
        return f"{'dvě' if n == 2 else number_words(n, 'cs')} koruny"
    return f"{number_words(n, 'cs')} korun"


# --- Finnish: after a number above one, the partitive "euroa". ----------------------------
def finnish(currency, n):
    return "yksi euro" if n == 1 else f"{number_words(n, 'fi')} euroa"


# --- Russian: один рубль, два, три, четыре рубля (genitive singular), пять to двадцать
# рублей (genitive plural; eleven to fourteen too). ---------------------------------------
def russian(currency, n):
    if n == 1:
        return "один рубль"
    if 2 <= n <= 4:
        return f"{number_words(n, 'ru')} рубля"
    return f"{number_words(n, 'ru')} рублей"


# --- Catalan: un euro, then the plural "euros". -------------------------------------------
def catalan(currency, n):
    return "un euro" if n == 1 else f"{number_words(n, 'ca')} euros"


AMOUNT = {"en": english, "it": italian, "cs": czech, "fi": finnish, "ru": russian, "ca": catalan}
SPOKEN = {"en": CURRENCIES, "it": ["euro"], "cs": ["koruna"], "fi": ["euro"], "ru": ["rouble"], "ca": ["euro"]}


def money_words(currency, n, language="en"):
    """The words of n units of `currency` in `language`."""
    if n not in AMOUNTS or currency not in SPOKEN[language]:
        raise ValueError(f"{language} says no {n} {currency}")
    return AMOUNT[language](currency, n)


def money_clips(language):
    """(name under money/, words) of every money clip of `language`."""
    return [(f"{currency}_{n}", money_words(currency, n, language)) for currency in SPOKEN[language]
            for n in AMOUNTS]


assert set(AMOUNT) == set(LANGUAGES) == set(SPOKEN)
