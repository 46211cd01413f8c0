#!/usr/bin/env bash
# The message catalogue's template and translations.
#
#   tools/update_translations.sh          xgettext writes po/wumblers.pot from the code (every
#                                         Tr("..."), Msg("...") and INSTRUCTION(id, "...")),
#                                         and msgmerge brings every po/<language>.po up to it
#                                         (new texts untranslated, changed ones fuzzy)
#   tools/update_translations.sh --check  fails when the template is not the code's or a
#                                         language leaves a text untranslated or fuzzy
set -euo pipefail
cd "$(dirname "$0")/.."

template=po/wumblers.pot
sources() { find src \( -name '*.cpp' -o -name '*.h' -o -name '*.def' \) -print | LC_ALL=C sort; }

extract() {
  sources | xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --keyword=Msg \
    --keyword=INSTRUCTION:2 --add-comments=Translators: --sort-by-file --no-wrap \
    --package-name=Wumblers --msgid-bugs-address=translations@wumblers.invalid \
    --files-from=- --output="$1"
  sed -i 's/charset=CHARSET/charset=UTF-8/' "$1"
}

# The messages of a catalogue, without the header and the source references.
messages() { msgcat --no-location --sort-output --no-wrap "$1" | sed '1,/^$/d'; }

if [ "${1:-}" = "--check" ]; then
  status=0
  fresh=$(mktemp)
  trap 'rm -f "$fresh"' EXIT
  extract "$fresh"
  if ! diff <(messages "$template") <(messages "$fresh") >/dev/null; then
    echo "$template is not the code's; run tools/update_translations.sh:"
    diff <(messages "$template") <(messages "$fresh") | head -20 || true
    status=1
  fi
  for po in po/*.po; do
    # Every message of the code must be in the language, translated and not fuzzy.
    if ! missing=$(msgcmp --use-untranslated "$po" "$fresh" 2>&1); then
      echo "$po lacks messages:"
      echo "$missing" | head -10
      status=1
    fi
    stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1)
    if grep -qE "fuzzy|untranslated" <<<"$stats"; then
      echo "$po: $stats"
      status=1
    fi
  done
  [ $status -eq 0 ] && echo "every text of the code is translated in $(ls po/*.po | wc -l) languages"
  exit $status
fi

extract "$template"
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-wrap --sort-by-file "$po" "$template"
done
