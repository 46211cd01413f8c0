#include "src/text/text_catalogue.h"

#include <cstdint>
#include <utility>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/storage/regular_file.h"

namespace wumblers {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// The magic as it reads when the file has the opposite byte order; the other words then need
// swapping too.
constexpr std::uint32_t kMagicSwapped = 0xde120495;

struct State {
  std::string language = TextCatalogue::kEnglish;
  TextCatalogue::Entries entries;
};

State& Current() {
  static State state;
  return state;
}

std::uint32_t Swap(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

// Room for the bounded texts and their tables.
constexpr std::size_t kMaxFileBytes = 4 * TextCatalogue::kMaxTotalBytes;

std::optional<std::string> ReadFile(const std::string& path) {
  engine::RegularFile file = engine::ReadRegularFile(path, kMaxFileBytes);
  if (file.status != engine::RegularFile::Status::Read) return std::nullopt;
  return std::move(file.text);
}

}  // namespace

const std::vector<Language>& TextCatalogue::Languages() {
  static const std::vector<Language> kLanguages = {
      {"en", "English"}, {"it", "Italiano"}, {"cs", "Čeština"},
      {"fi", "Suomi"},   {"ru", "Русский"},  {"ca", "Català"},
  };
  return kLanguages;
}

const Language* TextCatalogue::Find(std::string_view code) {
  for (const Language& language : Languages())
    if (code == language.code) return &language;
  return nullptr;
}

std::optional<TextCatalogue::Entries> TextCatalogue::ReadMo(std::string_view bytes) {
  auto word = [&bytes](std::size_t at, bool swapped) -> std::optional<std::uint32_t> {
    if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
      v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return swapped ? Swap(v) : v;
  };
  auto magic = word(0, false);
  if (!magic || (*magic != kMagic && *magic != kMagicSwapped)) return std::nullopt;
  bool swapped = *magic == kMagicSwapped;
  auto count = word(8, swapped), originals = word(12, swapped), translations = word(16, swapped);
  if (!count || !originals || !translations) return std::nullopt;
  auto text = [&](std::uint32_t table, std::uint32_t i) -> std::optional<std::string_view> {
    std::size_t at = table + std::size_t{8} * i;
    auto length = word(at, swapped), offset = word(at + 4, swapped);
    if (!length || !offset || *offset > bytes.size() || bytes.size() - *offset < *length) return std::nullopt;
    return bytes.substr(*offset, *length);
  };
  Entries entries;
  std::size_t total = 0;
  for (std::uint32_t i = 0; i < *count; ++i) {
    auto id = text(*originals, i), str = text(*translations, i);
    if (!id || !str) return std::nullopt;
    // The header (empty id) and plural forms (an id holding a NUL) are not looked up by Tr.
    if (id->empty() || id->find('\0') != std::string_view::npos || str->empty()) continue;
    // No text of the app is this long: such an entry is left out, and English shown for it.
    if (id->size() > kMaxTextBytes || str->size() > kMaxTextBytes) continue;
    total += id->size() + str->size();
    if (total > kMaxTotalBytes) return std::nullopt;
    entries.emplace(std::string(*id), std::string(*str));
  }
  return entries;
}

bool TextCatalogue::SetLanguage(std::string_view code) {
  if (!Find(code)) {
    engine::Log::Warning("Text catalogue: no language \"" + std::string(code) + "\"");
    return false;
  }
  State& state = Current();
  state.language = std::string(code);
  // Cleared before loading, so a failure below leaves English texts and not those of the previous
  // language.
  state.entries.clear();
  if (code == kEnglish) return true;
  std::string path = "Locale/" + std::string(code);
  auto file = engine::Resources::Resolve(path, {".mo"});
  auto bytes = file ? ReadFile(file->string()) : std::nullopt;
  if (!bytes) {
    engine::Log::Warning("Text catalogue: no catalogue at \"" + path + "\"; the texts stay English");
    // The result says only that the code is known; language() gives the new code even though its
    // texts are missing.
    return true;
  }
  auto entries = ReadMo(*bytes);
  if (!entries) {
    engine::Log::Error("Text catalogue: " + file->string() +
                       " is not a compiled catalogue; the texts stay English");
    return true;
  }
  state.entries = std::move(*entries);
  return true;
}

const std::string& TextCatalogue::language() { return Current().language; }

std::string TextCatalogue::Translate(std::string_view msgid) {
  const Entries& entries = Current().entries;
  auto found = entries.find(msgid);
  return found == entries.end() ? std::string(msgid) : found->second;
}

// "it_IT.UTF-8" is cut at the first mark to "it". A language not in the list gives an empty
// string.
std::string TextCatalogue::CodeOf(std::string_view locale) {
  std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
  std::string lower;
  for (char c : code) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return Find(lower) ? lower : std::string();
}

std::string TextCatalogue::FromEnvironment(const std::function<const char*(const char*)>& getenv) {
  auto value = [&getenv](const char* variable) {
    const char* v = getenv(variable);
    return std::string_view(v ? v : "");
  };
  // The locale in force: the first of these that is set, as for every program.
  std::string_view locale;
  // A variable set to nothing counts as unset, and the next one is tried.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (locale = value(variable); !locale.empty()) break;
  // Tested before LANGUAGE, which therefore has no effect in the plain C locale.
  if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return kEnglish;
  // LANGUAGE is the user's list of languages by preference; the first the app speaks wins.
  std::string_view list = value("LANGUAGE");
  // With "de:fi:en", "de" is not in the list, so "fi" is chosen. Empty items give no code and are
  // passed over.
  for (std::size_t start = 0; start < list.size();) {
    std::size_t end = std::min(list.find(':', start), list.size());
    if (std::string code = CodeOf(list.substr(start, end - start)); !code.empty()) return code;
    start = end + 1;
  }
  std::string code = CodeOf(locale);
  return code.empty() ? kEnglish : code;
}

std::string Fill(std::string text, std::string_view name, std::string_view value) {
  std::string mark = "{" + std::string(name) + "}";
  // The search goes on after the inserted value, so a value that itself contains the mark is not
  // filled again and cannot loop for ever.
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

}  // namespace wumblers
