#include "src/shell/voice_paths.h"

namespace wumblers {

namespace {

std::string ChildBelowHundred(int n) {
  std::string digits = std::to_string(n);
  return std::string(VoicePaths::kChild) + (n < 10 ? "C_00" : "C_0") + digits;
}

}  // namespace

std::string VoicePaths::AdultNumber(const std::string& number) { return std::string(kAdult) + "D_" + number; }
std::string VoicePaths::AdultNumber(int n) { return AdultNumber(std::to_string(n)); }
std::string VoicePaths::Plus() { return std::string(kAdult) + "Plus"; }
std::string VoicePaths::Minus() { return std::string(kAdult) + "Minus"; }
std::string VoicePaths::Times() { return std::string(kAdult) + "Times"; }

std::vector<std::string> VoicePaths::ChildNumber(int n) {
  if (n < 100) return {ChildBelowHundred(n)};
  return {std::string(kChild) + "C_" + std::to_string(n / 100 * 100), ChildBelowHundred(n % 100)};
}

}  // namespace wumblers
