#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Le32(std::uint32_t v) {
  return {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
}
std::string Le16(std::uint16_t v) { return {char(v & 0xff), char((v >> 8) & 0xff)}; }

// A mono 16-bit WAV of `seconds` at 8000 Hz, with an extra chunk before the data.
std::string Wav(double seconds) {
  std::uint32_t dataSize = static_cast<std::uint32_t>(seconds * 8000) * 2;
  std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(8000) + Le32(16000) + Le16(2) + Le16(16);
  std::string list = "LIST" + Le32(3) + std::string("abc") + std::string(1, '\0');
  std::string data = "data" + Le32(dataSize) + std::string(dataSize, '\0');
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + fmt.size() + list.size() + data.size())) + "WAVE" +
         fmt + list + data;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() / ("wumblers-resources-" + std::to_string(::getpid()));
    fs::remove_all(base);
    Resources::ClearRoots();
    Resources::ClearCache();
    Resources::AddRoot(base / "source");
    Resources::AddRoot(base / "generated");
  }
  void TearDown() override {
    Resources::ClearRoots();
    Resources::ClearCache();
    fs::remove_all(base);
  }
  fs::path base;
};

TEST_F(ResourcesTest, MissingResourcesAreEmpty) {
  EXPECT_FALSE(Resources::LoadText("Levels/none"));
  EXPECT_EQ(Resources::LoadSprite("Wumblers/none"), nullptr);
  EXPECT_EQ(Resources::LoadAudioClip("Wumblers/none"), nullptr);
  EXPECT_EQ(Resources::LoadController("Animations/none"), nullptr);
  EXPECT_FALSE(Resources::LoadJson("Glyphs/none"));
}

TEST_F(ResourcesTest, FirstRootWinsAndLaterRootsFillGaps) {
  Write(base / "source/Levels/a.txt", "source");
  Write(base / "generated/Levels/a.txt", "generated");
  Write(base / "generated/Levels/b.txt", "only generated");
  EXPECT_EQ(Resources::LoadText("Levels/a"), "source");
  EXPECT_EQ(Resources::LoadText("Levels/b"), "only generated");
  EXPECT_EQ(Resources::Resolve("Levels/b", {".csv", ".txt"}), base / "generated/Levels/b.txt");
}

TEST_F(ResourcesTest, TextKeepsItsBytesIncludingCarriageReturns) {
  Write(base / "source/Levels/rows.txt", "1,2\r\n3~5,+\r\n");
  EXPECT_EQ(Resources::LoadText("Levels/rows"), "1,2\r\n3~5,+\r\n");
}

TEST_F(ResourcesTest, WavLengthComesFromItsHeader) {
  Write(base / "generated/Voice/three.wav", Wav(0.75));
  auto clip = Resources::LoadAudioClip("Voice/three");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length, 0.75f, 1e-4f);
  EXPECT_EQ(clip->name, "Voice/three");
  EXPECT_EQ(Resources::LoadAudioClip("Voice/three"), clip);  // cached
}

TEST_F(ResourcesTest, SpriteSizeComesFromSvgAttributesOrViewBoxOrPngHeader) {
  struct Case {
    const char* file;
    std::string bytes;
    engine::Vector2 size;
  };
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                    std::string("\0\0\x01\x2c", 4) + std::string("\0\0\0\x50", 4);
  for (const Case& c : {
           Case{"a.svg",
                "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" "
                "height=\"120px\">",
                {240, 120}},
           Case{"b.svg", "<svg viewBox=\"0 0 300 150\" xmlns=\"http://www.w3.org/2000/svg\">", {300, 150}},
           Case{"c.svg", "<svg width=\"100%\" height=\"100%\" viewBox=\"0,0,64,32\">", {64, 32}},
           Case{"e.svg", "<svg stroke-width=\"9\"\n width = ' 50 px ' height='40'>", {50, 40}},
           Case{"f.svg", "<svg width=\"2e3\" height=\"10\" viewBox=\"0 0 x 9\">", {0, 10}},
           Case{"d.png", png, {300, 80}},
       }) {
    Write(base / "source/Sprites" / c.file, c.bytes);
    std::string path = std::string("Sprites/") + fs::path(c.file).stem().string();
    auto sprite = Resources::LoadSprite(path);
    ASSERT_NE(sprite, nullptr) << c.file;
    EXPECT_EQ(sprite->size, c.size) << c.file;
  }
}

TEST_F(ResourcesTest, MalformedControllerIsEmptyAndLogged) {
  Write(base / "source/Animations/broken.json", "{ not json");
  EXPECT_EQ(Resources::LoadController("Animations/broken"), nullptr);
}

}  // namespace
