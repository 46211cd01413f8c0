// The language of the app: the grown-ups' choice kept in the store, or on the first run the
// one the environment asks for (then kept); `--language` chooses for one run. Choosing loads
// the catalogue of the texts and the voices of that language.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wumblers {

class LanguageChoice {
 public:
  // The store keeps integers: a code's two letters, first letter in the high byte.
  static constexpr const char* kKey = "language";

  // At start: `commandLine` (not kept) when given, else the stored language, else the
  // environment's (kept from then on). A stored value that names no language is ignored.
  static void Start(const std::optional<std::string>& commandLine,
                    const std::function<const char*(const char*)>& getenv);
  // The grown-ups' choice: applied at once and kept. False for a code the app does not speak.
  static bool Choose(std::string_view code);
  static std::optional<std::string> Stored();

  static int Packed(std::string_view code);
  static std::string Unpacked(int packed);
};

}  // namespace wumblers
