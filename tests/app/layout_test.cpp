// Every scene of the app, drawn off-screen as the app draws it, at the screen shapes of phones
// and tablets held either way. In every language, each label's text (the box the renderer lays
// out, with Andika) must stay on the screen, within the width of a parent it sits in, and at a
// readable size. Each thing a child presses or drags must lie wholly on the screen and be at
// least the canvas's minimum button size on that device. Panels that wait hidden (the dialogs,
// the win panel, the grown-ups' gate, the monster builder, the language card) are shown one at
// a time and checked too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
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
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "src/app/object_path.h"
#include "src/app/scene_list.h"
#include "src/connectivity/connection_manager.h"
#include "src/shell/game_controller.h"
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
constexpr Size kSizes[] = {{1440, 1080}, {1920, 1080}, {2160, 1080}, {768, 1024}, {1080, 1920}, {1170, 2532}};

// A headless screen of `size` pixels.
engine::sdl::PlatformOptions Headless(Size size) {
  engine::sdl::PlatformOptions options;
  options.headless = true;
  options.width = size.width;
  options.height = size.height;
  return options;
}

// Phones (6 inches) and tablets (10 inches; a desktop window counts as one), each way up.
struct Device {
  Size size;
  float inches;
};
constexpr Device kDevices[] = {{{768, 1024}, 10.0f},  {{1080, 1920}, 6.0f},  {{1170, 2532}, 6.0f},
                               {{2532, 1170}, 6.0f},  {{2048, 1536}, 10.0f}, {{1440, 1080}, 10.0f},
                               {{1920, 1080}, 10.0f}, {{2160, 1080}, 10.0f}};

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

class SceneWalk {
 protected:
  void Open(const char* language) {
    engine::Resources::ClearRoots();
    engine::Resources::AddRoot(WUMBLERS_ASSETS_DIR);
    engine::Resources::AddRoot(WUMBLERS_GENERATED_ASSETS_DIR);
    SceneList::Install();
    for (const ResetTable::Row& row : ResetTable::Rows()) row.reset();
    GameController::Level = 1;  // as the menu leaves it: an activity entered first has its questions
    engine::KeyValueStore::Close();
    ProgressStore::Close();
    engine::KeyValueStore::SetDirectory(Store());
    std::filesystem::remove(engine::KeyValueStore::filePath());
    engine::KeyValueStore::SetInt(MonsterManager::kSelectedKey, 1);
    ConnectionManager::settings().enabled = false;
    ASSERT_TRUE(TextCatalogue::SetLanguage(language));
    VoicePaths::SetLanguage(language);
  }
  void Close() {
    TextCatalogue::SetLanguage(TextCatalogue::kEnglish);
    VoicePaths::SetLanguage(TextCatalogue::kEnglish);
    engine::KeyValueStore::Close();
    ProgressStore::Close();
    std::filesystem::remove_all(Store());
  }
  static std::filesystem::path Store() {
    return std::filesystem::temp_directory_path() / ("wumblers-layout-store-" + std::to_string(getpid()));
  }

  // Loads every scene on `platform` in turn and calls `check` with it as it stands after a
  // second and a half, then with each of its hidden panels shown on its own.
  static void EveryScene(engine::Runtime& runtime, const std::string& at,
                         const std::function<void(const std::string& where)>& check) {
    for (const auto& info : engine::SceneManager::sceneList()) {
      engine::Random::Seed(7);
      engine::SceneManager::LoadScene(info.name);
      for (int frame = 0; frame < 90; ++frame) runtime.Frame(1.0 / 60.0);
      std::string where = at + " " + info.name;
      check(where);
      engine::Scene* scene = engine::SceneManager::activeScene();
      ASSERT_NE(scene, nullptr);
      for (const auto& root : scene->roots()) {
        for (const auto& child : root->children()) {
          if (child->activeSelf()) continue;
          child->SetActive(true);
          runtime.Frame(1.0 / 60.0);
          check(where + " (" + child->name() + " shown)");
          child->SetActive(false);
        }
      }
    }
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

class LayoutTest : public SceneWalk, public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { Open(GetParam()); }
  void TearDown() override { Close(); }
};

TEST_P(LayoutTest, EveryLabelFitsInEveryScene) {
  std::vector<std::string> faults;
  for (Size size : kSizes) {
    engine::Runtime runtime;
    engine::sdl::Platform platform(runtime, Headless(size));
    std::string at =
        std::string(GetParam()) + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
    EveryScene(runtime, at, [&](const std::string& where) { Check(platform, size, where, faults); });
  }
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:" << all;
}

TEST_P(LayoutTest, EveryMenuTitleIsDrawnAtOneSize) {
  for (Size size : kSizes) {
    engine::Runtime runtime;
    engine::sdl::Platform platform(runtime, Headless(size));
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

// The grown-ups' page on tablets of 10 inches, either way up, with a played row in the table: the
// figures under the bars are drawn at a readable size, the settings' names at one size, every
// button's text clear of its rounded ends, every setting's control a finger's size where its
// column has the room (else the rows share it evenly) with room between the buttons, and the
// way back clear of everything on the page.
TEST_P(LayoutTest, TheGrownUpsPageReadsAndReachesWell) {
  constexpr float kSmallestPixels = 12.0f;  // the figures under a bar, on a 10-inch screen
  constexpr float kApartMm = 1.0f;
  for (const auto& [activity, level] : {std::pair{"Cookies", 1}, {"Counting", 3}}) {
    for (int i = 0; i < 8; ++i) ProgressStore::RecordAnswer({1, activity, level, i % 3 != 0, 40.0});
    ProgressStore::RecordSet({1, activity, level});
  }
  for (Size size : {Size{1024, 768}, Size{1280, 720}, Size{1920, 1080}, Size{768, 1024}, Size{1440, 1080},
                    Size{1080, 1920}}) {
    const std::string at =
        std::string(GetParam()) + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
    SCOPED_TRACE(at);
    engine::Runtime runtime;
    runtime.SetScreenInches(10.0f);
    engine::sdl::Platform platform(runtime, Headless(size));
    engine::SceneManager::LoadScene("GrownUps");
    for (int frame = 0; frame < 30; ++frame) runtime.Frame(1.0 / 60.0);
    platform.Capture(true);
    engine::sdl::ScreenSpace space({static_cast<float>(size.width), static_cast<float>(size.height)});
    const float pixelsPerMm = std::hypot(size.width, size.height) / (10.0f * 25.4f);

    std::vector<float> nameSizes;
    for (const auto& drawn : platform.sceneRenderer().drawnTexts()) {
      const engine::GameObject& object = drawn.text->gameObject();
      const std::string path = ObjectPath::Of(object);
      const Box own = OnScreen(object, space);
      const float pixels = drawn.fontSize * (own.bottom - own.top) / object.rect().height;
      if (object.name() == "Detail" || object.name() == "Legend") {
        EXPECT_GE(pixels, kSmallestPixels) << path << " \"" << drawn.text->text() << "\"";
      }
      if (path.starts_with("Canvas/Page/Settings/") && object.name() == "Name") nameSizes.push_back(pixels);
      // A pill's text stays clear of its round ends: a third of its height in from each side.
      const engine::GameObject* button = object.parent();
      const auto* pillImage = button ? button->GetComponent<engine::Image>() : nullptr;
      const bool pillShaped =
          pillImage && pillImage->sprite() && pillImage->sprite()->name == "sprites/ui/button_pill";
      if (pillShaped && object.name() == "Text" && path.starts_with("Canvas/Page/")) {
        const Box pill = OnScreen(*button, space);
        const float inset = (pill.bottom - pill.top) / 3.0f;
        EXPECT_GE(drawn.box.x, pill.left + inset - kTolerance) << path << " \"" << drawn.text->text() << "\"";
        EXPECT_LE(drawn.box.x + drawn.box.w, pill.right - inset + kTolerance)
            << path << " \"" << drawn.text->text() << "\"";
      }
    }
    ASSERT_FALSE(nameSizes.empty());
    const auto [smallest, largest] = std::minmax_element(nameSizes.begin(), nameSizes.end());
    EXPECT_LE(*largest, *smallest * 1.03f) << "the settings' names at one size";

    std::vector<std::pair<std::string, Box>> buttons;
    engine::Scene& scene = *engine::SceneManager::activeScene();
    scene.Find("Canvas/Page")->Visit([&](engine::GameObject& object) {
      if (object.activeInHierarchy() && object.GetComponent<engine::Button>())
        buttons.emplace_back(ObjectPath::Of(object), OnScreen(object, space));
    });
    // A finger's size where the settings' column holds all its rows at that size a millimetre
    // apart; where it does not, the rows share the column evenly.
    const engine::GameObject& settings = *scene.Find("Canvas/Page/Settings");
    const Box column = OnScreen(settings, space);
    const float perRow = (column.bottom - column.top) / static_cast<float>(settings.childCount());
    const float finger = std::min(engine::Canvas::MinimumButton() / engine::Canvas::main()->unitsPerPixel(),
                                  perRow - pixelsPerMm);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const auto& [path, box] = buttons[i];
      if (path.starts_with("Canvas/Page/Settings/")) {
        EXPECT_GE(std::min(box.right - box.left, box.bottom - box.top), finger - kTolerance) << path;
      }
      for (std::size_t j = i + 1; j < buttons.size(); ++j) {
        const Box& other = buttons[j].second;
        const float apart = std::max(
            {other.left - box.right, box.left - other.right, other.top - box.bottom, box.top - other.bottom});
        EXPECT_GE(apart, kApartMm * pixelsPerMm - 0.5f) << path << " and " << buttons[j].first;
      }
    }
    const Box home = OnScreen(*scene.Find("Canvas/MenuButton"), space);
    for (const auto& drawn : platform.sceneRenderer().drawnTexts()) {
      if (!ObjectPath::Of(drawn.text->gameObject()).starts_with("Canvas/Page/")) continue;
      const bool clear = drawn.box.x >= home.right || drawn.box.x + drawn.box.w <= home.left ||
                         drawn.box.y >= home.bottom || drawn.box.y + drawn.box.h <= home.top;
      EXPECT_TRUE(clear) << ObjectPath::Of(drawn.text->gameObject()) << " under the way back";
    }
  }
}

// The objects a press or a drag reaches: active, drawn to be hit (or with a part that is), and
// taking the event; a button that is switched off does not count.
bool TakesPresses(const engine::GameObject& object) {
  bool takes = false;
  for (const auto& component : object.components()) {
    auto* c = component.get();
    if (auto* button = dynamic_cast<engine::Button*>(c); button && !button->interactable) return false;
    takes = takes || dynamic_cast<engine::IPointerDownHandler*>(c) ||
            dynamic_cast<engine::IPointerClickHandler*>(c) || dynamic_cast<engine::IBeginDragHandler*>(c);
  }
  if (!takes) return false;
  for (const engine::Graphic* g : object.GetComponentsInChildren<engine::Graphic>())
    if (g->raycastTarget()) return true;
  return false;
}

// The grown-ups' own controls (the menu's padlock, the grown-ups' page) must be on the screen
// but keep the size they were drawn at: no child is meant to press them.
bool ForGrownUps(const engine::GameObject& object) {
  return ObjectPath::Of(object) == "Canvas/GrownUps" ||
         (object.scene() && object.scene()->name() == "GrownUps");
}

void CheckReach(const engine::GameObject& object, const engine::sdl::ScreenSpace& space, float smallest,
                const std::string& where, std::vector<std::string>& faults) {
  if (!object.activeInHierarchy()) return;
  if (TakesPresses(object)) {
    const Box screen{0.0f, 0.0f, space.size().x, space.size().y};
    Box box = OnScreen(object, space);
    std::string label = where + " " + ObjectPath::Of(object) + " " + Describe(box);
    if (!box.Inside(screen)) faults.push_back(label + ": not wholly on the screen");
    if (!ForGrownUps(object) && std::min(box.right - box.left, box.bottom - box.top) < smallest - kTolerance)
      faults.push_back(label + ": smaller than " + std::to_string(smallest) + " pixels");
  }
  for (const auto& child : object.children()) CheckReach(*child, space, smallest, where, faults);
}

class ReachTest : public SceneWalk, public ::testing::Test {
 protected:
  void SetUp() override { Open(TextCatalogue::kEnglish); }
  void TearDown() override { Close(); }
};

TEST_F(ReachTest, EveryButtonIsOnTheScreenAndBigEnoughForAFinger) {
  std::vector<std::string> faults;
  for (Device device : kDevices) {
    engine::Runtime runtime;
    runtime.SetScreenInches(device.inches);
    engine::sdl::Platform platform(runtime, Headless(device.size));
    std::string at = std::to_string(device.size.width) + "x" + std::to_string(device.size.height);
    EveryScene(runtime, at, [&](const std::string& where) {
      engine::sdl::ScreenSpace space(
          {static_cast<float>(device.size.width), static_cast<float>(device.size.height)});
      engine::Canvas* canvas = engine::Canvas::main();
      if (!canvas) return;
      float smallest = engine::Canvas::MinimumButton() / canvas->unitsPerPixel();
      for (const auto& root : engine::SceneManager::activeScene()->roots())
        CheckReach(*root, space, smallest, where, faults);
    });
  }
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " buttons out of reach:" << all;
}

// A phone turned while a child plays: the scene is built again for its new way up, a piece its
// upright arrangement moves (the number keys into two rows, the balance's tray lower, the
// train's check button below its rack, the farm's cards into a grid ...) stands elsewhere, every
// button is in reach, and turned back the scene is as it was.
TEST_F(ReachTest, TurningTheScreenArrangesTheSceneForItsNewWayUp) {
  struct Turn {
    const char* scene;
    const char* moved;  // a piece the upright arrangement places elsewhere
  };
  const Turn kTurns[] = {{"Cookies", "Canvas/Numbers/5"}, {"FairBalance", "Canvas/Tray"},
                         {"TrainOrder", "Canvas/Blocks"}, {"NumberLine", "Canvas/Bars"},
                         {"Compare", "Canvas/LeftSide"},  {"MagicFarm", "Canvas/Cards/Card1"}};
  for (const Turn& turn : kTurns) {
    SCOPED_TRACE(turn.scene);
    engine::Runtime runtime;
    runtime.SetScreenInches(6.0f);
    engine::sdl::Platform platform(runtime, Headless({1920, 1080}));
    engine::SceneManager::LoadScene(turn.scene);
    auto settle = [&runtime] {
      for (int frame = 0; frame < 30; ++frame) runtime.Frame(1.0 / 60.0);
    };
    auto place = [&turn] {
      const engine::GameObject* moved = engine::SceneManager::activeScene()->Find(turn.moved, true);
      EXPECT_NE(moved, nullptr) << turn.moved;
      return moved ? moved->localPosition() : engine::Vector3{};
    };
    auto shown = [] {
      std::multiset<std::string> texts;
      for (const auto& root : engine::SceneManager::activeScene()->roots())
        for (const engine::Text* text : root->GetComponentsInChildren<engine::Text>())
          texts.insert(text->text());
      return texts;
    };
    settle();
    const engine::Vector3 landscape = place();
    const std::multiset<std::string> question = shown();

    runtime.SetScreenSize(1080, 1920);
    settle();
    ASSERT_EQ(engine::SceneManager::activeScene()->name(), turn.scene);
    EXPECT_NE(place(), landscape);
    EXPECT_EQ(shown(), question) << "turning the screen changed the question";
    std::vector<std::string> faults;
    engine::sdl::ScreenSpace space({1080.0f, 1920.0f});
    const float smallest = engine::Canvas::MinimumButton() / engine::Canvas::main()->unitsPerPixel();
    for (const auto& root : engine::SceneManager::activeScene()->roots())
      CheckReach(*root, space, smallest, "turned", faults);
    EXPECT_TRUE(faults.empty()) << faults.front();

    runtime.SetScreenSize(1920, 1080);
    settle();
    EXPECT_EQ(place(), landscape);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutTest, ::testing::Values("en", "it", "cs", "fi", "ru", "ca"),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

}  // namespace
}  // namespace wumblers
