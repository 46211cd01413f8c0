// The binary form of glyph sets: it gives back exactly the set its JSON holds, and is passed
// over (for the JSON) when it is damaged, foreign or made from other JSON.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "src/glyphs/engine/glyph_set_loader.h"

using namespace Orvik::GlyphRecognition;

namespace {

namespace fs = std::filesystem;

// The second glyph's -0.3, 0.1 and 0.2 have no exact binary value, so a form that rounded
// differently from the JSON reader would show up. The last glyph covers an empty name and an empty
// stroke list.
const std::string kJson = R"({"glyphs": [
  {"name": "7", "strokes": [{"points": [[0, 0.5], [0.25, -0.5], [0.125, 0.0078125]]}]},
  {"name": "4", "strokes": [{"points": [[-0.3, 0.1], [0.2, 0.1]]}, {"points": [[0.1, 0.5], [0.1, -0.5]]}]},
  {"name": "", "strokes": []}]})";

// Compares with no tolerance: names and points must be equal, not merely near. The ASSERT lines
// stop the indexing below from running past the shorter set, but they leave only this helper, so
// the calling test carries on.
void ExpectSameSets(const GlyphSet& a, const GlyphSet& b) {
  ASSERT_EQ(a.Length(), b.Length());
  for (int g = 0; g < a.Length(); ++g) {
    EXPECT_EQ(a[g]->name, b[g]->name);
    ASSERT_EQ(a[g]->Length(), b[g]->Length());
    for (int s = 0; s < a[g]->Length(); ++s) EXPECT_EQ((*a[g])[s]->points(), (*b[g])[s]->points());
  }
}

TEST(GlyphSetBinaryTest, GivesBackTheSetOfItsJson) {
  const auto set = GlyphSetLoader::FromJson(kJson);
  // The JSON text goes in twice: once when the form is written, to tie it to its source, and once
  // when it is read, to check that tie.
  ExpectSameSets(*GlyphSetLoader::FromBinary(GlyphSetLoader::ToBinary(*set, kJson), kJson), *set);
}

TEST(GlyphSetBinaryTest, RefusesDamagedForeignOrStaleForms) {
  const std::string good = GlyphSetLoader::ToBinary(*GlyphSetLoader::FromJson(kJson), kJson);
  struct Case {
    const char* what;
    // A function rather than a string, so each damaged form is built only when the loop below
    // reaches its case.
    std::function<std::string()> bytes;
    std::string source;
  };
  const Case cases[] = {
      {"a point changed",
       [&] {
         // Works on a copy, since the later cases capture the same good form by reference and need
         // it whole. One flipped bit is enough to be refused.
         auto b = good;
         b[b.size() - 20] ^= 0x10;
         return b;
       },
       kJson},
      {"cut short", [&] { return good.substr(0, good.size() - 5); }, kJson},
      {"empty", [] { return std::string(); }, kJson},
      {"text", [] { return std::string("{\"glyphs\": []}"); }, kJson},
      {"made from other JSON", [&] { return std::string(good); }, kJson + " "},
  };
  // The last case passes intact bytes with a source that is one space longer. The JSON would parse
  // to the same set, so the tie is to the text and not to its meaning.
  for (const Case& c : cases)
    EXPECT_THROW(GlyphSetLoader::FromBinary(c.bytes(), c.source), std::invalid_argument) << c.what;
}

TEST(GlyphSetBinaryTest, ReadFileUsesAFittingFormBesideTheJsonAndPassesOverOthers) {
  std::string pattern = (fs::temp_directory_path() / "glyph-sets-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place, so it needs a writable buffer, and the
  // folder path may be taken from the pattern only afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const auto set = GlyphSetLoader::FromJson(kJson);
  // The unnamed stream closes at the end of the statement, so the file is complete before ReadFile
  // opens it. The same holds for the binary files below.
  std::ofstream(folder / "Set.json") << kJson;
  // A binary form that holds another set for this very JSON shows which file was read.
  const auto other = GlyphSetLoader::FromJson(R"({"glyphs": [{"name": "1", "strokes": []}]})");
  std::ofstream(folder / "Set.glyphs", std::ios::binary) << GlyphSetLoader::ToBinary(*other, kJson);
  EXPECT_EQ(GlyphSetLoader::ReadFile(folder / "Set.json")->Length(), 1);

  // Set before the read whose warning is checked. No ASSERT stands in this body between here and
  // SetDefaultSink, so a failed check still reaches the line that puts the sink back.
  engine::Log::SetSink({});
  engine::Log::Clear();
  std::ofstream(folder / "Set.glyphs", std::ios::binary | std::ios::trunc)
      << GlyphSetLoader::ToBinary(*other, "{}");  // stale: made from older JSON
  ExpectSameSets(*GlyphSetLoader::ReadFile(folder / "Set.json"), *set);
  EXPECT_TRUE(engine::Log::Contains("made from other JSON", engine::LogLevel::Warning));
  engine::Log::SetDefaultSink();

  fs::remove(folder / "Set.glyphs");
  ExpectSameSets(*GlyphSetLoader::ReadFile(folder / "Set.json"), *set);
  // A missing JSON file is an error of its own type, unlike an unfit binary form, which only
  // causes the JSON to be used.
  EXPECT_THROW(GlyphSetLoader::ReadFile(folder / "Missing.json"), std::runtime_error);
  fs::remove_all(folder);
}

TEST(GlyphSetBinaryTest, TheShippedSetsReadTheSameBothWays) {
  for (const char* name : {"Digits", "DigitPrototypes"}) {
    // Opened in binary mode so that the text handed to the loader is byte for byte that of the
    // file.
    std::ifstream in(std::string(WUMBLERS_ASSETS_DIR) + "/glyphs/" + name + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto set = GlyphSetLoader::FromJson(text.str());
    ExpectSameSets(*GlyphSetLoader::FromBinary(GlyphSetLoader::ToBinary(*set, text.str()), text.str()), *set);
  }
}

}  // namespace
