// Every scene of the app in every language, at 4:3, 16:9 and 2:1, drawn off-screen as the app
// draws it: each label's text (the box the renderer lays out, with Andika) must stay on the
// screen, within the width of a parent it sits in, and at a readable size. Panels that wait hidden (the
// dialogs, the win panel, the grown-ups' gate, the monster builder, the language card) are
// shown one at a time and checked too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/sdl/platform.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/sdl/screen_space.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/graphic.h"
#include "src/app/object_path.h"
#include "src/app/scene_list.h"
#include "src/connectivity/connection_manager.h"
#include "src/shell/monster_manager.h"
#include "src/shell/progress_store.h"
#include "src/shell/reset_table.h"
#include "src/shell/voice_paths.h"
#include "src/text/text_catalogue.h"

namespace wumblers {
namespace {

constexpr float kTolerance = 2.0f;  // pixels: an outline's anti-aliased edge
// A translation may make its label's text smaller, but no smaller than this share of the
// size asked for (below it, the label is too small for its words).
constexpr float kReadable = 0.6f;

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1440, 1080}, {1920, 1080}, {2160, 1080}};

struct Box {
  float left, top, right, bottom;
  bool InsideAcross(const Box& outer) const {
    return left >= outer.left - kTolerance && right <= outer.right + kTolerance;
  }
  bool Inside(const Box& outer) const {
    return InsideAcross(outer) && top >= outer.top - kTolerance && bottom <= outer.bottom + kTolerance;
  }
};

Box OnScreen(const engine::GameObject& object, const engine::sdl::ScreenSpace& space) {
  engine::Rect r = object.rect();
  engine::Matrix2D m = object.localToWorld();
  engine::Vector2 a = space.ToScreen(m.MultiplyPoint({r.x, r.y}));
  engine::Vector2 b = space.ToScreen(m.MultiplyPoint({r.x + r.width, r.y + r.height}));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::string Describe(const Box& b) {
  std::ostringstream out;
  out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
  return out.str();
}

class LayoutTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    engine::Resources::ClearRoots();
    engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
    engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
    SceneList::Install();
    for (const ResetTable::Row& row : ResetTable::Rows()) row.reset();
    engine::KeyValueStore::Close();
    ProgressStore::Close();
    engine::KeyValueStore::SetDirectory(Store());
    std::filesystem::remove(engine::KeyValueStore::filePath());
    engine::KeyValueStore::SetInt(MonsterManager::kSelectedKey, 1);
    ConnectionManager::settings().enabled = false;
    ASSERT_TRUE(TextCatalogue::SetLanguage(GetParam()));
    VoicePaths::SetLanguage(GetParam());
  }
  void TearDown() override {
    TextCatalogue::SetLanguage(TextCatalogue::kEnglish);
    VoicePaths::SetLanguage(TextCatalogue::kEnglish);
    engine::KeyValueStore::Close();
    ProgressStore::Close();
    std::filesystem::remove_all(Store());
  }
  static std::filesystem::path Store() {
    return std::filesystem::temp_directory_path() / ("wumblers-layout-store-" + std::to_string(getpid()));
  }

  // The faults of the labels on the screen now.
  static void Check(engine::sdl::Platform& platform, Size size, const std::string& where,
                    std::vector<std::string>& faults) {
    platform.Capture(true);
    engine::sdl::ScreenSpace space({static_cast<float>(size.width), static_cast<float>(size.height)});
    const Box screen{0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
    for (const auto& drawn : platform.sceneRenderer().drawnTexts()) {
      const engine::Text& text = *drawn.text;
      const Box box{drawn.box.x, drawn.box.y, drawn.box.x + drawn.box.w, drawn.box.y + drawn.box.h};
      std::string label =
          where + " " + ObjectPath::Of(text.gameObject()) + " \"" + text.text() + "\" " + Describe(box);
      if (!box.Inside(screen)) faults.push_back(label + ": leaves the screen");
      if (drawn.fontSize < kReadable * text.fontSize)
        faults.push_back(label + ": drawn at " + std::to_string(drawn.fontSize) + " for " +
                         std::to_string(text.fontSize) + ", too small for its label");
      const engine::GameObject* parent = text.gameObject().parent();
      if (!parent || parent->rect().width <= 0.0f || parent->rect().height <= 0.0f) continue;
      Box own = OnScreen(text.gameObject(), space), outer = OnScreen(*parent, space);
      // Across only: the box of a line is the font's whole line height, taller than the letters,
      // which may fill a tile. A caption that hangs below its picture on purpose lies outside
      // its parent already.
      if (own.InsideAcross(outer) && !box.InsideAcross(outer))
        faults.push_back(label + ": leaves its parent " + ObjectPath::Of(*parent) + " " + Describe(outer));
    }
  }
};

TEST_P(LayoutTest, EveryLabelFitsInEveryScene) {
  std::vector<std::string> faults;
  for (Size size : kSizes) {
    engine::Runtime runtime;
    engine::sdl::PlatformOptions options;
    options.headless = true;
    options.width = size.width;
    options.height = size.height;
    engine::sdl::Platform platform(runtime, options);
    for (const auto& info : engine::SceneManager::sceneList()) {
      engine::Random::Seed(7);
      engine::SceneManager::LoadScene(info.name);
      for (int frame = 0; frame < 90; ++frame) runtime.Frame(1.0 / 60.0);
      std::string where = std::string(GetParam()) + " " + std::to_string(size.width) + "x" +
                          std::to_string(size.height) + " " + info.name;
      Check(platform, size, where, faults);
      // Each panel that waits hidden on the canvas, shown on its own.
      engine::Scene* scene = engine::SceneManager::activeScene();
      ASSERT_NE(scene, nullptr);
      for (const auto& root : scene->roots()) {
        for (const auto& child : root->children()) {
          if (child->activeSelf()) continue;
          child->SetActive(true);
          runtime.Frame(1.0 / 60.0);
          Check(platform, size, where + " (" + child->name() + " shown)", faults);
          child->SetActive(false);
        }
      }
    }
  }
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:" << all;
}

TEST_P(LayoutTest, EveryMenuTitleIsDrawnAtOneSize) {
  for (Size size : kSizes) {
    engine::Runtime runtime;
    engine::sdl::PlatformOptions options;
    options.headless = true;
    options.width = size.width;
    options.height = size.height;
    engine::sdl::Platform platform(runtime, options);
    engine::SceneManager::LoadScene("Menu");
    for (int frame = 0; frame < 30; ++frame) runtime.Frame(1.0 / 60.0);
    platform.Capture(true);
    float smallest = 1e9f, largest = 0.0f;
    std::string smallestTitle;
    for (const auto& drawn : platform.sceneRenderer().drawnTexts()) {
      const std::string path = ObjectPath::Of(drawn.text->gameObject());
      if (!path.starts_with("Canvas/Activities/") || drawn.text->gameObject().name() != "Name") continue;
      if (drawn.fontSize < smallest) smallestTitle = drawn.text->text();
      smallest = std::min(smallest, drawn.fontSize);
      largest = std::max(largest, drawn.fontSize);
    }
    ASSERT_GT(largest, 0.0f);
    EXPECT_LE(largest, smallest * 1.03f) << size.width << "x" << size.height << ": \"" << smallestTitle
                                         << "\" drawn at " << smallest << " beside " << largest;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutTest, ::testing::Values("en", "it", "cs", "fi", "ru", "ca"),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

}  // namespace
}  // namespace wumblers
