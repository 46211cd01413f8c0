// Drawing with the disk cache of rasters: a later run, finding every picture and text on
// disk, draws exactly what the first run drew; entries damaged in between are not trusted
// but drawn afresh and written again.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/sdl/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace {

namespace fs = std::filesystem;

// Draws one small scene several times over a single cache folder and compares the captured pixels
// and the folder's bytes. BuildScene supplies the content, Run draws it with a fresh runtime and
// platform, and Entries reads the folder into a map. The fixture points XDG_CACHE_HOME at a new,
// empty folder before the test body, so the first Run of a test starts with nothing cached and the
// later ones meet what it left there.
void BuildScene(engine::Scene& scene) {
  auto& canvas = engine::Canvas::Create(scene);
  const char* files[] = {"red_square.svg", "white_square.svg"};
  for (int i = 0; i < 2; ++i) {
    auto& o = canvas.CreateChild(files[i]);
    // The pictures go to x = -600 and x = -100, with heights 200 and 300, so they differ in size
    // as well as in file.
    o.SetLocalPosition({-600.0f + 500.0f * i, 0, 0});
    o.SetSizeDelta({300, 200 + 100.0f * i});
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = sprite->file = std::string(WUMBLERS_TEST_FIXTURES) + "/" + files[i];
    auto& image = o.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    if (i == 1) image.SetColor(engine::Color(0.2f, 0.5f, 1.0f, 1.0f));
  }
  auto& label = canvas.CreateChild("Label");
  label.SetLocalPosition({500, 0, 0});
  label.SetSizeDelta({500, 300});
  auto& text = label.AddComponent<engine::Text>();
  text.SetText("Seven 7");
  text.fontSize = 110;
  text.SetColor(engine::Color::black());
}

// Keyed by bare file name, so comparing two maps finds a missing file, an extra one or a single
// changed byte, whatever order the directory is listed in.
std::map<std::string, std::string> Entries(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    entries[e.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return entries;
}

class DiskCacheDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "disk-cache-drawing-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable buffer, and the
    // pattern is a real path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // Copied, because the setenv below may invalidate the pointer from getenv. An empty optional
    // means the variable was unset, which TearDown restores differently from an empty value.
    saved_ = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_CACHE_HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    saved_ ? setenv("XDG_CACHE_HOME", saved_->c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    fs::remove_all(home_);
  }
  // A run of its own: a new platform draws the scene's first frame.
  engine::sdl::Pixels Run() {
    engine::Runtime runtime;
    engine::sdl::PlatformOptions options;
    options.headless = true;
    options.width = 480;
    options.height = 270;
    // Declared after the runtime it is given, so it is destroyed first when Run returns.
    engine::sdl::Platform platform(runtime, options);
    engine::SceneManager::SetSceneList({{"Fixture", BuildScene}});
    engine::SceneManager::LoadScene("Fixture");
    runtime.Frame(1.0 / 60.0);
    return platform.Capture(true);
  }
  fs::path home_;
  std::optional<std::string> saved_;
};

TEST_F(DiskCacheDrawingTest, ALaterRunDrawsTheSamePixelsFromDisk) {
  const auto first = Run();
  const fs::path folder = home_ / "wumblers";
  const auto written = Entries(folder);
  ASSERT_GE(written.size(), 3u);  // two pictures and a text at least
  const auto second = Run();
  EXPECT_EQ(second.data, first.data);
  EXPECT_EQ(Entries(folder), written);  // found, not written again
}

TEST_F(DiskCacheDrawingTest, DamagedEntriesAreDrawnAfreshAndRewritten) {
  const auto first = Run();
  const fs::path folder = home_ / "wumblers";
  const auto written = Entries(folder);
  for (const auto& [name, bytes] : written) {
    std::string damaged = bytes;
    // XOR with a non-zero value is sure to change the byte, while the length stays the same: a
    // 1000-byte entry differs only at index 501.
    damaged[damaged.size() / 2 + 1] ^= 0x5a;  // in the pixels
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << damaged;
  }
  // This run has to come before the folder is read again, since it is what puts the original bytes
  // back.
  EXPECT_EQ(Run().data, first.data);
  EXPECT_EQ(Entries(folder), written);
}

}  // namespace
