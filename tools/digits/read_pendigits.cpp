// How the scenes' digit reader does on the pendigits test writers (or, for tuning, the
// training writers): top-1, the share accepted at the threshold and how many of the accepted
// are right, the time per cast, and the same shares over a range of thresholds.
//
//   build/tools/digits/read_pendigits [--set test|train] [--data FILE] [--assets DIR]
//                                     [--shortlist K] [--threshold T] [--sets A,B,...]
//                                     [--show D:R]
//
// Without options it reads exactly as DigitReader::Default does; --shortlist, --threshold
// and --sets (glyph sets under the assets folder, without ".json") try other choices;
// --show 7:1 draws the first few digits 7 read as 1, with the stored glyph they matched.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "src/glyphs/engine/glyph_set_loader.h"
#include "tools/digits/pendigits.h"

using namespace Orvik::GlyphRecognition;

namespace {

DigitReader MakeReader(int argc, char** argv, const std::string& assets) {
  const std::string sets = pendigits::Option(argc, argv, "sets", "");
  DigitReaderSettings settings;
  settings.shortlist =
      std::stoi(pendigits::Option(argc, argv, "shortlist", std::to_string(settings.shortlist)));
  settings.threshold =
      std::stof(pendigits::Option(argc, argv, "threshold", std::to_string(settings.threshold)));
  if (sets.empty() && settings.shortlist == DigitReaderSettings{}.shortlist &&
      settings.threshold == DigitReaderSettings{}.threshold)
    return DigitReader::Default(assets);
  std::vector<GlyphPtr> glyphs;
  std::stringstream list(sets);
  std::string name;
  std::vector<std::string> names;
  while (std::getline(list, name, ',')) names.push_back(name);
  if (names.empty())
    for (const char* set : DigitReaderSettings::glyphSets) names.push_back(set);
  for (const auto& set : names) {
    std::ifstream in(assets + "/" + set + ".json");
    std::stringstream text;
    text << in.rdbuf();
    const auto read = GlyphSetLoader::FromJson(text.str())->Glyphs();
    glyphs.insert(glyphs.end(), read.begin(), read.end());
  }
  return DigitReader(glyphs, settings);
}

// The glyph drawn in characters, stroke k in the letter 'a' + k, y up.
void Draw(const Glyph& glyph) {
  constexpr int kSize = 24;
  std::vector<std::string> rows(kSize, std::string(kSize, ' '));
  for (int s = 0; s < glyph.Length(); ++s)
    for (const Vector2& p : *glyph[s]) {
      const int x = std::clamp(static_cast<int>((p.x + 0.5f) * (kSize - 1)), 0, kSize - 1);
      const int y = std::clamp(static_cast<int>((0.5f - p.y) * (kSize - 1)), 0, kSize - 1);
      rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = static_cast<char>('a' + s);
    }
  for (const auto& row : rows) std::printf("  |%s|\n", row.c_str());
}

struct Outcome {
  int label;
  DigitReading reading;
};

void Shares(const std::vector<Outcome>& outcomes, float threshold) {
  int accepted = 0, acceptedRight = 0, right = 0;
  for (const auto& o : outcomes) {
    const bool ok = o.reading.digit == o.label;
    right += ok;
    if (o.reading.cost < threshold) {
      ++accepted;
      acceptedRight += ok;
    }
  }
  const auto n = static_cast<double>(outcomes.size());
  std::printf(
      "  threshold %.3f: accepted %5.1f %% of all, %5.1f %% of the right ones; %6.2f %% of accepted right\n",
      threshold, 100 * accepted / n, 100.0 * acceptedRight / std::max(right, 1),
      100.0 * acceptedRight / std::max(accepted, 1));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string set = pendigits::Option(argc, argv, "set", "test");
  const std::string assets = pendigits::Option(argc, argv, "assets", WUMBLERS_ASSETS_DIR);
  DigitReader reader = MakeReader(argc, argv, assets);
  const auto digits = pendigits::Load(pendigits::Option(argc, argv, "data", PENDIGITS_FILE));

  const std::string show = pendigits::Option(argc, argv, "show", "");
  int shown = 0;
  std::vector<Outcome> outcomes;
  std::map<int, std::pair<int, int>> perDigit;    // right, total
  std::map<std::pair<int, int>, int> confusions;  // (label, read) -> count
  double totalMicros = 0, worstMicros = 0;
  for (const auto& digit : digits) {
    if (digit.set != set) continue;
    const auto start = std::chrono::steady_clock::now();
    const DigitReading reading = reader.Read(digit.strokes);
    if (!show.empty() && shown < 4 &&
        show == std::to_string(digit.label) + ":" + std::to_string(reading.digit)) {
      ++shown;
      GlyphMatchPtr match;
      reader.Read(reader.MakeGlyph(digit.strokes), match);
      std::printf("%d read as %d (cost %.3f), writer %s:\n", digit.label, reading.digit, reading.cost,
                  digit.writer.c_str());
      Draw(*reader.MakeGlyph(digit.strokes));
      if (match) {
        std::printf("matched %s:\n", match->target->name.c_str());
        Draw(*match->target);
      }
    }
    const double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    totalMicros += micros;
    worstMicros = std::max(worstMicros, micros);
    outcomes.push_back({digit.label, reading});
    auto& [right, total] = perDigit[digit.label];
    ++total;
    if (reading.digit == digit.label)
      ++right;
    else
      ++confusions[{digit.label, reading.digit}];
  }
  if (outcomes.empty()) {
    std::printf("no digits of the set \"%s\"\n", set.c_str());
    return 1;
  }

  int right = 0;
  for (const auto& [digit, counts] : perDigit) right += counts.first;
  const auto n = static_cast<double>(outcomes.size());
  std::printf("%s writers: %zu digits, %d stored glyphs, shortlist %d, threshold %.3f\n", set.c_str(),
              outcomes.size(), reader.StoredCount(), reader.settings().shortlist,
              reader.settings().threshold);
  std::printf("top-1 %.2f %%, %.0f us per cast on average, %.0f us at most\n", 100 * right / n,
              totalMicros / n, worstMicros);
  std::printf("per digit:");
  for (const auto& [digit, counts] : perDigit)
    std::printf(" %d %.1f %%", digit, 100.0 * counts.first / counts.second);
  std::printf("\nmost confused:");
  std::vector<std::pair<int, std::pair<int, int>>> worst;
  for (const auto& [pair, count] : confusions) worst.push_back({count, pair});
  std::sort(worst.rbegin(), worst.rend());
  for (std::size_t i = 0; i < std::min<std::size_t>(8, worst.size()); ++i)
    std::printf(" %d as %d (%d);", worst[i].second.first, worst[i].second.second, worst[i].first);
  std::printf("\nat the reader's threshold:\n");
  Shares(outcomes, reader.settings().threshold);
  std::printf("other thresholds:\n");
  for (float t = 0.04f; t < 0.205f; t += 0.01f) Shares(outcomes, t);
  return 0;
}
