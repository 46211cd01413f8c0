// Resource paths of the spoken numbers and signs: the adult voice for Cookies and Froggy hop,
// the child voice for Counting, in the language chosen. The clips of a language lie in its
// own folders (".../AdultVoice/<language>.lproj/", ".../ChildVoice/<language>.lproj/") under
// the same names; a language whose clips were not made (its voice was not installed when the
// app was built) is spoken in English, with one warning.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wumblers {

class VoicePaths {
 public:
  // The English folders.
  static constexpr const char* kAdult = "Wumblers/Menu/voice/AdultVoice/en.lproj/";
  static constexpr const char* kChild = "Wumblers/Menu/voice/ChildVoice/en.lproj/";

  // The voices of `code` from now on, or English where its clips are not there.
  static void SetLanguage(std::string_view code);
  // The language the voices speak: the one chosen, or "en" in its place.
  static const std::string& language();
  static std::string Adult();  // the adult voice's folder, ending in '/'
  static std::string Child();

  // "D_" followed by the number as written ("7" gives D_7).
  static std::string AdultNumber(const std::string& number);
  static std::string AdultNumber(int n);
  static std::string Plus();
  static std::string Minus();
  static std::string Times();
  // One clip below 100 (C_007, C_045); from 100 on the hundreds first (C_300, then C_045).
  static std::vector<std::string> ChildNumber(int n);
  // The time hour:minutes (hour 1 to 12) as the language tells it: a whole, half or quarter
  // hour in words ("time/T_3_30", half past three); any other the hour as said before minutes
  // ("time/H_3"), in English an "oh" before minutes below ten, then the minutes' number.
  static std::vector<std::string> Time(int hour, int minutes);
  // `n` units (1 to 20) of the currency named `currency` ("pound", "euro", "dollar", "koruna",
  // "rouble") as the language says the amount ("money/pound_7", seven pounds).
  static std::string Money(const std::string& currency, int n);
};

}  // namespace wumblers
