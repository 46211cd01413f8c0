/*
 * Keeps the texts and the voices in one language and remembers it as an integer. Start and Choose
 * both go through Apply, which sets the catalogue first and lets the voices follow only if it
 * accepted the code; Choose alone writes to the store.
 */
#include "src/shell/language_choice.h"

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "src/shell/voice_paths.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

void Apply(std::string_view code) {
  if (!TextCatalogue::SetLanguage(code)) return;
  VoicePaths::SetLanguage(TextCatalogue::language());
}

}  // namespace

int LanguageChoice::Packed(std::string_view code) {
  if (code.size() != 2) return 0;
  // For example "en" is 0x65 and 0x6e, so 0x656e, or 25966; the casts keep a char above 127 from
  // turning negative.
  return static_cast<unsigned char>(code[0]) << 8 | static_cast<unsigned char>(code[1]);
}

std::string LanguageChoice::Unpacked(int packed) {
  std::string code{static_cast<char>((packed >> 8) & 0xff), static_cast<char>(packed & 0xff)};
  return TextCatalogue::Find(code) ? code : std::string();
}

std::optional<std::string> LanguageChoice::Stored() {
  if (!engine::KeyValueStore::HasKey(kKey)) return std::nullopt;
  std::string code = Unpacked(engine::KeyValueStore::GetInt(kKey));
  // An unknown value counts as none stored, so Start goes on to the environment.
  if (code.empty()) return std::nullopt;
  return code;
}

void LanguageChoice::Start(const std::optional<std::string>& commandLine,
                           const std::function<const char*(const char*)>& getenv) {
  if (commandLine) {
    Apply(*commandLine);
    return;
  }
  if (auto stored = Stored()) {
    Apply(*stored);
    return;
  }
  std::string fromEnvironment = TextCatalogue::FromEnvironment(getenv);
  engine::Log::Debug("Language: " + fromEnvironment + ", from the environment");
  Choose(fromEnvironment);
}

bool LanguageChoice::Choose(std::string_view code) {
  if (!TextCatalogue::Find(code)) return false;
  Apply(code);
  engine::KeyValueStore::SetInt(kKey, Packed(code));
  return true;
}

}  // namespace wumblers
