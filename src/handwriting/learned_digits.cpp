#include "src/handwriting/learned_digits.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/regular_file.h"
#include "src/glyphs/engine/glyph_set_loader.h"
#include "src/glyphs/input/digit_reader.h"
#include "src/handwriting/drawing_pad.h"
#include "src/shell/children.h"
#include "src/shell/progress_store.h"

namespace Orvik::GlyphRecognition {

namespace {

using nlohmann::json;

// The digit a learned glyph stands for; throws std::invalid_argument when it is unfit.
int CheckedDigit(const Glyph& glyph) {
  // Only a single character from 0 to 9 passes: "7" gives 7, while "12" and an empty name throw.
  // The result can therefore index Load's array of ten counts.
  const std::string& name = glyph.name;
  if (name.size() != 1 || name[0] < '0' || name[0] > '9')
    throw std::invalid_argument("a glyph named \"" + name + "\" is not a digit");
  if (glyph.Length() == 0) throw std::invalid_argument("a glyph \"" + name + "\" has no strokes");
  for (const auto& stroke : glyph)
    if (stroke->Length() < 2)
      throw std::invalid_argument("a glyph \"" + name + "\" has a stroke of fewer than 2 points");
  return name[0] - '0';
}

}  // namespace

std::filesystem::path LearnedDigits::FilePath() { return FilePath(wumblers::Children::Current()); }

std::filesystem::path LearnedDigits::FilePath(std::int64_t child) {
  const auto folder = engine::KeyValueStore::filePath().parent_path();
  if (child == wumblers::ProgressStore::kFirstChild) return folder / kFileName;
  return folder / ("learned-digits-" + std::to_string(child) + ".json");
}

int LearnedDigits::Load(DigitReader& reader) {
  const auto path = FilePath();
  // Only a regular file of a bounded size is read: a FIFO or a device at its name is refused
  // without waiting on it.
  engine::RegularFile file = engine::ReadRegularFile(path, kMaxFileBytes);
  // A missing file is the normal state before anything is learned, so it is not logged; other read
  // failures take the same way out as bad content.
  if (file.status == engine::RegularFile::Status::Missing) return 0;
  try {
    if (file.status != engine::RegularFile::Status::Read) throw std::invalid_argument(file.error);
    const auto glyphs = GlyphSetLoader::FromJson(file.text)->Glyphs();
    // All glyphs are checked before the first one reaches the reader, so one unfit glyph rejects
    // the whole file instead of leaving half of it learned.
    for (const auto& glyph : glyphs) CheckedDigit(*glyph);
    // The reader keeps the newest few of each digit: those are taken from the end of the
    // file, and a glyph of more points than any the pad records is refused.
    std::vector<GlyphPtr> kept;
    std::array<int, 10> perDigit{};
    int refused = 0;
    // Walks from newest to oldest. Were the limit 3, a file with fives A, B, C, D would keep D, C,
    // B and refuse A; the loop over kept then turns the order back, so the reader gets B, C, D. A
    // glyph with too many points does not use up a place.
    for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it) {
      int points = 0;
      for (const auto& stroke : **it) points += stroke->Length();
      int& count = perDigit[static_cast<std::size_t>(CheckedDigit(**it))];
      if (points > kMaxPointsPerGlyph || count >= DigitReader::rememberedPerDigit) {
        ++refused;
        continue;
      }
      ++count;
      kept.push_back(*it);
    }
    if (refused > 0)
      engine::Log::Warning("Learned digits: " + std::to_string(refused) + " of the " +
                           std::to_string(glyphs.size()) + " glyphs in " + path.string() +
                           " are refused (beyond " + std::to_string(DigitReader::rememberedPerDigit) +
                           " of a digit, or of more than " + std::to_string(kMaxPointsPerGlyph) + " points)");
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) reader.RememberGlyph(**it, CheckedDigit(**it));
    return static_cast<int>(kept.size());
  } catch (const std::invalid_argument& e) {
    engine::Log::Error("Learned digits: " + path.string() + " is ignored, nothing is learned yet (" +
                       e.what() + ")");
    return 0;
  }
}

bool LearnedDigits::Save(const DigitReader& reader) {
  const auto path = FilePath();
  std::string text = "{\n  \"glyphs\": [";
  const char* separator = "\n    ";
  for (const auto& glyph : reader.Remembered()) {
    json strokes = json::array();
    for (const auto& stroke : *glyph) {
      json points = json::array();
      // The JSON library makes an array of two plain numbers, but an object of pairs that start
      // with a string, as for "points" below.
      for (const Vector2& p : *stroke) points.push_back({p.x, p.y});
      strokes.push_back({{"points", points}});
    }
    text += separator + json{{"name", glyph->name}, {"strokes", strokes}}.dump();
    separator = ",\n    ";
  }
  text += "\n  ]\n}\n";

  // The text goes to a second file that is then renamed over the real one, so a write that breaks
  // off leaves the earlier digits intact.
  const auto partial = std::filesystem::path(path.string() + ".partial");
  std::error_code failed;
  std::filesystem::create_directories(path.parent_path(), failed);
  {
    std::ofstream out(partial, std::ios::trunc);
    out << text;
    // Closed before the test, because buffered text may be written only now and a full disk would
    // show only here.
    out.close();
    if (!out) {
      engine::Log::Error("Learned digits: cannot write " + partial.string());
      std::filesystem::remove(partial, failed);
      return false;
    }
  }
  std::filesystem::rename(partial, path, failed);
  if (failed) {
    engine::Log::Error("Learned digits: cannot replace " + path.string() + ": " + failed.message());
    std::filesystem::remove(partial, failed);
    return false;
  }
  return true;
}

void LearnedDigits::Confirm(const GlyphPtr& cast, int digit) {
  if (!cast || digit < 0 || digit > 9) return;
  // Asking for the reader first loads the digits already on file; Save rewrites the file from the
  // reader's memory, so without them it would drop what was learned before.
  const auto reader = DrawingPad::ScenesReader();
  if (!reader) return;
  reader->RememberGlyph(*cast, digit);
  Save(*reader);
}

void LearnedDigits::Confirm(const std::vector<std::vector<std::pair<float, float>>>& strokes, int digit) {
  if (strokes.empty() || digit < 0 || digit > 9) return;
  const auto reader = DrawingPad::ScenesReader();
  if (!reader) return;
  reader->Remember(strokes, digit);
  Save(*reader);
}

void LearnedDigits::Forget() { Forget(wumblers::Children::Current()); }

void LearnedDigits::Forget(std::int64_t child) {
  std::error_code failed;
  const auto file = FilePath(child);
  for (const auto& path : {file, std::filesystem::path(file.string() + ".partial")}) {
    std::filesystem::remove(path, failed);
    if (failed)
      engine::Log::Error("Learned digits: cannot delete " + path.string() + ": " + failed.message());
  }
  if (child != wumblers::Children::Current()) return;
  if (const auto reader = DrawingPad::MadeScenesReader()) reader->Forget();
}

void LearnedDigits::ReadChildPlaying() {
  const auto reader = DrawingPad::MadeScenesReader();
  if (!reader) return;
  reader->Forget();
  Load(*reader);
}

}  // namespace Orvik::GlyphRecognition
