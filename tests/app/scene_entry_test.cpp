// A scene that comes in: its pictures are made beside the frames while the screen keeps the
// previous picture, and --timing reports each entry's longest frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/sdl/platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/app/scene_entry_timing.h"

namespace {

namespace fs = std::filesystem;

// `count` pictures of the file, each of its own size (so each a raster of its own).
void Pictures(engine::Scene& scene, const char* file, int count) {
  auto& canvas = engine::Canvas::Create(scene);
  for (int i = 0; i < count; ++i) {
    auto& o = canvas.CreateChild(file);
    o.SetSizeDelta({1000.0f - 10.0f * i, 1000.0f - 10.0f * i});
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = sprite->file = std::string(WUMBLERS_TEST_FIXTURES) + "/" + file;
    o.AddComponent<engine::Image>().SetSprite(sprite);
  }
}

TEST(SceneEntryTest, TheScreenKeepsItsPictureUntilTheNewScenesPicturesAreMade) {
  if (std::thread::hardware_concurrency() < 2)
    GTEST_SKIP() << "pictures are made beside the frames only with threads";
  std::string pattern = (fs::temp_directory_path() / "scene-entry-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const char* saved = std::getenv("XDG_CACHE_HOME");
  const std::optional<std::string> keep = saved ? std::optional<std::string>(saved) : std::nullopt;
  setenv("XDG_CACHE_HOME", pattern.c_str(), 1);  // nothing made before: every picture is new
  {
    engine::Runtime runtime;
    engine::sdl::PlatformOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    engine::sdl::Platform platform(runtime, options);
    // So many large pictures that the helpers cannot have made them all by the time the
    // frame that asks for them looks.
    engine::SceneManager::SetSceneList(
        {{"Before", [](engine::Scene& s) { Pictures(s, "red_square.svg", 1); }},
         {"After", [](engine::Scene& s) { Pictures(s, "white_square.svg", 40); }}});
    engine::SceneManager::LoadScene("Before");
    runtime.Frame(1.0 / 60.0);
    platform.Present(*engine::SceneManager::activeScene());
    ASSERT_EQ(platform.presentedFrames(), 1);  // a screen showing nothing is drawn whole

    engine::SceneManager::LoadScene("After");
    runtime.Frame(1.0 / 60.0);
    const double past = engine::sdl::Platform::Seconds() - 1.0;
    platform.SetDrawDeadline(past);
    platform.Present(*engine::SceneManager::activeScene());
    EXPECT_EQ(platform.presentedFrames(), 1);  // the new picture is being made: the old one stays
    for (int i = 0; i < 400 && platform.presentedFrames() == 1; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      runtime.Frame(1.0 / 60.0);
      platform.SetDrawDeadline(engine::sdl::Platform::Seconds() - 1.0);
      platform.Present(*engine::SceneManager::activeScene());
    }
    EXPECT_EQ(platform.presentedFrames(), 2);  // shown once made, without a frame that waited
    const auto pixels = platform.Capture();
    const auto centre = pixels.at(640, 360);
    EXPECT_GT(centre.g, 200);  // white, where the red square was
  }
  keep ? setenv("XDG_CACHE_HOME", keep->c_str(), 1) : unsetenv("XDG_CACHE_HOME");
  fs::remove_all(pattern);
}

TEST(SceneEntryTimingTest, ReportsTheLongestFrameOfEachEntryFromTheTapBeforeItsLoadOn) {
  wumblers::SceneEntryTiming timing;
  struct Frame {
    const char* scene;
    std::size_t loads;
    wumblers::SceneEntryTiming::Work work;
  };
  // 60 frames a second: a scene built in a 90 ms frame (60 ms of it the main thread's, 10 ms
  // drawing), then one of 40 ms (all of it the main thread's), then quick ones; a second
  // before the next scene's load (the tap on the menu) one of 30 ms that waited on the machine.
  std::vector<Frame> frames{{"Menu", 1, {0.090, 0.060, 0.010, 0.012, 2, 5}},
                            {"Menu", 1, {0.040, 0.040, 0.030}}};
  for (int i = 0; i < 200; ++i)
    frames.push_back({"Menu", 1,
                      i == 140 ? wumblers::SceneEntryTiming::Work{0.030, 0.001, 0.0}
                               : wumblers::SceneEntryTiming::Work{0.002, 0.002, 0.001}});
  frames.push_back({"Counting", 2, {0.020, 0.020, 0.005}});
  for (int i = 0; i < 160; ++i) frames.push_back({"Counting", 2, {0.001, 0.001, 0.0}});
  std::vector<std::string> reports;
  double clock = 0.0;
  for (const Frame& f : frames) {
    clock += 1.0 / 60.0;
    if (auto r = timing.Frame(f.scene, f.loads, clock, f.work)) reports.push_back(*r);
  }
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("entered Menu: longest frame 90.0 ms (first 90.0 ms, before 0.0 ms; CPU 60.0 ms, "
                            "drawing 10.0 ms in 12.0 ms, 2 waits, 5 preempted), 2 of "),
            std::string::npos)
      << reports[0];
  EXPECT_NE(reports[0].find("main thread CPU: longest 60.0 ms (drawing 10.0 ms), 2 frames over"),
            std::string::npos)
      << reports[0];
  EXPECT_NE(
      reports[1].find("entered Counting: longest frame 30.0 ms (first 20.0 ms, before 30.0 ms; CPU 1.0 ms, "
                      "drawing 0.0 ms in 0.0 ms, 0 waits, 0 preempted), 0 of "),
      std::string::npos)
      << reports[1];
  EXPECT_NE(reports[1].find("main thread CPU: longest 20.0 ms (drawing 5.0 ms), 0 frames over"),
            std::string::npos)
      << reports[1];
  EXPECT_NE(reports[1].find(" MB, peak "), std::string::npos);
}

}  // namespace
