/*
 * Turns the pendigits JSON into digits and looks up command-line values for the digit tools.
 */
#include "tools/digits/pendigits.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pendigits {

std::vector<Digit> Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  const auto document = nlohmann::json::parse(in);
  std::vector<Digit> digits;
  digits.reserve(document.size());
  for (const auto& entry : document) {
    // The label is text in the JSON, hence stoi; a missing key throws from at().
    Digit digit{std::stoi(entry.at("label").get<std::string>()), entry.at("writer"), entry.at("set"), {}};
    for (const auto& stroke : entry.at("strokes")) {
      auto& points = digit.strokes.emplace_back();
      // Scales without centring: 500 becomes 1.25.
      for (const auto& p : stroke)
        points.emplace_back(p[0].get<float>() / 400.0f, p[1].get<float>() / 400.0f);
    }
    digits.push_back(std::move(digit));
  }
  return digits;
}

std::string Option(int argc, char** argv, const std::string& name, const std::string& fallback) {
  // Stops one short so argv[i + 1] is a real argument; a trailing name yields the fallback, and
  // the first match wins.
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == "--" + name) return argv[i + 1];
  return fallback;
}

}  // namespace pendigits
