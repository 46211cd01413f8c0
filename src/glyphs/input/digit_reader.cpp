#include "src/glyphs/input/digit_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "src/glyphs/engine/glyph_set_loader.h"

namespace Orvik::GlyphRecognition {

namespace {

constexpr DigitReading kNothing{-1, std::numeric_limits<float>::infinity(), false};

// The digit a stored glyph stands for, or -1 for any other name.
int DigitOf(const Glyph& glyph) {
  const std::string& name = glyph.name;
  return name.size() == 1 && name[0] >= '0' && name[0] <= '9' ? name[0] - '0' : -1;
}

// The set's JSON file, read from its binary form where one made from it is found (beside it,
// or under the resources' roots by the set's resource path).
std::vector<GlyphPtr> ReadSet(const std::filesystem::path& path, const std::string& set) {
  try {
    return GlyphSetLoader::ReadFile(path, set)->Glyphs();
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error("Digit reader: " + path.string() + ": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("Digit reader: ") + e.what());
  }
}

}  // namespace

DigitReader DigitReader::Default(const std::string& assetsDir) {
  if (!std::filesystem::is_directory(assetsDir))
    throw std::runtime_error("Digit reader: no assets folder at " + assetsDir);
  std::vector<GlyphPtr> glyphs;
  for (const char* set : DigitReaderSettings::glyphSets) {
    const auto path = std::filesystem::path(assetsDir) / (std::string(set) + ".json");
    const auto read = ReadSet(path, set);
    for (const auto& glyph : read)
      if (DigitOf(*glyph) < 0)
        throw std::runtime_error("Digit reader: " + path.string() + ": a glyph named \"" + glyph->name +
                                 "\" is not a digit");
    glyphs.insert(glyphs.end(), read.begin(), read.end());
  }
  return DigitReader(
      glyphs, DigitNet::Load((std::filesystem::path(assetsDir) / DigitReaderSettings::kNetFile).string()));
}

DigitReader::DigitReader(const std::vector<GlyphPtr>& glyphs, DigitReaderSettings settings)
    : DigitReader(glyphs, nullptr, settings) {}

DigitReader::DigitReader(const std::vector<GlyphPtr>& glyphs, std::shared_ptr<const DigitNet> net,
                         DigitReaderSettings settings)
    : settings_(settings), net_(std::move(net)), method_(settings.threshold) {
  for (const auto& glyph : glyphs)
    if (!glyph || DigitOf(*glyph) < 0)
      throw std::invalid_argument("DigitReader: every stored glyph is named by a digit 0..9.");
  shipped_ = std::make_shared<const GlyphShortlist>(glyphs);
}

// A stroke shorter than the sample distance in the normalised glyph (a slip of the finger,
// a dot) resamples to a single point that no matcher can pair; it is left out and the rest is
// cast again, so that it does not make the whole digit unreadable.
GlyphPtr DigitReader::MakeGlyph(const Strokes& strokes) const {
  std::vector<std::vector<Vector2>> kept;
  for (const auto& points : strokes) {
    if (points.size() < 2) continue;
    auto& stroke = kept.emplace_back();
    stroke.reserve(points.size());
    for (const auto& [x, y] : points) stroke.emplace_back(x, y);
  }
  const auto cast = [&] {
    std::vector<StrokePtr> made;
    for (const auto& points : kept) made.push_back(std::make_shared<Stroke>(points));
    return Glyph::CreateGlyph(made, settings_.sampleDistance);
  };
  if (kept.empty()) return nullptr;
  auto glyph = cast();
  std::vector<std::vector<Vector2>> longEnough;
  for (int s = 0; s < glyph->Length(); ++s)
    if ((*glyph)[s]->Length() >= 2) longEnough.push_back(kept[static_cast<std::size_t>(s)]);
  if (longEnough.size() == kept.size() || longEnough.empty()) return glyph;
  kept = std::move(longEnough);
  return cast();
}

DigitReading DigitReader::Read(const Strokes& strokes) {
  GlyphMatchPtr best;
  return Read(MakeGlyph(strokes), best);
}

DigitReading DigitReader::Read(const GlyphPtr& written, GlyphMatchPtr& bestMatch) {
  bestMatch.reset();
  if (!written || written->Length() == 0) return kNothing;
  return Best(written, bestMatch);
}

DigitReading DigitReader::Best(const GlyphPtr& written, GlyphMatchPtr& bestMatch) {
  if (net_) return BestWithNet(written, bestMatch);
  std::vector<GlyphPtr> candidates;
  for (const int i : shipped_->Nearest(*written, settings_.shortlist)) candidates.push_back((*shipped_)[i]);
  for (const int i : rememberedList_.Nearest(*written, settings_.shortlist))
    candidates.push_back(rememberedList_[i]);
  method_.threshold = settings_.threshold;
  if (method_.MultiMatch(written, candidates, bestMatch) < 0) return kNothing;
  const float cost = bestMatch->Cost();
  return {DigitOf(*bestMatch->target), cost, cost < settings_.threshold};
}

DigitReading DigitReader::BestWithNet(const GlyphPtr& written, GlyphMatchPtr& bestMatch) {
  const DigitNet::Probabilities chance = net_->Read(*written);
  const int likeliest = static_cast<int>(std::max_element(chance.begin(), chance.end()) - chance.begin());

  // The shortlist, and the nearest glyphs of the likeliest digit even when they are not on it,
  // so that the digit the network reads has a match to be drawn into.
  std::vector<GlyphPtr> candidates;
  int own = 0;
  const auto nearest = shipped_->Nearest(*written, shipped_->Length());
  for (std::size_t k = 0; k < nearest.size(); ++k) {
    const GlyphPtr& glyph = (*shipped_)[nearest[k]];
    const bool listed = k < static_cast<std::size_t>(std::max(settings_.shortlist, 0));
    const bool ownDigit = DigitOf(*glyph) == likeliest && own < settings_.ownShortlist;
    if (ownDigit) ++own;
    if (listed || ownDigit) candidates.push_back(glyph);
    if (!listed && own >= settings_.ownShortlist) break;
  }

  // Per digit, the cheapest match among the shipped glyphs and among the remembered ones.
  method_.threshold = settings_.threshold;
  std::array<GlyphMatchPtr, 10> shipped, remembered;
  bool any = false;
  const auto keep = [&](std::array<GlyphMatchPtr, 10>& best, const GlyphPtr& glyph) {
    auto match = method_.Match(written, glyph);
    if (!match) return;
    any = true;
    auto& kept = best[static_cast<std::size_t>(DigitOf(*glyph))];
    if (!kept || match->Cost() < kept->Cost()) kept = std::move(match);
  };
  for (const auto& glyph : candidates) keep(shipped, glyph);
  for (const int i : rememberedList_.Nearest(*written, settings_.shortlist))
    keep(remembered, rememberedList_[i]);
  if (!any) return kNothing;

  // A remembered glyph is this writer's own way of writing its digit: the network, which never
  // saw this writer, may doubt it by at most rememberedSurprise.
  int best = -1;
  float bestCost = std::numeric_limits<float>::infinity();
  for (std::size_t d = 0; d < 10; ++d) {
    const float surprise = -std::log(std::max(chance[d], 1e-30f));
    const float matched =
        shipped[d] ? std::min(shipped[d]->Cost(), settings_.unmatchedCost) : settings_.unmatchedCost;
    float cost = matched + settings_.netWeight * std::min(surprise, settings_.maxSurprise);
    GlyphMatchPtr match = shipped[d];
    if (remembered[d]) {
      const float learned =
          remembered[d]->Cost() + settings_.netWeight * std::min(surprise, settings_.rememberedSurprise);
      if (learned < cost) {
        cost = learned;
        match = remembered[d];
      }
    }
    if (cost < bestCost) {
      best = static_cast<int>(d);
      bestCost = cost;
      bestMatch = match;
    }
  }
  // Without a glyph of the digit read at the written stroke count there is no match to draw
  // into; its cost is then at least unmatchedCost, above the threshold. The match handed out
  // carries the reading's cost and threshold, so that whoever judges it by them (the pad and
  // its listeners) accepts what the reading accepts.
  if (bestMatch)
    bestMatch = std::make_shared<GlyphMatch>(bestMatch->source, bestMatch->target, bestMatch->strokeMatches(),
                                             bestCost, settings_.threshold);
  return {best, bestCost, bestCost < settings_.threshold};
}

void DigitReader::Remember(const Strokes& strokes, int digit) {
  if (digit < 0 || digit > 9) throw std::invalid_argument("DigitReader: a remembered digit is 0..9.");
  if (const auto glyph = MakeGlyph(strokes)) RememberGlyph(*glyph, digit);
}

void DigitReader::RememberGlyph(const Glyph& written, int digit) {
  if (digit < 0 || digit > 9) throw std::invalid_argument("DigitReader: a remembered digit is 0..9.");
  // A stroke of fewer than 2 points is paired by no matcher, so such a glyph is not kept.
  if (written.Length() == 0) return;
  for (const auto& stroke : written)
    if (stroke->Length() < 2) return;
  std::vector<StrokePtr> copies;
  int points = 0;
  for (const auto& stroke : written) {
    copies.push_back(std::make_shared<Stroke>(*stroke));
    points += stroke->Length();
  }
  GlyphPtr glyph;
  if (points <= Glyph::maxResampledPoints) {
    glyph = std::make_shared<Glyph>(std::move(copies));
  } else {
    // More points than a read can hold: brought into the form of a read, so that matching it
    // costs no more than matching any other.
    glyph = Glyph::CreateGlyph(copies, settings_.sampleDistance);
    for (const auto& stroke : *glyph)
      if (stroke->Length() < 2) return;
  }
  glyph->name = std::to_string(digit);
  int same = 0;
  for (const auto& kept : remembered_) same += DigitOf(*kept) == digit ? 1 : 0;
  if (same >= rememberedPerDigit)
    for (auto it = remembered_.begin(); it != remembered_.end(); ++it)
      if (DigitOf(**it) == digit) {
        remembered_.erase(it);
        break;
      }
  remembered_.push_back(glyph);
  rememberedList_ = GlyphShortlist(remembered_);
}

void DigitReader::Forget() {
  remembered_.clear();
  rememberedList_ = GlyphShortlist();
}

}  // namespace Orvik::GlyphRecognition
