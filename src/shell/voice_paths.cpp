#include "src/shell/voice_paths.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace wumblers {

namespace {

constexpr const char* kFolder = "Wumblers/Menu/voice/";

std::string& Spoken() {
  static std::string language = "en";
  return language;
}

std::string Folder(const char* voice, const std::string& language) {
  return std::string(kFolder) + voice + "/" + language + ".lproj/";
}

// Pads to three digits. n must be 0 to 99: 100 would give C_0100.
std::string ChildBelowHundred(int n) {
  std::string digits = std::to_string(n);
  return VoicePaths::Child() + (n < 10 ? "C_00" : "C_0") + digits;
}

}  // namespace

void VoicePaths::SetLanguage(std::string_view code) {
  std::string language(code);
  if (language != "en") {
    // One clip of each voice stands for its whole set. Both must be found, so the adult and the
    // child never speak different languages.
    bool made =
        engine::Resources::Resolve(Folder("AdultVoice", language) + "D_0", {".opus", ".ogg", ".wav"}) &&
        engine::Resources::Resolve(Folder("ChildVoice", language) + "C_001", {".opus", ".ogg", ".wav"});
    if (!made) {
      engine::Log::Warning("Voices: no clips in \"" + language +
                           "\" (its voice was not installed when the app was built); speaking English");
      language = "en";
    }
  }
  Spoken() = language;
}

const std::string& VoicePaths::language() { return Spoken(); }
std::string VoicePaths::Adult() { return Folder("AdultVoice", Spoken()); }
std::string VoicePaths::Child() { return Folder("ChildVoice", Spoken()); }

std::string VoicePaths::AdultNumber(const std::string& number) { return Adult() + "D_" + number; }
std::string VoicePaths::AdultNumber(int n) { return AdultNumber(std::to_string(n)); }
std::string VoicePaths::Plus() { return Adult() + "Plus"; }
std::string VoicePaths::Minus() { return Adult() + "Minus"; }
std::string VoicePaths::Times() { return Adult() + "Times"; }

std::vector<std::string> VoicePaths::ChildNumber(int n) {
  if (n < 100) return {ChildBelowHundred(n)};
  // Integer division drops the lower digits: 345 / 100 * 100 is 300. A round 300 still gives two
  // clips, C_300 and C_000.
  return {Child() + "C_" + std::to_string(n / 100 * 100), ChildBelowHundred(n % 100)};
}

std::vector<std::string> VoicePaths::Time(int hour, int minutes) {
  const std::string folder = Adult() + "time/";
  if (minutes % 15 == 0) {
    const char* pad = minutes < 10 ? "0" : "";
    return {folder + "T_" + std::to_string(hour) + "_" + pad + std::to_string(minutes)};
  }
  std::vector<std::string> clips{folder + "H_" + std::to_string(hour)};
  if (Spoken() == "en" && minutes < 10) clips.push_back(folder + "oh");
  clips.push_back(AdultNumber(minutes));
  return clips;
}

std::string VoicePaths::Money(const std::string& currency, int n) {
  return Adult() + "money/" + currency + "_" + std::to_string(n);
}

}  // namespace wumblers
