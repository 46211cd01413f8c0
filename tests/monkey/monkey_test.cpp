// The monkey: random presses, moves, drags, releases and back keys over every scene of the
// scene list, with a fixed seed. Afterwards the app has not crashed, has logged no error
// beyond the content errors it logs by design, the scene still answers its way back, and an
// activity with answers (its row's `rightAnswer`) still accepts a right answer. New scenes
// and activities join by the scene list and their rows.
//
// The test command runs 10,000 events per scene with one seed. Other seeds and counts, by
// hand: WUMBLERS_MONKEY_SEED=123 WUMBLERS_MONKEY_EVENTS=50000 build/tests/monkey/monkey_tests
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "src/activities/activities.h"
#include "src/app/object_path.h"
#include "src/app/scene_list.h"
#include "src/navigation/exit_dialog.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

std::uint64_t Setting(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

const std::uint64_t kEvents = Setting("WUMBLERS_MONKEY_EVENTS", 10000);
const std::uint64_t kSeed = Setting("WUMBLERS_MONKEY_SEED", 16);

// Errors the app logs by design when content is missing or broken (a level file, a glyph
// set, an animation); input never causes them, and the shipped assets cause none.
bool IsContentError(const std::string& text) {
  for (const char* mark : {"level data line", "no level data at", "Glyph set", "could not be read"}) {
    if (text.find(mark) != std::string::npos) return true;
  }
  return false;
}

class Monkey {
 public:
  Monkey(engine::testing::Harness& h, std::uint64_t seed) : h_(h), random_(seed) {}

  // One random event: a press, a move, a release, a whole drag or the back key.
  void Event() {
    // Out of 100: presses 25, moves 30, releases 20, drags 23, back keys 2 (each leaves the
    // scene, so they are rare enough for a question set to get going in between).
    const int roll = Pick(100);
    if (roll < 25) {
      if (!down_) Press(Target());
    } else if (roll < 55) {
      Move(down_ && Pick(2) ? Near(at_) : Target());
    } else if (roll < 75) {
      if (down_) Release(Pick(3) ? at_ : Target());
    } else if (roll < 98) {
      if (!down_) Drag();
    } else {
      h_.BackKey();
    }
  }

  // Lets go of the pointer if it is held.
  void LetGo() {
    if (down_) Release(at_);
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

  // Half the time an object that takes presses or drags, else any object or any point.
  engine::Vector2 Target() {
    std::vector<engine::GameObject*> handlers, all;
    h_.scene().Visit(
        [&](engine::GameObject& o) {
          if (!o.activeInHierarchy()) return;
          all.push_back(&o);
          for (const auto& c : o.components()) {
            if (dynamic_cast<engine::IPointerDownHandler*>(c.get()) ||
                dynamic_cast<engine::IBeginDragHandler*>(c.get())) {
              handlers.push_back(&o);
              break;
            }
          }
        },
        false);
    const int kind = Pick(4);
    const auto& from = kind < 2 && !handlers.empty() ? handlers : all;
    if (kind == 3 || from.empty()) {
      engine::Vector2 screen = h_.runtime().screenSize();
      return {Uniform(0.0f, screen.x), Uniform(0.0f, screen.y)};
    }
    return Near(h_.ScreenPointOf(*from[static_cast<std::size_t>(Pick(static_cast<int>(from.size())))]));
  }
  engine::Vector2 Near(engine::Vector2 p) {
    return {p.x + Uniform(-40.0f, 40.0f), p.y + Uniform(-40.0f, 40.0f)};
  }

  // Quitting ends the app, not the monkey's run: a press that would confirm it is not made
  // (without that press, no release can click it either).
  static bool Quits(engine::Vector2 p) {
    engine::GameObject* hit = engine::EventSystem::RaycastScreen(p);
    return hit && ObjectPath::Of(*hit).find("ExitDialog/Card/Yes") != std::string::npos;
  }

  void Press(engine::Vector2 p) {
    if (Quits(p)) return;
    h_.PressScreen(p);
    down_ = true;
    at_ = p;
  }
  void Move(engine::Vector2 p) {
    h_.MoveScreen(p);
    at_ = p;
  }
  void Release(engine::Vector2 p) {
    h_.ReleaseScreen(p);
    down_ = false;
    at_ = p;
  }
  void Drag() {
    engine::Vector2 from = Target();
    engine::Vector2 to = Target();
    Press(from);
    if (!down_) return;
    const int frames = 1 + Pick(12);
    for (int i = 1; i <= frames; ++i) Move(engine::Vector2::Lerp(from, to, i / static_cast<float>(frames)));
    Release(to);
  }

  engine::testing::Harness& h_;
  std::mt19937_64 random_;
  bool down_ = false;
  engine::Vector2 at_{};
};

class MonkeyTest : public testing::ActivityFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    ActivityFixture::SetUp();
    engine::Log::SetSink({});  // the lines are read here, not printed
  }
  void TearDown() override {
    engine::Log::SetDefaultSink();
    ActivityFixture::TearDown();
  }

  // The active scene is `scene`, entered again (as a child comes back) when it was left.
  void Return(const std::string& scene) {
    if (engine::SceneManager::ActiveSceneName() == scene) return;
    h_.Load(scene);
    h_.Step();
  }

  // The first error line since the log was last cleared that is not a content error, or none.
  static const engine::LogLine* UnexpectedError() {
    for (const engine::LogLine& line : engine::Log::Lines()) {
      if (line.level == engine::LogLevel::Error && !IsContentError(line.text)) return &line;
    }
    return nullptr;
  }

  // The scene's way back still works: the menu button (or the back key) to the menu, the
  // menu's back key opens or closes its exit dialog, the logo goes on to the menu.
  void ExpectStillAnswers(const std::string& scene) {
    h_.StepSeconds(2.0);  // an activity chosen on the menu loads behind its panel
    Return(scene);
    if (scene == "Logo") {
      StepUntilScene("Menu", 5.0);
    } else if (scene == "Menu") {
      auto* dialog = h_.scene().FindObjectOfType<ExitDialog>(true);
      ASSERT_NE(dialog, nullptr);
      const bool open = dialog->isOpen();
      h_.BackKey();
      h_.StepSeconds(0.5);
      EXPECT_NE(dialog->isOpen(), open);
    } else {
      // The menu button where nothing stands over it, else the back key, which closes what
      // stands over it first.
      engine::GameObject& button = Get("Canvas/MenuButton");
      engine::GameObject* hit = engine::EventSystem::RaycastScreen(h_.ScreenPointOf(button));
      if (hit && hit->GetComponentInParent<engine::Button>() == button.GetComponent<engine::Button>()) {
        h_.Tap(button);
      } else {
        for (int i = 0; i < 3 && engine::SceneManager::ActiveSceneName() != "Menu"; ++i) {
          h_.BackKey();
          h_.StepSeconds(0.5);
        }
      }
      StepUntilScene("Menu", 2.0);
    }
  }

  // A right answer to the question on show lights its star (or wins the set). Where a turn
  // starts with a tap of its own (the farm's start button), the first gestures start it and
  // the next ones answer it. It is given after a pause, as a child's would be: a verdict on
  // the monkey's last drop empties the slots 0.1 s later, and a tile on its way then would
  // be thrown away with them.
  void ExpectRightAnswerAccepted(const std::string& scene, const Activity& activity) {
    constexpr int kGesturesToAStar = 2;
    Return(scene);
    h_.StepSeconds(0.5);
    const int stars = AnimationSounds::c_star;
    auto starLit = [&] {
      engine::GameObject* win = h_.Find("Canvas/WinPanel");
      return AnimationSounds::c_star > stars || (win && win->activeInHierarchy());
    };
    for (int round = 0; round < kGesturesToAStar && !starLit(); ++round) {
      ASSERT_TRUE(h_.StepUntil([&] { return !activity.rightAnswer().empty(); }, 30.0))
          << "no question to answer in " << scene;
      ASSERT_TRUE(AnswerRightly());
      h_.StepUntil(starLit, 5.0);
    }
    EXPECT_TRUE(starLit()) << "a right answer in " << scene << " lit no star";
  }
};

TEST_P(MonkeyTest, RandomInputLeavesTheSceneWorking) {
  const std::string& scene = GetParam();
  const auto& names = SceneList::Names();
  const auto index = static_cast<std::uint64_t>(std::find(names.begin(), names.end(), scene) - names.begin());
  const std::uint64_t seed = kSeed * 1000 + index;
  SCOPED_TRACE("seed " + std::to_string(kSeed) + " (scene seed " + std::to_string(seed) + ")");
  engine::Random::Seed(seed);
  GameController::Level = 1 + static_cast<int>(index % 5);

  h_.Load(scene);
  h_.Step();
  Monkey monkey(h_, seed);
  int returns = 0;
  for (std::uint64_t event = 0; event < kEvents; ++event) {
    engine::Log::Clear();  // the log keeps a bounded tail: each event is read on its own
    monkey.Event();
    if (engine::SceneManager::ActiveSceneName() != scene) {
      monkey.LetGo();
      Return(scene);
      ++returns;
    }
    if (const engine::LogLine* error = UnexpectedError()) {
      FAIL() << "event " << event << " in " << engine::SceneManager::ActiveSceneName() << ": " << error->text;
    }
  }
  engine::Log::Clear();
  monkey.LetGo();
  h_.Step(2);  // a back key's load lands a frame later
  RecordProperty("returns", returns);
  ASSERT_FALSE(h_.runtime().quitRequested());

  if (const Activity* activity = Activities::Of(scene); activity && activity->rightAnswer) {
    ExpectRightAnswerAccepted(scene, *activity);
  }
  ExpectStillAnswers(scene);
  const engine::LogLine* error = UnexpectedError();
  EXPECT_EQ(error, nullptr) << error->text;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyTest, ::testing::ValuesIn(SceneList::Names()),
                         [](const auto& testInfo) { return testInfo.param; });

}  // namespace
}  // namespace wumblers
