// How the scenes' digit reader does on the pendigits test writers (or, for tuning, the
// training writers): top-1, the share accepted at the threshold and how many of the accepted
// are right, the time per cast (the median and 95th percentile over the digits of one to three
// strokes), and the same shares over a range of thresholds.
//
//   build/tools/digits/read_pendigits [--set test|train] [--data FILE] [--assets DIR]
//                                     [--writers-from N] [--shortlist K] [--threshold T]
//                                     [--sets A,B,...] [--net FILE|none] [--weight W]
//                                     [--unmatched U] [--own K] [--remember N] [--show D:R]
//
// Without options it reads exactly as DigitReader::Default does; --shortlist, --threshold,
// --sets (glyph sets under the assets folder, without ".json"), --net (a network file, or
// none to read by the matching alone), --weight, --unmatched and --own (the settings'
// netWeight, unmatchedCost and ownShortlist) try other choices. --writers-from N reads only
// the writers of the set from the N-th by name on (from 0): with a network and prototypes
// made from the first 10 training writers (train_digit_net.py --writers 10,
// make_digit_prototypes --writers 10), `--set train --writers-from 10` measures on the other
// 20 training writers, which is where the settings are tuned, never on the test writers.
// --remember N gives each writer a reader of their own that remembers their first N digits
// (as the pad keeps digits a right answer confirms) and reads only the others.
// --show 7:1 draws the first few digits 7 read as 1, with the stored glyph they matched.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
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
  settings.netWeight = std::stof(pendigits::Option(argc, argv, "weight", std::to_string(settings.netWeight)));
  settings.unmatchedCost =
      std::stof(pendigits::Option(argc, argv, "unmatched", std::to_string(settings.unmatchedCost)));
  settings.ownShortlist =
      std::stoi(pendigits::Option(argc, argv, "own", std::to_string(settings.ownShortlist)));
  const std::string netFile = pendigits::Option(argc, argv, "net", "");
  const DigitReaderSettings plain;
  if (sets.empty() && netFile.empty() && settings.shortlist == plain.shortlist &&
      settings.threshold == plain.threshold && settings.netWeight == plain.netWeight &&
      settings.unmatchedCost == plain.unmatchedCost && settings.ownShortlist == plain.ownShortlist)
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
  std::shared_ptr<const DigitNet> net;
  if (netFile != "none")
    net = DigitNet::Load(netFile.empty() ? assets + "/" + DigitReaderSettings::kNetFile : netFile);
  return DigitReader(glyphs, net, settings);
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
  auto digits = pendigits::Load(pendigits::Option(argc, argv, "data", PENDIGITS_FILE));
  const int writersFrom = std::stoi(pendigits::Option(argc, argv, "writers-from", "0"));
  std::set<std::string> writers;
  for (const auto& digit : digits)
    if (digit.set == set) writers.insert(digit.writer);
  const std::set<std::string> skipped(
      writers.begin(),
      std::next(writers.begin(), std::clamp<std::ptrdiff_t>(writersFrom, 0, std::ssize(writers))));
  std::erase_if(digits, [&](const auto& digit) { return skipped.count(digit.writer) > 0; });

  const std::string show = pendigits::Option(argc, argv, "show", "");
  int shown = 0;
  std::vector<Outcome> outcomes;
  std::map<int, std::pair<int, int>> perDigit;    // right, total
  std::map<std::pair<int, int>, int> confusions;  // (label, read) -> count
  double totalMicros = 0, worstMicros = 0;
  std::vector<double> times;
  const int remember = std::stoi(pendigits::Option(argc, argv, "remember", "0"));
  std::map<std::string, std::pair<DigitReader, int>> own;  // per writer, with the digits remembered
  for (const auto& digit : digits) {
    if (digit.set != set) continue;
    DigitReader* used = &reader;
    if (remember > 0) {
      auto mine = own.find(digit.writer);
      if (mine == own.end()) mine = own.emplace(digit.writer, std::make_pair(reader, 0)).first;
      if (mine->second.second < remember) {
        mine->second.first.Remember(digit.strokes, digit.label);
        ++mine->second.second;
        continue;
      }
      used = &mine->second.first;
    }
    const auto start = std::chrono::steady_clock::now();
    const DigitReading reading = used->Read(digit.strokes);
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
    if (digit.strokes.size() <= 3) times.push_back(micros);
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
  const DigitReaderSettings& used = reader.settings();
  std::printf("%s writers: %zu digits, %d stored glyphs, shortlist %d, threshold %.3f, ", set.c_str(),
              outcomes.size(), reader.StoredCount(), used.shortlist, used.threshold);
  if (reader.net())
    std::printf("network version %s, weight %.3f, unmatched %.3f, own %d\n", reader.net()->version().c_str(),
                used.netWeight, used.unmatchedCost, used.ownShortlist);
  else
    std::printf("no network\n");
  std::sort(times.begin(), times.end());
  if (times.empty()) times.push_back(0);
  std::printf(
      "%zu writers; top-1 %.2f %%; per cast %.0f us on average, of 1 to 3 strokes median %.0f us, 95th "
      "percentile %.0f us, "
      "%.0f us at most\n",
      writers.size() - skipped.size(), 100 * right / n, totalMicros / n, times[times.size() / 2],
      times[times.size() * 95 / 100], worstMicros);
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
  for (float t = 0.04f; t < 0.305f; t += 0.01f) Shares(outcomes, t);
  return 0;
}
