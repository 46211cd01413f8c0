// Resource paths of the spoken numbers and signs: the adult voice for Cookies and Froggy hop,
// the child voice for Counting.
#pragma once

#include <string>
#include <vector>

namespace wumblers {

class VoicePaths {
 public:
  static constexpr const char* kAdult = "Wumblers/Menu/voice/AdultVoice/en.lproj/";
  static constexpr const char* kChild = "Wumblers/Menu/voice/ChildVoice/en.lproj/";

  // "D_" followed by the number as written ("7" gives D_7).
  static std::string AdultNumber(const std::string& number);
  static std::string AdultNumber(int n);
  static std::string Plus();
  static std::string Minus();
  static std::string Times();
  // One clip below 100 (C_007, C_045); from 100 on the hundreds first (C_300, then C_045).
  static std::vector<std::string> ChildNumber(int n);
};

}  // namespace wumblers
