#include "src/glyphs/input/digit_reader.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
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

std::vector<GlyphPtr> ReadSet(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("Digit reader: cannot read the glyph set " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  try {
    return GlyphSetLoader::FromJson(text.str())->Glyphs();
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error("Digit reader: " + path.string() + ": " + e.what());
  }
}

}  // namespace

DigitReader DigitReader::Default(const std::string& assetsDir) {
  if (!std::filesystem::is_directory(assetsDir))
    throw std::runtime_error("Digit reader: no assets folder at " + assetsDir);
  std::vector<GlyphPtr> glyphs;
  for (const char* set : DigitReaderSettings::glyphSets) {
    const auto path = std::filesystem::path(assetsDir) / (std::string(set) + ".json");
    const auto read = ReadSet(path);
    for (const auto& glyph : read)
      if (DigitOf(*glyph) < 0)
        throw std::runtime_error("Digit reader: " + path.string() + ": a glyph named \"" + glyph->name +
                                 "\" is not a digit");
    glyphs.insert(glyphs.end(), read.begin(), read.end());
  }
  return DigitReader(glyphs);
}

DigitReader::DigitReader(const std::vector<GlyphPtr>& glyphs, DigitReaderSettings settings)
    : settings_(settings), method_(settings.threshold) {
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
  std::vector<std::vector<Vector2>> long_enough;
  for (int s = 0; s < glyph->Length(); ++s)
    if ((*glyph)[s]->Length() >= 2) long_enough.push_back(kept[static_cast<std::size_t>(s)]);
  if (long_enough.size() == kept.size() || long_enough.empty()) return glyph;
  kept = std::move(long_enough);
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
  std::vector<GlyphPtr> candidates;
  for (const int i : shipped_->Nearest(*written, settings_.shortlist)) candidates.push_back((*shipped_)[i]);
  for (const int i : rememberedList_.Nearest(*written, settings_.shortlist))
    candidates.push_back(rememberedList_[i]);
  method_.threshold = settings_.threshold;
  if (method_.MultiMatch(written, candidates, bestMatch) < 0) return kNothing;
  const float cost = bestMatch->Cost();
  return {DigitOf(*bestMatch->target), cost, cost < settings_.threshold};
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
