// The developer's glyph recorder: appending a written digit to a glyph-set file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "src/app/glyph_recorder_scene.h"
#include "src/glyphs/engine/glyph_set_loader.h"

namespace wumblers {
namespace {

using Orvik::GlyphRecognition::Glyph;
using Orvik::GlyphRecognition::GlyphSetLoader;
using Orvik::GlyphRecognition::Stroke;

// A file that can't be opened gives an empty string, the same as an empty file, so a test that
// needs the file to exist must check something in its content.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GlyphRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Tests of one process share
    // the name, so each relies on TearDown having emptied it.
    dir_ = std::filesystem::temp_directory_path() / ("wumblers-recorder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // One stroke of three points: a bar from x -0.3 to 0.3 at y 0.4, then a slant to (-0.1, -0.4).
    seven_ = Glyph::CreateGlyph(
        {std::make_shared<Stroke>(std::vector<engine::Vector2>{{-0.3f, 0.4f}, {0.3f, 0.4f}, {-0.1f, -0.4f}})},
        0.05f);
    seven_->name = "7";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::shared_ptr<Glyph> seven_;
};

TEST_F(GlyphRecorderTest, AMissingFileIsMadeWithTheGlyphInStoredForm) {
  const auto path = (dir_ / "new.json").string();
  std::string error;
  // The result is the number of glyphs the file holds afterwards: 1 for a new file, then 2 for the
  // second Append below.
  EXPECT_EQ(GlyphRecorder::Append(path, *seven_, error), 1);
  const auto set = GlyphSetLoader::FromJson(Read(path));
  ASSERT_EQ(set->Length(), 1);
  EXPECT_EQ((*set)[0]->name, "7");
  EXPECT_TRUE(*(*set)[0] == *seven_);
  EXPECT_EQ(GlyphRecorder::Append(path, *seven_, error), 2);
}

TEST_F(GlyphRecorderTest, AShippedSetKeepsEveryLineAndGainsOne) {
  const auto path = dir_ / "Digits.json";
  // Append writes in place, so it is given a copy and the asset itself stays as it was.
  std::filesystem::copy_file(std::string(WUMBLERS_ASSETS_DIR) + "/glyphs/Digits.json", path);
  const std::string before = Read(path);
  const int stored = GlyphSetLoader::FromJson(before)->Length();
  std::string error;
  EXPECT_EQ(GlyphRecorder::Append(path.string(), *seven_, error), stored + 1);
  const std::string after = Read(path);
  // The kept part runs through the last "]}", hence the + 2. Only what follows it may change to
  // make room for the new glyph.
  const std::size_t kept = before.rfind("]}") + 2;
  EXPECT_EQ(after.substr(0, kept), before.substr(0, kept));
  EXPECT_EQ(GlyphSetLoader::FromJson(after)->Length(), stored + 1);
}

TEST_F(GlyphRecorderTest, AFileThatIsNoGlyphSetIsLeftAlone) {
  // The first content does not parse at all. The second is valid JSON but has the key "glyph"
  // where a set has "glyphs".
  for (const std::string& content : {std::string("not json"), std::string("{\"glyph\": []}")}) {
    const auto path = (dir_ / "other.json").string();
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // Append looks at it.
    std::ofstream(path) << content;
    std::string error;
    EXPECT_FALSE(GlyphRecorder::Append(path, *seven_, error));
    EXPECT_NE(error.find("not a glyph set"), std::string::npos);
    EXPECT_EQ(Read(path), content);
  }
}

// An endless device, a FIFO with no writer or a folder at the recorder's path is refused at
// once, without reading it and without replacing it.
TEST_F(GlyphRecorderTest, AnythingButARegularFileIsRefusedWithoutReadingIt) {
  const auto fifo = dir_ / "fifo";
  // Opening a FIFO for reading normally blocks until a writer comes, so an Append that simply
  // opened its path would hang here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto folder = dir_ / "folder";
  std::filesystem::create_directories(folder);
  for (const std::filesystem::path& path : {std::filesystem::path("/dev/zero"), fifo, folder}) {
    SCOPED_TRACE(path.string());
    std::string error;
    EXPECT_FALSE(GlyphRecorder::Append(path.string(), *seven_, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

}  // namespace
}  // namespace wumblers
