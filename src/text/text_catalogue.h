// The texts a person sees or hears, looked up by their English source text (the message id of
// the catalogue). Code holds message ids, never a translated sentence.
//
// The translations are gettext catalogues: po/<language>.po in the source, compiled at build
// time by msgfmt into the resource "Locale/<language>" (.mo). A small reader of the compiled
// form keeps the chosen language's texts in memory, so the language changes at run time with
// no system locale at all (setlocale, which libintl needs, fails where the locale is not
// generated, as it seldom is on a child's device) and the catalogues are reached through the
// resources layer like every other asset.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wumblers {

struct Language {
  const char* code;  // ISO 639-1, the name of the catalogue and of the voices' folders
  const char* name;  // the language's name in itself, as the grown-ups' page shows it
};

class TextCatalogue {
 public:
  static constexpr const char* kEnglish = "en";
  // The bounds of a catalogue's texts: each id and translation, and all of them together
  // (entries may share bytes, so a small file could otherwise name gigabytes).
  static constexpr std::size_t kMaxTextBytes = 4096;
  static constexpr std::size_t kMaxTotalBytes = 1u << 20;
  using Entries = std::map<std::string, std::string, std::less<>>;

  // Every language the app speaks, English first.
  static const std::vector<Language>& Languages();
  static const Language* Find(std::string_view code);

  // Loads the catalogue of `code` ("Locale/<code>"); English, a language without a
  // catalogue or a damaged one leaves every text English (the last two logged). Unknown
  // codes are refused: false, and the language stays as it was.
  static bool SetLanguage(std::string_view code);
  static const std::string& language();
  static std::string Translate(std::string_view msgid);

  // The entries of a compiled catalogue (GNU .mo, either byte order); nullopt when the bytes
  // are not one, an entry lies outside them, or its texts are more than kMaxTotalBytes. An
  // entry with a text longer than kMaxTextBytes is left out.
  static std::optional<Entries> ReadMo(std::string_view bytes);
  // The language the environment asks for, as gettext reads it: the locale in force is the
  // first set of LC_ALL, LC_MESSAGES and LANG ("cs_CZ.UTF-8" is Czech); unless it is "C" or
  // "POSIX", the first language of the app in LANGUAGE (a colon-separated list by
  // preference) wins over it. English when neither names a language of the app.
  static std::string FromEnvironment(const std::function<const char*(const char*)>& getenv);
  // "cs_CZ.UTF-8@euro" -> "cs"; empty when it names no language of the app.
  static std::string CodeOf(std::string_view locale);
};

// Marks a message id in data that is translated where it is shown (an activity row's title):
// the text itself, for the catalogue's extraction to find.
constexpr const char* Msg(const char* msgid) { return msgid; }

// The text of `msgid` in the language chosen (the English msgid where it has no translation).
inline std::string Tr(std::string_view msgid) { return TextCatalogue::Translate(msgid); }

// `text` with "{name}" replaced by `value`: the translated sentence keeps its own word order.
std::string Fill(std::string text, std::string_view name, std::string_view value);

}  // namespace wumblers
