// The help of every activity for children who cannot read: the spoken instruction (by itself
// on first entry, again from the speaker button, never over a number) and the "show me" hand,
// which replays the row's right answer without answering.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/cookies/cookie_setup.h"
#include "src/activities/sequence/number_line/light_setup.h"
#include "src/activities/sequence/spheres/tracing_progress.h"
#include "src/activities/sequence/train_order/circus_setup.h"
#include "src/shell/activity_help.h"
#include "src/shell/activity_hud.h"
#include "src/shell/clip_queue.h"
#include "src/shell/instruction_voice.h"
#include "src/shell/instructions.h"
#include "src/shell/progress_store.h"
#include "src/shell/settings.h"
#include "src/shell/show_me_hand.h"
#include "src/shell/ui_kit.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers::testing {
namespace {

// The scenes on the menu, with whether their row gives gestures to show.
std::vector<std::string> MenuScenes(bool withAnswers) {
  // gtest calls this while registering the parameterised tests, before any SetUp, so it can use
  // nothing that a fixture prepares. Scenes without a picture are left out, and with withAnswers
  // also those whose activity has no rightAnswer.
  std::vector<std::string> scenes;
  for (const Activity& activity : Activities::All())
    for (const Activity::Scene& scene : activity.scenes)
      if (!scene.picture.empty() && (!withAnswers || activity.rightAnswer)) scenes.push_back(scene.name);
  return scenes;
}

// Serves two parameterised suites through the aliases below and the plain TEST_F cases as well.
// The plain ones have no parameter, so they must not call GetParam.
class HelpTest : public ActivityFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    ActivityFixture::SetUp();
    // This record is static and outlives a scene. Left filled by an earlier test, it would make a
    // first entry look like a later one, and the instruction would not be said by itself.
    InstructionVoice::heard.clear();
  }
  void TearDown() override {
    InstructionVoice::heard.clear();
    ActivityFixture::TearDown();
  }

  // Empty when the active scene has no help, when its help has no showMe, or when showMe has
  // nothing to show at the moment. The tests therefore use a non-empty answer as the sign that a
  // question is open.
  std::vector<Gesture> Gestures() {
    const ActivityHelp* help = ActivityHelps::For(engine::SceneManager::ActiveSceneName());
    return help && help->showMe ? help->showMe() : std::vector<Gesture>{};
  }
  bool QuestionReady(double seconds = 30.0) {
    return h_.StepUntil([&] { return !Gestures().empty(); }, seconds);
  }
  // Picks clips by the object that played them, so counted numbers and sound effects from other
  // objects do not appear here.
  std::vector<std::string> InstructionsHeard() const {
    std::vector<std::string> clips;
    for (const auto& c : PlayedOn(InstructionVoice::kObjectName)) clips.push_back(c.clip);
    return clips;
  }
  ShowMeHand& Hand() {
    return *Get("Canvas/" + std::string(ShowMeHand::kObjectName)).GetComponent<ShowMeHand>();
  }
  // The place, colours and text of every piece the gestures name, and of what lies below them.
  std::map<std::string, std::string> Look(const std::vector<Gesture>& gestures) {
    // Keyed by object path, so two of these maps can be compared piece by piece, before and after
    // the hand has played.
    std::map<std::string, std::string> look;
    for (const Gesture& g : gestures) {
      for (const std::string& path : {g.from, g.to}) {
        // A gesture may leave one of its ends empty, and an empty path names no object to look up.
        if (path.empty()) continue;
        Get(path).Visit(
            [&](engine::GameObject& object) {
              std::string& entry = look[ObjectPath::Of(object)];
              auto p = object.position();
              // Assigned, not appended: an object reached twice, say as the end of two gestures,
              // starts its description afresh instead of doubling it.
              entry =
                  std::to_string(p.x) + "," + std::to_string(p.y) + (object.activeSelf() ? " on" : " off");
              // An object may have an image, a text, both or neither. A missing component stays
              // null through the cast and is skipped below.
              for (engine::Graphic* graphic :
                   {static_cast<engine::Graphic*>(object.GetComponent<engine::Image>()),
                    static_cast<engine::Graphic*>(object.GetComponent<engine::Text>())}) {
                if (!graphic) continue;
                engine::Color c = graphic->color();
                entry += " " + std::to_string(c.r) + "/" + std::to_string(c.g) + "/" + std::to_string(c.b) +
                         "/" + std::to_string(c.a);
              }
              if (auto* text = object.GetComponent<engine::Text>()) entry += " '" + text->text() + "'";
            },
            true);
      }
    }
    return look;
  }
};

using SpokenHelp = HelpTest;
using ShowMe = HelpTest;

TEST_P(SpokenHelp, SaysItsInstructionOnceByItselfAndAgainFromTheSpeakerButton) {
  // The second argument is the level. The short step afterwards lets the scene start before its
  // instruction is asked for.
  EnterScene(GetParam(), 1);
  h_.StepSeconds(0.1);
  std::optional<Instruction> expected = ActivityHelps::Current(GetParam());
  ASSERT_TRUE(expected) << "every activity on the menu says what to do";
  ASSERT_TRUE(h_.StepUntil([&] { return !InstructionsHeard().empty(); }, 30.0)) << "said by itself";
  expected = ActivityHelps::Current(GetParam());  // the question on show decides the variant
  // Comparing the whole list, not just its last clip, also proves that the sentence was said only
  // once up to here.
  EXPECT_EQ(InstructionsHeard(), std::vector<std::string>{Instructions::ClipPath(*expected)});
  EXPECT_EQ(Errors(), std::vector<std::string>{});

  // Left and entered again in the same run: not said again by itself; the button says it.
  h_.StepSeconds(15.0);
  // The count is taken just before the tap, so the wait below ends on a clip the button caused and
  // not on the one said at entry.
  std::size_t heard = InstructionsHeard().size();
  h_.Tap(Get("Canvas/SpeakButton"));
  ASSERT_TRUE(h_.StepUntil([&] { return InstructionsHeard().size() > heard; }, 10.0));
  EXPECT_EQ(InstructionsHeard().back(), Instructions::ClipPath(*ActivityHelps::Current(GetParam())));
}

TEST_P(SpokenHelp, StaysQuietByItselfWhenTheGrownUpsTurnItOff) {
  // The flag is changed before the scene is entered, because the instruction could otherwise start
  // before the change.
  Settings::SetFlag(Settings::kInstructions, false);
  EnterScene(GetParam(), 1);
  h_.StepSeconds(12.0);
  EXPECT_EQ(InstructionsHeard(), std::vector<std::string>{});
  // Put back for whatever runs next. The check above is an EXPECT, so this line is reached even
  // when it fails.
  Settings::SetFlag(Settings::kInstructions, true);
}

// The scene name becomes the end of the test's name, so menu scenes need names that are unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Menu, SpokenHelp, ::testing::ValuesIn(MenuScenes(false)),
                         [](const auto& testInfo) { return testInfo.param; });

TEST_F(HelpTest, NeverTalksOverANumber) {
  // Cookies counts its cookies aloud first: the instruction begins after the last count ends.
  EnterScene("Cookies", 1);
  // Stepping stops as soon as the instruction is heard, so the clips examined below are those
  // begun up to that moment.
  ASSERT_TRUE(h_.StepUntil([&] { return !InstructionsHeard().empty(); }, 30.0));
  const engine::PlayedClip said = PlayedOn(InstructionVoice::kObjectName).front();
  for (const auto& clip : h_.playedClips()) {
    // Leaves out the instruction's own source and clips that are not speech, since effects may
    // overlap the sentence.
    if (clip.source == said.source || clip.clip.find("/voice/") == std::string::npos) continue;
    auto length = engine::Resources::LoadAudioClip(clip.clip)->length;
    // A clip's end is its start plus its length: a number begun at 2.0 s and lasting 0.5 s needs
    // the sentence to start at 2.5 s or later. The small allowance absorbs rounding.
    EXPECT_LE(clip.time + length, said.time + 1e-6) << clip.clip << " still spoken";
  }
  // A number about to be spoken silences the sentence.
  auto* voice = engine::FindObjectOfType<InstructionVoice>();
  // Without this check the silence expected below would prove nothing, as the sentence might
  // simply have ended.
  ASSERT_TRUE(voice->speaking());
  CookieSetup::instance->PlayNumber("3");
  h_.Step(2);
  EXPECT_FALSE(voice->speaking());
  // Waits for the spoken number to leave the queue, so the test does not end with it pending.
  EXPECT_TRUE(h_.StepUntil([] { return CookieSetup::instance->clipQueue.empty(); }, 2.0));
}

TEST_F(HelpTest, TheVariantFollowsTheRuleOfTheQuestionOnShow) {
  struct Case {
    std::string scene;
    std::function<void()> set;
    Instruction expected;
  };
  const std::vector<Case> cases = {
      {"TrainOrder", [] { CircusSetup::type = 0; }, Instruction::train_podiums},
      {"TrainOrder", [] { CircusSetup::type = 2; }, Instruction::train_up},
      {"TrainOrder", [] { CircusSetup::type = 3; }, Instruction::train_down},
      {"NumberLine", [] { Light_Setup::ans = 0; }, Instruction::number_line_zero},
      {"NumberLine", [] { Light_Setup::ans = 3; }, Instruction::number_line},
      {"QuickMultiply", [] {}, Instruction::quick_multiply},
      {"NumberTracing", [] { TracingProgress::currentShape = 0; }, Instruction::spheres},
      {"NumberTracing", [] { TracingProgress::currentShape = 4; }, Instruction::spheres_dots},
      {"NumberTracing", [] { TracingProgress::currentShape = 10; }, Instruction::spheres},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(ActivityHelps::Current(c.scene), c.expected) << c.scene;
  }
  CircusSetup::type = 0;
  Light_Setup::ans = 0;
  TracingProgress::currentShape = 0;
}

TEST_F(HelpTest, EveryInstructionHasItsSentenceAndItsClip) {
  for (Instruction instruction : Instructions::All()) {
    const std::string_view id = Instructions::Id(instruction);
    EXPECT_FALSE(Instructions::Text(instruction).empty()) << id;
    EXPECT_EQ(Instructions::FromId(id), instruction);
    EXPECT_TRUE(engine::Resources::LoadAudioClip(Instructions::ClipPath(instruction))) << id;
  }
}

TEST_P(ShowMe, ShowsTheAnswerWithoutAnsweringAndLeavesEverythingAsItWas) {
  EnterScene(GetParam(), 5);
  ASSERT_TRUE(QuestionReady());
  h_.StepSeconds(1.0);
  const std::vector<bool> stars = LitStars();
  const std::size_t answers = ProgressStore::Answers().size();
  std::vector<std::string> before;
  // Both paths are joined into one string, so the comparison afterwards covers the number of
  // gestures, their order and their ends.
  for (const Gesture& g : Gestures()) before.push_back(g.from + ">" + g.to);
  // The gestures are kept so that the second Look visits the same paths as the first, even if
  // showMe were to answer differently by then.
  const std::vector<Gesture> gestures = Gestures();
  const auto look = Look(gestures);

  h_.Tap(Get("Canvas/ShowMeButton"));
  ASSERT_TRUE(Hand().showing());
  // One travel time and a little more puts the check in the middle of the show, after the hand has
  // had time to move.
  h_.StepSeconds(ShowMeHand::kTravelSeconds + 0.3);
  EXPECT_TRUE(Get("Canvas/ShowMe/Hand").activeInHierarchy()) << "the hand is on show";
  ASSERT_TRUE(h_.StepUntil([&] { return !Hand().showing(); }, 60.0));
  h_.Step(2);

  EXPECT_EQ(LitStars(), stars) << "no star lit";
  EXPECT_EQ(ProgressStore::Answers().size(), answers) << "nothing recorded";
  std::vector<std::string> after;
  for (const Gesture& g : Gestures()) after.push_back(g.from + ">" + g.to);
  EXPECT_EQ(after, before) << "the question is still open, as it was";
  const auto lookAfter = Look(gestures);
  // at() throws when a path is gone, so a piece that was removed or moved to another parent fails
  // the test as well as one that changed its look.
  for (const auto& [path, was] : look) EXPECT_EQ(lookAfter.at(path), was) << path << " went back";
  // Pieces carried by the hand are copies placed under this object, so a second child would be a
  // copy left behind.
  EXPECT_EQ(Get("Canvas/ShowMe").childCount(), 1) << "only the hand, put away";
  EXPECT_EQ(Errors(), std::vector<std::string>{});

  // The real answer still counts (the farm's first gesture only starts the animals).
  ASSERT_TRUE(AnswerRightly());
  // One right gesture need not light a star, so the answer is given again at each step until the
  // stars differ from those noted at the start. The result of AnswerRightly is ignored inside the
  // loop because the stars decide.
  EXPECT_TRUE(h_.StepUntil(
      [&] {
        AnswerRightly();
        return LitStars() != stars;
      },
      30.0));
}

INSTANTIATE_TEST_SUITE_P(Menu, ShowMe, ::testing::ValuesIn(MenuScenes(true)),
                         [](const auto& testInfo) { return testInfo.param; });

TEST_F(HelpTest, TheHandWritesTheDigitsOfTheKeysItTapsAndWipesThemAfter) {
  EnterScene("MultiDigit", 1);
  ASSERT_TRUE(QuestionReady());
  const std::vector<Gesture> gestures = Gestures();
  ASSERT_GE(gestures.size(), 3u);
  const std::string answer = gestures[gestures.size() - 2].showsText;  // the last digit's tap
  ASSERT_FALSE(answer.empty());
  h_.Tap(Get("Canvas/ShowMeButton"));
  std::string longest;
  ASSERT_TRUE(h_.StepUntil(
      [&] {
        const std::string line = TextOf("Canvas/AnswerLine/Answer");
        if (line.size() > longest.size()) longest = line;
        return !Hand().showing();
      },
      60.0));
  EXPECT_EQ(longest, answer) << "the answer was made on the line";
  EXPECT_EQ(TextOf("Canvas/AnswerLine/Answer"), "") << "and wiped when the hand left";
}

TEST_F(HelpTest, OnTheNumberShapesTheHandCountsOnePieceAndPutsItBack) {
  for (int shape : {0, 4}) {  // spheres beside the 1, dots beside the 5
    SCOPED_TRACE(shape);
    TracingProgress::currentShape = shape;
    EnterScene("NumberTracing", 1);
    ASSERT_TRUE(QuestionReady());
    const Gesture tap = Gestures().at(0);
    ASSERT_TRUE(tap.to.empty());
    h_.Tap(Get("Canvas/ShowMeButton"));
    bool shown = false;
    ASSERT_TRUE(h_.StepUntil(
        [&] {
          const engine::GameObject& count = Get(tap.shows);
          shown |= count.activeInHierarchy() && count.GetComponent<engine::Text>()->text() == "1";
          return !Hand().showing();
        },
        30.0));
    EXPECT_TRUE(shown) << "the piece showed its count";
    h_.Step();
    EXPECT_FALSE(Get(tap.shows).activeSelf()) << "and is still to count";
    EXPECT_EQ(Gestures().at(0).from, tap.from);
  }
  TracingProgress::currentShape = 0;
}

TEST_F(HelpTest, AFirstPlayIsShownOnceAndAPressPutsTheHandAway) {
  engine::KeyValueStore::DeleteKey(Settings::kFirstPlayDemo);  // on, as for a new child
  EnterScene("Counting", 1);
  ASSERT_TRUE(h_.StepUntil([&] { return Hand().showing(); }, 30.0)) << "shown by itself";
  EXPECT_EQ(engine::KeyValueStore::GetInt(ShowMeHand::ShownKey("Counting"), 0), 1);
  h_.StepSeconds(ShowMeHand::kTravelSeconds + 0.5);
  h_.PressScreen({5.0f, 540.0f});
  EXPECT_FALSE(Hand().showing()) << "a press puts the hand away";
  h_.ReleaseScreen({5.0f, 540.0f});
  EXPECT_EQ(Get("Canvas/ShowMe").childCount(), 1);

  EnterScene("Counting", 1);  // once only
  h_.StepSeconds(15.0);
  EXPECT_FALSE(Hand().showing());

  // Start over forgets it; the grown-ups' setting turns it off.
  Settings::StartOver(false);
  engine::KeyValueStore::SetInt(MonsterManager::kSelectedKey, 1);
  Settings::SetFlag(Settings::kFirstPlayDemo, false);
  EnterScene("Counting", 1);
  h_.StepSeconds(15.0);
  EXPECT_FALSE(Hand().showing());
  Settings::SetFlag(Settings::kFirstPlayDemo, true);
  EnterScene("Counting", 1);
  EXPECT_TRUE(h_.StepUntil([&] { return Hand().showing(); }, 30.0));
}

// The help of a child's first play belongs to the first question, waits for a finger at work
// and follows the instruction.
TEST_F(HelpTest, AQuickChildGetsNoHelpOverTheSecondQuestion) {
  engine::KeyValueStore::DeleteKey(Settings::kFirstPlayDemo);  // a new child
  EnterScene("Cookies", 1);
  ASSERT_TRUE(QuestionReady());
  ASSERT_TRUE(AnswerRightly());
  bool shown = false;
  h_.StepUntil(
      [&] {
        shown |= Hand().showing();
        return false;
      },
      20.0);
  EXPECT_FALSE(shown) << "the hand over question 2";
  EXPECT_EQ(InstructionsHeard(), std::vector<std::string>{}) << "the instruction over question 2";
  EXPECT_EQ(CookieSetup::quest_no, 2);
}

TEST_F(HelpTest, TheFirstPlayHandWaitsForAFingerOffTheScreen) {
  engine::KeyValueStore::DeleteKey(Settings::kFirstPlayDemo);
  EnterScene("Counting", 1);
  h_.PressScreen({5.0f, 540.0f});  // a child already dragging
  ASSERT_TRUE(QuestionReady());
  bool shown = false;
  h_.StepUntil(
      [&] {
        shown |= Hand().showing();
        return false;
      },
      10.0);
  EXPECT_FALSE(shown) << "under a finger at work";
  h_.ReleaseScreen({5.0f, 540.0f});
  EXPECT_TRUE(h_.StepUntil([&] { return Hand().showing(); }, 10.0));
}

TEST_F(HelpTest, TheFirstPlayHandFollowsTheInstruction) {
  for (const char* scene : {"FroggyHop", "Counting", "Compare"}) {
    SCOPED_TRACE(scene);
    InstructionVoice::heard.clear();
    engine::KeyValueStore::DeleteKey(Settings::kFirstPlayDemo);
    engine::KeyValueStore::DeleteKey(ShowMeHand::ShownKey(scene));
    EnterScene(scene, 1);
    ASSERT_TRUE(h_.StepUntil([&] { return Hand().showing(); }, 30.0));
    ASSERT_FALSE(InstructionsHeard().empty()) << "the hand came first";
    for (const auto& clip : h_.playedClips()) {
      if (clip.source == InstructionVoice::kObjectName || clip.clip.find("/voice/") == std::string::npos)
        continue;
      EXPECT_LE(clip.time + engine::Resources::LoadAudioClip(clip.clip)->length,
                engine::Time::unscaledTime() + 1e-6)
          << clip.clip << " still spoken";
    }
  }
}

TEST_F(HelpTest, TheSpeakerButtonHeldShowsTheHandAndSaysNothing) {
  EnterScene("Counting", 1);
  ASSERT_TRUE(h_.StepUntil([&] { return !InstructionsHeard().empty(); }, 30.0));
  // Lets the sentence said at entry finish, so that the count taken next is settled before the
  // button is held.
  h_.StepSeconds(10.0);
  const std::size_t heard = InstructionsHeard().size();
  engine::GameObject& speak = Get("Canvas/SpeakButton");
  h_.Press(speak);
  // The hold is split in two: after half of kHoldSeconds nothing may show, and the second half
  // plus 0.1 s takes it just past the limit.
  h_.StepSeconds(ShowMeHand::kHoldSeconds / 2);
  EXPECT_FALSE(Hand().showing()) << "not yet";
  h_.StepSeconds(ShowMeHand::kHoldSeconds / 2 + 0.1);
  EXPECT_TRUE(Hand().showing());
  h_.Release(speak);
  h_.StepSeconds(2.0);
  EXPECT_TRUE(Hand().showing()) << "the release leaves the hand to its work";
  EXPECT_EQ(InstructionsHeard().size(), heard) << "a hold is not a tap";
  ASSERT_TRUE(h_.StepUntil([&] { return !Hand().showing(); }, 30.0));
  h_.Tap(speak);  // a tap afterwards speaks again
  EXPECT_TRUE(h_.StepUntil([&] { return InstructionsHeard().size() > heard; }, 5.0));
}

TEST_F(HelpTest, APieceTakenOnFromWhereAnEarlierGestureLeftItIsCarriedOnByItsCopy) {
  // As in the balance: a tile goes to the tray, then from its slot there to its place.
  const std::vector<Gesture> gestures = {{"Canvas/Tile", "Canvas/Tray"},
                                         {"Canvas/Tray/Slot0/Tile", "Canvas/Place"}};
  // Replaces the app's help with that of one made-up scene whose gestures never change. The second
  // argument is how the hand finds objects: by path in the scene active at that moment.
  ActivityHelps::Install(
      {{"HandTest", ActivityHelp{std::nullopt, {}, [gestures] { return std::vector<Gesture>(gestures); }}}},
      [](std::string_view path) -> engine::GameObject* {
        return ObjectPath::Find(*engine::SceneManager::activeScene(), path);
      });
  h_.Load("HandTest", [](engine::Scene& scene) {
    auto& canvas = engine::Canvas::Create(scene);
    UiKit::Picture(canvas, "Tile", "tiles/tile", {100.0f, 100.0f}, {-400.0f, 0.0f});
    // Slot0 is created without a Tile in it, so the second gesture starts from a path that names
    // no object. Only the copy that the first gesture left there can be carried on.
    UiKit::Picture(canvas, "Tray", "tiles/slot", {300.0f, 120.0f}, {0.0f, -300.0f}).CreateChild("Slot0");
    UiKit::Picture(canvas, "Place", "tiles/slot", {120.0f, 120.0f}, {400.0f, 200.0f});
    // Brings the buttons and the hand that the test looks up below.
    ActivityHud::HelpButtons(scene, canvas);
  });
  h_.Step();
  h_.Tap(Get("Canvas/ShowMeButton"));
  const engine::GameObject& place = Get("Canvas/Place");
  // The middle of the place in world coordinates, comparable with a copy's position whatever its
  // parent is.
  const engine::Vector2 target = place.TransformPoint(place.rect().center());
  int copiesMost = 0;
  bool arrived = false;
  // Looks at every step because the copies may be gone once the hand has finished: it notes
  // whether one ever came within 0.05 of the target and the most that existed at once.
  ASSERT_TRUE(h_.StepUntil(
      [&] {
        int copies = 0;
        for (const auto& child : Get("Canvas/ShowMe").children()) {
          if (child->name() != "Copy") continue;
          ++copies;
          arrived |= (child->position().xy() - target).magnitude() < 0.05f;
        }
        copiesMost = std::max(copiesMost, copies);
        return !Hand().showing();
      },
      30.0));
  EXPECT_TRUE(arrived) << "the copy went on to its place";
  EXPECT_EQ(copiesMost, 1) << "one piece, carried twice";
  SceneList::Install();  // the app's own help again
}

}  // namespace
}  // namespace wumblers::testing
