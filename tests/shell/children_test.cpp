// Several children on one device: each plays with a monster, progress, first plays and
// learned digits of their own; the menu asks who is playing; the grown-ups' page adds,
// renames and removes children; a store of the version before children is the first child's.
#include "src/shell/children.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/canvas.h"
#include "src/glyphs/input/digit_reader.h"
#include "src/handwriting/drawing_pad.h"
#include "src/handwriting/learned_digits.h"
#include "src/shell/instructions.h"
#include "src/shell/monster_manager.h"
#include "src/shell/progress_store.h"
#include "src/shell/show_me_hand.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers::testing {
namespace {

using engine::KeyValueStore;
using Orvik::GlyphRecognition::DigitReader;
using Orvik::GlyphRecognition::DrawingPad;
using Orvik::GlyphRecognition::LearnedDigits;

class ChildrenTest : public ActivityFixture {
 protected:
  void SetUp() override {
    ActivityFixture::SetUp();
    for (std::int64_t child : {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}})
      LearnedDigits::Forget(child);
  }
  void TearDown() override {
    Children::ForgetChoice();
    if (const auto reader = DrawingPad::MadeScenesReader()) reader->Forget();
    ActivityFixture::TearDown();
  }
  // Plays `scene` at `level` until one more answer is recorded.
  void PlayOneAnswer(const std::string& scene, int level) {
    const std::size_t before = ProgressStore::Answers().size();
    EnterScene(scene, level);
    ASSERT_TRUE(h_.StepUntil(
        [&] {
          AnswerRightly();
          h_.StepSeconds(0.3);
          return ProgressStore::Answers().size() > before;
        },
        60.0))
        << scene;
  }
  // A monster of the child playing, stored as the builder stores it.
  static void StoreMonster(int body) {
    KeyValueStore::SetInt(Children::Key(MonsterManager::kSelectedKey), 1);
    for (const char* key : MonsterManager::kKeys) KeyValueStore::SetInt(Children::Key(key), 0);
    KeyValueStore::SetInt(Children::Key("Bodies"), body);
  }
  // The body variant the menu's corner monster shows.
  int MenuBody() {
    auto& bodies = Get("Canvas/MyMonster/Bodies");
    for (int i = 0; i < bodies.childCount(); ++i)
      if (bodies.GetChild(i).activeSelf()) return i;
    return -1;
  }
  // A digit the pad learned of the child playing, as a right answer confirms it.
  static void LearnSeven() {
    const auto reader = DrawingPad::ScenesReader();
    ASSERT_TRUE(reader);
    LearnedDigits::Confirm({{{0.0f, 0.5f}, {0.5f, 0.5f}, {0.1f, -0.5f}}}, 7);
  }
  static int Learned() { return DrawingPad::MadeScenesReader()->RememberedCount(); }
  static std::string Activities(std::int64_t child) {
    std::string names;
    for (const auto& s : ProgressStore::Summaries(child)) names += s.activity + " ";
    return names;
  }
  static engine::Rect OnScreen(const engine::GameObject& object) {
    engine::Vector2 corners[4];
    object.GetWorldCorners(corners);
    const engine::Vector2 a = engine::Camera::WorldToScreenPoint(engine::Vector3(corners[0]));
    const engine::Vector2 b = engine::Camera::WorldToScreenPoint(engine::Vector3(corners[2]));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
  }
  void TypeOnKeyboard(const std::string& text) {
    h_.runtime().QueueText(text);
    h_.Step();
  }
};

TEST_F(ChildrenTest, TwoChildrenPlayingSeeOnlyTheirOwnFiguresMonsterFirstPlaysAndDigits) {
  const std::int64_t first = Children::Current();
  StoreMonster(2);
  LearnSeven();
  PlayOneAnswer("Cookies", 2);
  KeyValueStore::SetInt(Children::Key(ShowMeHand::ShownKey("Cookies")), 1);

  const std::optional<std::int64_t> second = Children::Add("Ada");
  ASSERT_TRUE(second);
  EXPECT_EQ(Children::Current(), *second) << "a child just added plays";
  EXPECT_EQ(Learned(), 0) << "the pad knows nothing of the new child's hand";
  EXPECT_FALSE(KeyValueStore::HasKey(Children::Key(MonsterManager::kSelectedKey))) << "no monster yet";
  EXPECT_EQ(KeyValueStore::GetInt(Children::Key(ShowMeHand::ShownKey("Cookies"))), 0)
      << "a first play to come";
  StoreMonster(4);
  PlayOneAnswer("Counting", 1);

  EXPECT_EQ(Activities(first), "Cookies ");
  EXPECT_EQ(Activities(*second), "Counting ");
  h_.Load("Menu");
  h_.Step();
  EXPECT_EQ(MenuBody(), 4);
  EXPECT_FALSE(std::filesystem::exists(LearnedDigits::FilePath(*second)));

  Children::Choose(first);
  EXPECT_EQ(Learned(), 1) << "the first child's hand again";
  h_.Load("Menu");
  h_.Step();
  EXPECT_EQ(MenuBody(), 2);
  DigitReader fresh = DigitReader::Default(WUMBLERS_ASSETS_DIR);
  EXPECT_EQ(LearnedDigits::Load(fresh), 1);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ChildrenTest, RemovingAChildLeavesTheOtherWhole) {
  const std::int64_t first = Children::Current();
  StoreMonster(3);
  LearnSeven();
  ProgressStore::RecordAnswerAndSet({1, "Cookies", 1, true, 2.0, first}, {1, "Cookies", 1, first});
  KeyValueStore::SetInt(Children::Key(ShowMeHand::ShownKey("Cookies")), 1);
  const std::int64_t second = *Children::Add("Ada");
  StoreMonster(5);
  LearnSeven();
  ProgressStore::RecordAnswer({2, "Counting", 1, true, 2.0, second});
  KeyValueStore::SetInt(Children::Key(ShowMeHand::ShownKey("Counting")), 1);

  ASSERT_TRUE(Children::Remove(second));
  EXPECT_EQ(Children::Current(), first) << "the first child plays";
  EXPECT_EQ(ProgressStore::Children(), (std::vector<ProgressStore::Child>{{first, ""}}));
  EXPECT_TRUE(ProgressStore::Summaries(second).empty());
  EXPECT_FALSE(std::filesystem::exists(LearnedDigits::FilePath(second)));
  EXPECT_FALSE(KeyValueStore::HasKey(Children::Key(second, MonsterManager::kSelectedKey)));
  EXPECT_FALSE(KeyValueStore::HasKey(Children::Key(second, "Bodies")));
  EXPECT_FALSE(KeyValueStore::HasKey(Children::Key(second, ShowMeHand::ShownKey("Counting"))));

  ASSERT_EQ(ProgressStore::Answers().size(), 1u);
  EXPECT_EQ(ProgressStore::Summaries(first)[0].sets, 1);
  EXPECT_EQ(KeyValueStore::GetInt(Children::Key(first, "Bodies")), 3);
  EXPECT_EQ(KeyValueStore::GetInt(Children::Key(first, ShowMeHand::ShownKey("Cookies"))), 1);
  EXPECT_EQ(Learned(), 1);
  EXPECT_TRUE(std::filesystem::exists(LearnedDigits::FilePath(first)));
  EXPECT_FALSE(Children::Remove(first)) << "the last child stays";

  const std::int64_t third = *Children::Add("");
  EXPECT_GT(third, second) << "a removed child's id is never given again";
}

// A store and learned digits written by the version before children open as the first child
// with the same monster, figures, first plays and learned digits.
TEST_F(ChildrenTest, AStoreOfTheVersionBeforeChildrenOpensAsTheFirstChild) {
  KeyValueStore::Close();
  ProgressStore::Close();
  const std::filesystem::path fixture =
      std::filesystem::path(WUMBLERS_ASSETS_DIR).parent_path() / "tests/shell/fixtures/store_v3";
  for (const char* file : {"store.sqlite", "learned-digits.json"})
    std::filesystem::copy_file(fixture / file, KeyValueStore::filePath().parent_path() / file,
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(Children::Count(), 1);
  h_.Load("Menu");
  h_.Step();
  EXPECT_FALSE(Get("Canvas/WhoIsPlaying").activeSelf()) << "one child: nothing asked";
  EXPECT_FALSE(Get("Canvas/SwitchChild").activeSelf());
  EXPECT_TRUE(Get("Canvas/MyMonster").activeSelf());
  EXPECT_FALSE(Get("Canvas/MonstersPanel").activeSelf());
  EXPECT_EQ(MenuBody(), 2);
  EXPECT_TRUE(Get("Canvas/MyMonster/Eyes/1").activeSelf());
  EXPECT_TRUE(Get("Canvas/MyMonster/MouthandNoses/3").activeSelf());
  std::vector<ProgressStore::Summary> cookies = ProgressStore::Summaries(Children::Current());
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].activity, "Cookies");
  EXPECT_EQ(cookies[0].answers, 3);
  EXPECT_EQ(KeyValueStore::GetInt(Children::Key(ShowMeHand::ShownKey("Cookies"))), 1);
  DigitReader reader = DigitReader::Default(WUMBLERS_ASSETS_DIR);
  EXPECT_EQ(LearnedDigits::Load(reader), 3);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// With two children the first menu of a run asks who is playing; the child chosen is the
// corner monster, and the button beside it asks again.
TEST_F(ChildrenTest, TheMenuAsksWhoIsPlayingOnceARun) {
  StoreMonster(1);
  const std::int64_t second = *Children::Add("Ada");
  StoreMonster(5);
  Children::ForgetChoice();  // a new run
  h_.Load("Menu");
  h_.Step();
  ASSERT_TRUE(Get("Canvas/WhoIsPlaying").activeSelf());
  EXPECT_FALSE(Get("Canvas/MonstersPanel").activeSelf());
  ASSERT_FALSE(h_.playedClips().empty());
  EXPECT_EQ(h_.playedClips().back().clip, Instructions::ClipPath(Instruction::who_is_playing)) << "said too";
  EXPECT_EQ(TextOf("Canvas/WhoIsPlaying/Child0/Name"), "Child 1");
  EXPECT_EQ(TextOf("Canvas/WhoIsPlaying/Child1/Name"), "Ada");
  EXPECT_TRUE(Get("Canvas/WhoIsPlaying/Child1/Monster/Bodies/5").activeSelf());
  h_.Tap(Get("Canvas/WhoIsPlaying/Child1"));
  EXPECT_FALSE(Get("Canvas/WhoIsPlaying").activeSelf());
  EXPECT_EQ(Children::Current(), second);
  EXPECT_EQ(MenuBody(), 5);
  ASSERT_TRUE(Get("Canvas/SwitchChild").activeInHierarchy());

  h_.Load("Menu");  // back from an activity: not asked again
  h_.Step();
  EXPECT_FALSE(Get("Canvas/WhoIsPlaying").activeSelf());
  h_.Tap(Get("Canvas/SwitchChild"));
  ASSERT_TRUE(Get("Canvas/WhoIsPlaying").activeSelf());
  h_.Tap(Get("Canvas/WhoIsPlaying/Child0"));
  EXPECT_EQ(MenuBody(), 1);
}

// At every screen shape, each child's button lies whole on the screen, clear of the others,
// and a tap on it chooses that child.
TEST_F(ChildrenTest, WhoIsPlayingFitsEveryScreen) {
  for (int i = 0; i < 6; ++i) Children::Add("Child named " + std::to_string(i));
  for (auto [w, h] :
       {std::pair{1440, 1080}, {1920, 1080}, {2160, 1080}, {768, 1024}, {1080, 1920}, {1170, 2532}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    h_.runtime().SetScreenSize(w, h);
    Children::ForgetChoice();
    h_.Load("Menu");
    h_.Step(2);
    ASSERT_TRUE(Get("Canvas/WhoIsPlaying").activeSelf());
    std::vector<engine::Rect> rects;
    for (int c = 0; c < 7; ++c) {
      engine::Rect r = OnScreen(Get("Canvas/WhoIsPlaying/Child" + std::to_string(c)));
      EXPECT_GE(r.x, 0.0f);
      EXPECT_GE(r.y, 0.0f);
      EXPECT_LE(r.x + r.width, static_cast<float>(w));
      EXPECT_LE(r.y + r.height, static_cast<float>(h));
      EXPECT_GE(r.width, 0.07f * std::min(w, h)) << "a big target";
      for (const engine::Rect& other : rects) EXPECT_FALSE(r.Overlaps(other)) << c;
      rects.push_back(r);
    }
    h_.Tap(Get("Canvas/WhoIsPlaying/Child6"));
    EXPECT_EQ(ProgressStore::ChildLabel(Children::Current()), "Child named 5");
  }
}

// The page adds a child (their monster, then their name typed on the keyboard), shows the
// chosen child's figures, renames, removes after asking, and starts over for one child or
// for every child.
TEST_F(ChildrenTest, TheGrownUpsPageAddsRenamesAndRemovesChildren) {
  ProgressStore::RecordAnswer({1, "Cookies", 1, true, 2.0, Children::Current()});
  h_.Load("GrownUps");
  h_.Step();
  EXPECT_TRUE(Get("Canvas/Page/Children/Child0/Chosen").activeSelf());
  EXPECT_FALSE(Get("Canvas/Page/Remove").activeSelf()) << "the only child stays";
  h_.Tap(Get("Canvas/Page/Children/Add"));
  ASSERT_TRUE(Get("Canvas/MonstersPanel").activeSelf());
  h_.Tap(Get("Canvas/MonstersPanel/Card/Next"));
  h_.Tap(Get("Canvas/MonstersPanel/Card/Done"));
  ASSERT_TRUE(Get("Canvas/NamePanel").activeSelf());
  TypeOnKeyboard("Zoë");
  TypeOnKeyboard("x\b");
  EXPECT_EQ(TextOf("Canvas/NamePanel/Card/Field/Text"), "Zoë|");
  TypeOnKeyboard("\n");
  h_.Step();
  ASSERT_EQ(ProgressStore::Children().size(), 2u);
  EXPECT_EQ(ProgressStore::Children()[1].name, "Zoë");
  EXPECT_EQ(KeyValueStore::GetInt(Children::Key("Bodies")), 1) << "the monster built for them";
  EXPECT_EQ(TextOf("Canvas/Page/Children/Child1/Name"), "Zoë");
  EXPECT_TRUE(Get("Canvas/Page/Children/Child1/Chosen").activeSelf());
  EXPECT_EQ(TextOf("Canvas/Page/Progress/Empty"), "Nothing played yet.") << "the new child's figures";

  h_.Tap(Get("Canvas/Page/Rename"));
  TypeOnKeyboard("\b\b\b\b");
  h_.Tap(Get("Canvas/RenamePanel/Card/Ok"));
  h_.Step();
  EXPECT_EQ(TextOf("Canvas/Page/Children/Child1/Name"), "Child 2") << "a name may be empty";

  h_.Tap(Get("Canvas/Page/Children/Child0"));
  h_.Step();
  EXPECT_EQ(TextOf("Canvas/Page/Progress/Cookies/Level1/Share"), "100%");
  h_.Tap(Get("Canvas/Page/Settings/Actions/StartOver"));
  h_.Tap(Get("Canvas/ConfirmStartOver/Card/Yes"));
  EXPECT_TRUE(ProgressStore::Answers().empty()) << "this child's";
  EXPECT_EQ(ProgressStore::Children().size(), 2u);

  h_.Tap(Get("Canvas/Page/Children/Child1"));
  h_.Step();
  ProgressStore::RecordAnswer({1, "Cookies", 1, true, 2.0, Children::Current()});
  h_.Tap(Get("Canvas/Page/Remove"));
  ASSERT_TRUE(Get("Canvas/ConfirmRemove").activeSelf());
  h_.Tap(Get("Canvas/ConfirmRemove/Card/No"));
  EXPECT_EQ(ProgressStore::Children().size(), 2u) << "asked first";
  h_.Tap(Get("Canvas/Page/Remove"));
  h_.Tap(Get("Canvas/ConfirmRemove/Card/Yes"));
  h_.Step();
  EXPECT_EQ(ProgressStore::Children().size(), 1u);
  EXPECT_TRUE(ProgressStore::Answers().empty());
  EXPECT_FALSE(Get("Canvas/Page/Children/Child0/Name").GetComponent<engine::Text>()->text().empty());
}

// A class has more children than the row holds: it shows the chosen child, and a choice of
// them all.
TEST_F(ChildrenTest, AClassChoosesAmongAllItsChildrenOnThePage) {
  for (int i = 0; i < 24; ++i) Children::Add("Pupil " + std::to_string(i + 2));
  h_.Load("GrownUps");
  h_.Step();
  EXPECT_TRUE(Get("Canvas/Page/Children/Child24/Chosen").activeSelf()) << "the child added last";
  EXPECT_EQ(h_.Find("Canvas/Page/Children/Child0"), nullptr);
  h_.Tap(Get("Canvas/Page/Children/Choose"));
  ASSERT_TRUE(Get("Canvas/WhoIsPlaying").activeSelf());
  h_.Tap(Get("Canvas/WhoIsPlaying/Child7"));
  h_.Step();
  EXPECT_EQ(TextOf("Canvas/Page/Children/Child7/Name"), "Pupil 8");
}

}  // namespace
}  // namespace wumblers::testing
