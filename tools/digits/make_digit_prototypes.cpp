// Condenses the digits of the pendigits training writers into prototype glyphs: per digit and
// stroke count, the medoids that best stand for the group under the scenes' own matcher
// (dynamic time warping of squared distances), written as a glyph set in normal form.
//
//   build/tools/digits/make_digit_prototypes [--per N] [--least L] [--out FILE] [--data FILE]
//                                            [--writers W] [--slant S]
//
// A group of n digits gets ceil(n / N) medoids (default N = 8), chosen greedily: each new one
// is the digit that lowers the group's summed distance to its nearest medoid the most.
// Medoids that stand for fewer than L digits (default 2, themselves included) add nothing a
// writer shares and are pruned, as are groups smaller than L. The digits are cast exactly as
// DigitReader casts a written digit. --writers W takes only the first W training writers
// (by name), to see how the reader fares with fewer hands than it will meet. --slant S adds
// to every prototype two copies slanted by x += S y and x -= S y (default 0: none), for hands
// that slant more, either way, than these writers; the reader's network, trained on slanted
// digits, reads such hands without them, and the copies would triple the set's loading.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "tools/digits/pendigits.h"

using namespace Orvik::GlyphRecognition;

namespace {

struct Member {
  GlyphPtr glyph;
  std::string writer;
};

// The symmetric matrix of DTW costs, rows shared out among threads.
std::vector<std::vector<float>> Costs(const std::vector<Member>& group) {
  const std::size_t n = group.size();
  std::vector<std::vector<float>> cost(n, std::vector<float>(n, 0.0f));
  const unsigned threads = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      SqrDistanceDTWMatchingMethod method;
      for (std::size_t i = t; i < n; i += threads)
        for (std::size_t j = i + 1; j < n; ++j) {
          const auto match = method.Match(group[i].glyph, group[j].glyph);
          cost[i][j] = match ? match->Cost() : std::numeric_limits<float>::infinity();
        }
    });
  for (auto& thread : pool) thread.join();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < i; ++j) cost[i][j] = cost[j][i];
  return cost;
}

// Greedy medoids; returns each medoid with the number of members nearest to it.
std::vector<std::pair<std::size_t, int>> Medoids(const std::vector<std::vector<float>>& cost, std::size_t k) {
  const std::size_t n = cost.size();
  std::vector<float> nearest(n, std::numeric_limits<float>::infinity());
  std::vector<std::size_t> chosen;
  while (chosen.size() < std::min(k, n)) {
    std::size_t best = n;
    double bestTotal = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < n; ++c) {
      if (std::find(chosen.begin(), chosen.end(), c) != chosen.end()) continue;
      double total = 0;
      for (std::size_t i = 0; i < n; ++i) total += std::min(nearest[i], cost[c][i]);
      if (total < bestTotal) {
        bestTotal = total;
        best = c;
      }
    }
    chosen.push_back(best);
    for (std::size_t i = 0; i < n; ++i) nearest[i] = std::min(nearest[i], cost[best][i]);
  }
  std::vector<std::pair<std::size_t, int>> medoids;
  for (const std::size_t c : chosen) medoids.emplace_back(c, 0);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t owner = 0;
    for (std::size_t m = 1; m < chosen.size(); ++m)
      if (cost[chosen[m]][i] < cost[chosen[owner]][i]) owner = m;
    ++medoids[owner].second;
  }
  return medoids;
}

std::string Number(float x) {
  char text[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(x));
    if (std::strtof(text, nullptr) == x) break;
  }
  return text;
}

std::string GlyphJson(const Glyph& glyph, const std::string& variant) {
  std::string out =
      "    {\"name\": \"" + glyph.name + "\", \"variant\": \"" + variant + "\", \"strokes\": [\n";
  for (int s = 0; s < glyph.Length(); ++s) {
    out += "      {\"points\": [";
    const Stroke& stroke = *glyph[s];
    for (int i = 0; i < stroke.Length(); ++i)
      out += (i ? ", [" : "[") + Number(stroke[i].x) + ", " + Number(stroke[i].y) + "]";
    out += s + 1 < glyph.Length() ? "]},\n" : "]}\n";
  }
  return out + "    ]}";
}

// A copy with x moved by s times y, brought into normal form again.
GlyphPtr Slanted(const Glyph& glyph, float s) {
  std::vector<StrokePtr> strokes;
  for (const auto& stroke : glyph) {
    std::vector<Vector2> points;
    for (const Vector2& p : *stroke) points.emplace_back(p.x + s * p.y, p.y);
    strokes.push_back(std::make_shared<Stroke>(points));
  }
  auto slanted = Glyph::CreateGlyph(strokes, DigitReaderSettings{}.sampleDistance);
  slanted->name = glyph.name;
  return slanted;
}

}  // namespace

int main(int argc, char** argv) {
  const int per = std::stoi(pendigits::Option(argc, argv, "per", "8"));
  const float slant = std::stof(pendigits::Option(argc, argv, "slant", "0"));
  const int least = std::stoi(pendigits::Option(argc, argv, "least", "2"));
  const std::string out =
      pendigits::Option(argc, argv, "out", std::string(WUMBLERS_ASSETS_DIR) + "/glyphs/DigitPrototypes.json");
  const auto digits = pendigits::Load(pendigits::Option(argc, argv, "data", PENDIGITS_FILE));
  const int writerCount = std::stoi(pendigits::Option(argc, argv, "writers", "30"));
  std::set<std::string> writers;
  for (const auto& digit : digits)
    if (digit.set == "train") writers.insert(digit.writer);
  while (static_cast<int>(writers.size()) > std::max(writerCount, 0)) writers.erase(std::prev(writers.end()));

  const DigitReader caster({});
  std::map<std::pair<int, int>, std::vector<Member>> groups;  // (digit, strokes)
  int unusable = 0;
  for (const auto& digit : digits) {
    if (digit.set != "train" || !writers.count(digit.writer)) continue;
    const auto glyph = caster.MakeGlyph(digit.strokes);
    const bool usable =
        glyph && std::all_of(glyph->begin(), glyph->end(), [](const auto& s) { return s->Length() >= 2; });
    if (!usable) {
      ++unusable;
      continue;
    }
    glyph->name = std::to_string(digit.label);
    groups[{digit.label, glyph->Length()}].push_back({glyph, digit.writer});
  }

  std::vector<std::string> entries;
  for (const auto& [key, group] : groups) {
    if (static_cast<int>(group.size()) < least) {
      std::printf("digit %d, %d strokes: %zu digits, dropped\n", key.first, key.second, group.size());
      continue;
    }
    const auto cost = Costs(group);
    auto medoids =
        Medoids(cost, (group.size() + static_cast<std::size_t>(per) - 1) / static_cast<std::size_t>(per));
    std::stable_sort(medoids.begin(), medoids.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    int kept = 0;
    for (const auto& [index, members] : medoids) {
      if (members < least) continue;
      ++kept;
      const std::string variant =
          "medoid of " + std::to_string(members) + " training digits, from writer " + group[index].writer;
      entries.push_back(GlyphJson(*group[index].glyph, variant));
      if (slant != 0.0f)
        for (const float s : {slant, -slant})
          entries.push_back(GlyphJson(*Slanted(*group[index].glyph, s), variant + ", slanted " + Number(s)));
    }
    std::set<std::string> hands;
    for (const auto& m : group) hands.insert(m.writer);
    std::printf("digit %d, %d strokes: %zu digits of %zu writers, %d prototypes\n", key.first, key.second,
                group.size(), hands.size(), kept);
  }
  std::ofstream file(out);
  file << "{\n  \"glyphs\": [\n";
  for (std::size_t i = 0; i < entries.size(); ++i)
    file << entries[i] << (i + 1 < entries.size() ? ",\n" : "\n");
  file << "  ]\n}\n";
  std::printf("%d training digits left out (a stroke too short to match); wrote %zu prototypes to %s\n",
              unusable, entries.size(), out.c_str());
  return file ? 0 : 1;
}
