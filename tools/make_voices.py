#!/usr/bin/env python3
"""Generates the spoken number and operator clips of every language into a resources folder.

Usage: make_voices.py OUTPUT_DIR [--jobs N] [--languages en,it,...]
                      [--instructions FILE --po-dir DIR]

English, adult voice: Festival's HTS voice "cmu_us_slt_arctic_hts" (Debian's
festvox-us-slt-hts). Festival's front end turns every text into the voice's full-context
labels, and hts_engine renders the clips from them. Child voice: the same labels rendered
with hts_engine's own settings for a higher pitch, the formants of a smaller speaker and a
slightly quicker pace; the sounds of the words keep their shape, so they stay clear.
Where the HTS voice is missing, flite's "slt" voice stands in (the child voice with
flite's pitch target raised) and a warning says so.

The other languages are spoken by Festival's voices of that language (FESTIVAL_VOICES):
Festival reads the number as written, with its own text front end (check_number_words.py
checks its words against each language's grammar), and renders it. The child voice is a
voice of its own where Debian has one (Czech), else the adult voice raised by sox. A
language whose voice is not installed gets no clips, one warning says so, and the app
speaks English in its place.

With --instructions (the app's spoken instructions, INSTRUCTION(id, "sentence") lines)
and --po-dir (the translations), every instruction is voiced by the adult voice of each
language into its instructions/ folder, in that language's words.

Every clip is trimmed of leading and trailing silence, peak-normalised, faded in and out
(no clicks) and written as mono Ogg Opus.
"""

import argparse
import functools
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from number_words import EN_ONES, EN_TENS, LANGUAGES, OPERATORS, number_words
from money_words import money_clips
from time_words import time_clips

VOICE_DIR = "Wumblers/Menu/voice"


def adult_dir(language):
    return f"{VOICE_DIR}/AdultVoice/{language}.lproj"


def child_dir(language):
    return f"{VOICE_DIR}/ChildVoice/{language}.lproj"


ADULT_DIR = adult_dir("en")
CHILD_DIR = child_dir("en")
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
OPUS = ["--quiet", "--bitrate", "32", "--padding", "0", "--serial", "1"]
# sox dithers with random noise unless told to repeat itself: every build makes the same clips,
# so a clip the checks heard well is the clip every build ships.
SOX = ["sox", "-R"]

ONES, TENS = EN_ONES, EN_TENS

FESTIVAL_ROOT = "/usr/share/festival/voices"
# Per language: the Festival voice of each kind (its folder under FESTIVAL_ROOT and the
# Debian package that installs it), and the character set its lexicon reads and writes.
# "child": None renders the adult voice higher.
FESTIVAL_VOICES = {
    "it": {"adult": ("lp_diphone", "italian/lp_diphone", "festvox-italp16k"), "child": None,
           "encoding": "iso-8859-1"},
    "cs": {"adult": ("czech_dita", "czech/czech_dita", "festvox-czech-dita"),
           "child": ("czech_krb", "czech/czech_krb", "festvox-czech-krb"), "encoding": "iso-8859-2"},
    "fi": {"adult": ("suo_fi_lj_diphone", "finnish/suo_fi_lj_diphone", "festvox-suopuhe-lj"),
           "child": None, "encoding": "iso-8859-1"},
    "ru": {"adult": ("msu_ru_nsh_clunits", "russian/msu_ru_nsh_clunits", "festvox-ru"), "child": None,
           "encoding": "utf-8"},
    "ca": {"adult": ("upc_ca_ona_hts", "catalan/upc_ca_ona_hts", "festvox-ca-ona-hts"), "child": None,
           "encoding": "iso-8859-1"},
}
# A Festival voice raised to a child's: 6 half-tones up (sox keeps the pace) and a little
# quicker.
RAISED_CHILD = ["pitch", "600", "tempo", "-s", "1.05"]

# Where a front end does not say a number as it should, the text it is given instead (the
# Finnish front end leaves a lone 0 as a digit).
SPOKEN_INSTEAD = {"fi": {0: "nolla"}}


def spoken_text(language, n):
    """What a language's Festival voice is given to say the number n."""
    return SPOKEN_INSTEAD.get(language, {}).get(n, str(n))


def clip_list(language="en"):
    """(relative path without extension, text, voice kind) for every clip the app can ask
    for in `language`. English texts are the words (British: 105 is "one hundred and
    five"); other languages' are the numbers as written, read by their front end."""
    say = (lambda n: number_words(n)) if language == "en" else (lambda n: spoken_text(language, n))
    adult, child = adult_dir(language), child_dir(language)
    clips = [(f"{adult}/D_{n}", say(n), "adult") for n in range(0, 201)]
    clips += [(f"{adult}/{name}", words, "adult") for name, words in OPERATORS[language].items()]
    # C_000 is only ever reached as the tail of a whole hundred (300 -> C_300, C_000):
    # after "three hundred" the child should hear nothing more, so it is a short silence.
    clips += [(f"{child}/C_000", None, "silence")]
    clips += [(f"{child}/C_{n:03d}", say(n), "child") for n in range(1, 100)]
    clips += [(f"{child}/C_{h}00", say(h * 100), "child") for h in range(1, 10)]
    # The clock's times, in words in every language (no digits for a front end to read).
    clips += [(f"{adult}/time/{name}", words, "adult") for name, words in time_clips(language)]
    # Money's amounts, the number and the currency's word in its form.
    clips += [(f"{adult}/money/{name}", words, "adult") for name, words in money_clips(language)]
    return clips


def read_instructions(path):
    """[(id, English sentence)] from INSTRUCTION(id, "sentence") lines."""
    with open(path, encoding="utf-8") as lines:
        found = re.findall(r'^\s*INSTRUCTION\(\s*(\w+)\s*,\s*"((?:[^"\\]|\\.)*)"\s*\)',
                           lines.read(), re.MULTILINE)
    return [(name, bytes(text, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8"))
            for name, text in found]


def read_po(path):
    """{msgid: msgstr} of a .po file's translated, not fuzzy entries."""
    entries, current, fuzzy = {}, {}, False
    key = None

    def flush():
        if current.get("msgid") and current.get("msgstr") and not fuzzy:
            entries[current["msgid"]] = current["msgstr"]

    def unquote(text):
        return bytes(text.strip()[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")

    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if not line:
                flush()
                current, fuzzy, key = {}, False, None
            elif line.startswith("#,"):
                fuzzy = "fuzzy" in line
            elif line.startswith("#"):
                continue
            elif line.startswith("msgid ") or line.startswith("msgstr "):
                key, value = line.split(" ", 1)
                current[key] = unquote(value)
            elif line.startswith('"') and key:
                current[key] += unquote(line)
    flush()
    return entries


def instruction_clips(language, instructions, po_dir):
    """(rel, sentence, "adult") for every instruction, in `language`'s words (those its
    catalogue translates)."""
    if language == "en":
        return [(f"{adult_dir(language)}/instructions/{name}", text, "adult") for name, text in instructions]
    po = os.path.join(po_dir, f"{language}.po") if po_dir else None
    translated = read_po(po) if po and os.path.isfile(po) else {}
    # An instruction not yet translated is not read out in English by this language's voice.
    untranslated = [name for name, text in instructions if text not in translated]
    if untranslated:
        print(f"make_voices: warning: {len(untranslated)} instructions are not translated in {language} "
              f"({', '.join(untranslated[:3])}...); they are not voiced in it", file=sys.stderr)
    return [(f"{adult_dir(language)}/instructions/{name}", translated[text], "adult")
            for name, text in instructions if text in translated]


def festival_available(voice):
    return voice is not None and os.path.isdir(os.path.join(FESTIVAL_ROOT, voice[1]))


def festival_say(voice_name, texts, encoding, tmp_dir, jobs, pool):
    """({text: wave file}, {wave file: (start, end) of its speech}, futures): every text
    said by a Festival voice, shared out between `jobs` Festival processes. The pauses
    Festival puts around an utterance can hold a voice's breath noise, which no level
    threshold tells from a soft consonant; their ends are taken from the segments."""
    waves = {text: os.path.join(tmp_dir, f"{voice_name}_{i}.wav") for i, text in enumerate(texts)}
    spans = {}
    scripts = []
    for part in range(min(jobs, len(texts))):
        script = os.path.join(tmp_dir, f"{voice_name}_say{part}.scm")
        # A character the voice's set lacks (a typographic quote in Latin-1) is read as "?".
        with open(script, "w", encoding=encoding, errors="replace") as out:
            out.write(f"(voice_{voice_name})\n"
                      "(define (speech segs)\n"
                      "  (let ((s (mapcar (lambda (x) (item.feat x 'segment_start)) segs))\n"
                      "        (e (mapcar (lambda (x) (item.feat x 'end)) segs)))\n"
                      "    (list (car s) (car (reverse e)))))\n"
                      "(define (say text file)\n"
                      "  (let ((utt (eval (list 'Utterance 'Text text))) (segs nil))\n"
                      "    (utt.synth utt)\n"
                      "    (utt.save.wave utt file 'riff)\n"
                      "    (mapcar (lambda (x) (if (not (string-equal (item.name x) \"pau\"))\n"
                      "                            (set! segs (cons x segs))))\n"
                      "            (utt.relation.items utt 'Segment))\n"
                      "    (if segs (format t \"span %s %f %f\\n\" file\n"
                      "                     (car (speech (reverse segs))) (car (cdr (speech (reverse segs))))))))\n")
            for text in texts[part::jobs]:
                out.write(f"(say {scheme_string(text)} {scheme_string(waves[text])})\n")
        scripts.append(script)

    def say(script):
        result = subprocess.run(["festival", "-b", script], capture_output=True)
        if result.returncode != 0:
            raise RuntimeError(f"festival failed on {script}: {result.stderr.decode(encoding, 'replace')}")
        for line in result.stdout.decode(encoding, "replace").splitlines():
            fields = line.split()
            if len(fields) == 4 and fields[0] == "span":
                spans[fields[1]] = (float(fields[2]), float(fields[3]))

    return waves, spans, [pool.submit(say, script) for script in scripts]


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


def make_clip(out_dir, rel, words, kind, tmp_dir, labels, wave=None, span=None, raise_pitch=False):
    target = os.path.join(out_dir, rel + EXTENSION)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    stem = os.path.join(tmp_dir, rel.replace("/", "_"))
    finished = stem + ".wav"
    if kind == "silence":
        run(SOX + ["-n", "-r", RATE, "-c", "1", "-b", "16", finished, "trim", "0", "0.05"])
    elif wave:
        # The speech with a little of the pauses around it: a consonant's tail runs on.
        crop = ["trim", f"{max(0.0, span[0] - 0.02):.3f}", f"={span[1] + 0.06:.3f}"] if span else []
        run(SOX + [wave, "-c", "1", "-b", "16", finished] + crop + TRIM + (RAISED_CHILD if raise_pitch else [])
            + VOICE_FX[kind] + FINISH)
    else:
        raw = stem + ".raw.wav"
        if labels:
            run(["hts_engine", "-m", HTS_VOICE] + HTS_SETTINGS[kind] + ["-ow", raw, labels[words]])
        else:
            run(["flite", "-voice", "slt"] + FLITE_SETTINGS[kind] + ["-t", words, "-o", raw])
        run(SOX + [raw, "-c", "1", "-b", "16", finished] + TRIM + VOICE_FX[kind] + FINISH)
        os.remove(raw)
    run(["opusenc"] + OPUS + [finished, target])
    os.remove(finished)


def finish_all(pool, futures):
    try:
        for future in futures:
            future.result()
    except BaseException:
        pool.shutdown(cancel_futures=True)
        raise


def make_english(out_dir, clips, tmp_dir, jobs, pool):
    hts = hts_available()
    if not hts:
        if shutil.which("flite") is None:
            sys.exit("make_voices: neither festival with festvox-us-slt-hts and hts_engine nor "
                     "flite found; run tools/setup.sh")
        print("make_voices: warning: festival, its HTS voice (festvox-us-slt-hts) or hts_engine "
              "is missing; falling back to flite, whose numbers are less clear", file=sys.stderr)
    texts = sorted({words for _, words, _ in clips if words})
    english_tmp = os.path.join(tmp_dir, "en")
    os.makedirs(english_tmp)
    labels = write_labels(texts, english_tmp, jobs) if hts else None
    return [pool.submit(make_clip, out_dir, rel, words, kind, english_tmp, labels) for rel, words, kind in clips]


def make_festival(language, out_dir, clips, tmp_dir, jobs, pool):
    """The clips of a language spoken by its Festival voices, or [] and one warning when its
    adult voice is not installed."""
    spec = FESTIVAL_VOICES[language]
    if not shutil.which("festival") or not festival_available(spec["adult"]):
        print(f"make_voices: warning: the {language} voice ({spec['adult'][2]}) is missing; "
              f"the app speaks English in its place; run tools/setup.sh", file=sys.stderr)
        return []
    child = spec["child"] if festival_available(spec["child"]) else None
    lang_tmp = os.path.join(tmp_dir, language)
    os.makedirs(lang_tmp)
    voices = {"adult": spec["adult"][0], "child": child[0] if child else spec["adult"][0]}
    waves, spans, said = {}, {}, []
    for voice_name in sorted(set(voices.values())):
        texts = sorted({words for _, words, kind in clips if words and voices.get(kind) == voice_name})
        waves[voice_name], spans[voice_name], futures = festival_say(voice_name, texts, spec["encoding"],
                                                                     lang_tmp, jobs, pool)
        said += futures
    finish_all(pool, said)

    def wave_of(words, kind):
        return waves[voices[kind]][words] if words else None

    return [pool.submit(make_clip, out_dir, rel, words, kind, lang_tmp, None, wave=wave_of(words, kind),
                        span=spans[voices[kind]].get(wave_of(words, kind)) if words else None,
                        raise_pitch=kind == "child" and not child)
            for rel, words, kind in clips]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out_dir")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--languages", default=",".join(LANGUAGES))
    parser.add_argument("--instructions", help="the INSTRUCTION(id, \"sentence\") file, if any")
    parser.add_argument("--po-dir", help="the folder of the <language>.po translations")
    args = parser.parse_args()
    for tool in ("sox", "opusenc"):
        if shutil.which(tool) is None:
            sys.exit(f"make_voices: '{tool}' not found; run tools/setup.sh")
    languages = [code for code in args.languages.split(",") if code]
    unknown = [code for code in languages if code not in LANGUAGES]
    if unknown:
        sys.exit(f"make_voices: unknown languages {unknown}; known: {LANGUAGES}")
    instructions = (read_instructions(args.instructions)
                    if args.instructions and os.path.isfile(args.instructions) else [])

    # The voice folders hold generated clips only: clips left by an older generator (of
    # another format) must not stand in for missing ones.
    shutil.rmtree(os.path.join(args.out_dir, VOICE_DIR), ignore_errors=True)
    # The languages run side by side (each waits on its own Festival runs), and every
    # program they start shares one pool of `jobs` workers.
    with tempfile.TemporaryDirectory() as tmp_dir, ThreadPoolExecutor(args.jobs) as pool, \
            ThreadPoolExecutor(len(languages)) as per_language:

        def make_language(language):
            clips = clip_list(language) + instruction_clips(language, instructions, args.po_dir)
            make = make_english if language == "en" else functools.partial(make_festival, language)
            mine = make(args.out_dir, clips, tmp_dir, args.jobs, pool)
            finish_all(pool, mine)
            return len(mine)

        try:
            made = sum(done.result() for done in [per_language.submit(make_language, language)
                                                  for language in languages])
        except RuntimeError as error:
            sys.exit(f"make_voices: {error}")
    print(f"make_voices: {made} clips in {args.out_dir} ({', '.join(languages)})")


if __name__ == "__main__":
    main()
