// Counting: the question set from the menu to the win panel, the layouts of loose pictures,
// tens and hundreds, tapping to count, the child voice, and the ways out.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/drills/counting/counting_setup.h"
#include "src/activities/drills/counting/show_count.h"
#include "src/activities/drills/counting/tray_zoom.h"
#include "src/shell/answer_check.h"
#include "src/shell/ui_manager.h"
#include "tests/activities/activity_fixture.h"

namespace wumblers {
namespace {

using Rows = std::vector<ReadData::Row3>;

// Enters Counting with rows from the level file or from the test, reads the grid of pictures back
// as short strings, and answers or taps like a child. A row's numbers add up to the total, which
// decides between loose pictures, tens and hundreds. A right answer raises the static question
// number at once, leaves nothing to answer during the pause, and builds the next question when the
// pause ends. Since the number outlasts a scene load, tests that answer in a loop put it back to 1
// before entering again.
class CountingTest : public testing::ActivityFixture {
 protected:
  // Loads Counting at `level`; `rows` replace what was read from the level file.
  CountingSetup& Enter(int level = 1, const std::optional<Rows>& rows = std::nullopt) {
    // The rows are swapped between the load and the first step, because that step builds the first
    // question from them.
    EnterScene("Counting", level);
    CountingSetup& setup = *engine::FindObjectOfType<CountingSetup>();
    if (rows) setup.query = *rows;
    h_.Step();
    return setup;
  }

  engine::GameObject& Grid() { return Get("Canvas/Fruits"); }
  // Objects marked for removal can still be children until the frame ends, so they are left out
  // here.
  std::vector<engine::GameObject*> Shown() {
    std::vector<engine::GameObject*> shown;
    for (const auto& c : Grid().children())
      if (!c->isDestroyed()) shown.push_back(c.get());
    return shown;
  }
  // A hundred holds its pictures inside tens, so the count goes down into each "Ten" and takes any
  // other active child as one picture. The "Count" label is no picture, and inactive places are
  // those a partly filled group leaves empty.
  static int ActivePictures(const engine::GameObject& group) {
    int count = 0;
    for (const auto& c : group.children()) {
      if (!c->activeSelf() || c->name() == "Count") continue;
      count += c->name() == "Ten" ? ActivePictures(*c) : 1;
    }
    return count;
  }
  // The grid as the child sees it: "1" per loose picture, "Ten:4" for a ten showing four,
  // "Hundred:45" for a hundred holding 45 pictures.
  std::vector<std::string> Layout() {
    std::vector<std::string> layout;
    // A loose picture has a single child, its count bubble, while a group has its pictures and a
    // label, so the number of children tells them apart.
    for (engine::GameObject* c : Shown())
      layout.push_back(c->childCount() == 1 ? "1" : c->name() + ":" + std::to_string(ActivePictures(*c)));
    return layout;
  }
  // The clips of the voice from the `from`-th on.
  std::string VoiceClips(std::size_t from = 0) {
    std::string clips;
    auto voice = PlayedOn("Voice");
    for (std::size_t i = from; i < voice.size(); ++i) clips += (clips.empty() ? "" : " ") + voice[i].clip;
    return clips;
  }
  // Waits 0.05 s past the pause, so the next question is already on the grid on return.
  void AnswerAndWait(int n) {
    Answer(n);
    h_.StepSeconds(CountingSetup::kBeforeNextQuestion + 0.05);
  }
};

// A level has ten questions and the first level starts at row 0. The rows come from the level
// file, so the test takes the total from the controller and checks only its range, 1 to 9.
TEST_F(CountingTest, AWholeSetAtLevelOneFromTheMenuToTheWinPanel) {
  h_.Load("Menu");
  h_.Step();
  h_.Tap(Get("Canvas/Activities/Counting"));
  StepUntilScene("Counting");
  h_.Step();
  EXPECT_EQ(CountingSetup::ques_lvl, 0);
  for (int question = 1; question <= CountingSetup::kQuestions; ++question) {
    SCOPED_TRACE(question);
    ASSERT_EQ(CountingSetup::quest_no, question);
    int total = CountingSetup::total;
    ASSERT_GE(total, 1);
    ASSERT_LT(total, 10) << "level 1 counts loose pictures";
    EXPECT_EQ(Layout(), std::vector<std::string>(total, "1"));
    auto* grid = Grid().GetComponent<engine::GridLayout>();
    EXPECT_EQ(grid->cellSize, engine::Vector2(150.0f, 150.0f));
    EXPECT_EQ(grid->constraintCount, 2);
    Answer(total);
    EXPECT_EQ(CountingSetup::quest_no, question + 1) << "raised at once by wait";
    h_.StepSeconds(CountingSetup::kBeforeNextQuestion + 0.05);
    EXPECT_EQ(AnimationSounds::c_star, question);
    EXPECT_EQ(LitStars(), FirstLit(question, CountingSetup::kQuestions));
  }
  EXPECT_TRUE(Get("Canvas/WinPanel").activeSelf());
  // One past the tenth question, the value that marks a finished set.
  EXPECT_EQ(CountingSetup::quest_no, 11);
  EXPECT_TRUE(Played("Wumblers/Sounds/win"));
  EXPECT_TRUE(Shown().empty()) << "no eleventh question";
  EXPECT_TRUE(Errors().empty());
}

// One row of the level file and what it must become: the sum of its cells, the grid in the
// notation of Layout, and the grid's cell size and column count.
struct LayoutCase {
  ReadData::Row3 row;
  int total;
  std::vector<std::string> layout;
  engine::Vector2 cell;
  int columns;
};

TEST_F(CountingTest, PicturesTensAndHundredsAreLaidOutByTheTotal) {
  const std::vector<LayoutCase> cases = {
      {{"3", "4", ""}, 7, std::vector<std::string>(7, "1"), {150, 150}, 2},
      {{"34", "", ""}, 34, {"Ten:10", "Ten:10", "Ten:10", "Ten:4"}, {350, 200}, 2},
      {{"20", "15", "10"}, 45, {"Ten:10", "Ten:10", "Ten:10", "Ten:10", "Ten:5"}, {350, 200}, 2},
      {{"40", "", ""}, 40, {"Ten:10", "Ten:10", "Ten:10", "Ten:10"}, {350, 200}, 2},
      {{"245", "", ""}, 245, {"Hundred:100", "Hundred:100", "Hundred:45"}, {350, 200}, 1},
      {{"110", "", ""}, 110, {"Hundred:100", "Ten:10"}, {350, 200}, 1},
      {{"205", "", ""}, 205, {"Hundred:100", "Hundred:100", "Ten:5"}, {350, 200}, 1},
      {{"400", "", ""}, 400, std::vector<std::string>(4, "Hundred:100"), {350, 200}, 2},
      {{"500", "99", ""},
       599,
       {"Hundred:100", "Hundred:100", "Hundred:100", "Hundred:100", "Hundred:100", "Hundred:99"},
       {350, 200},
       2},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.total);
    CountingSetup::quest_no = 1;
    Enter(1, Rows{c.row});
    EXPECT_EQ(CountingSetup::total, c.total);
    EXPECT_EQ(Layout(), c.layout);
    auto* grid = Grid().GetComponent<engine::GridLayout>();
    EXPECT_EQ(grid->cellSize, c.cell);
    EXPECT_EQ(grid->constraintCount, c.columns);
  }
}

// Every fruit of one question is the same fruit, the hundred's and the ten's alike.
TEST_F(CountingTest, TheGroupsOfAQuestionShowOneFruit) {
  // The fruit is drawn at random, and two groups could agree by luck under one seed; twelve seeds
  // make that unlikely.
  for (int seed = 1; seed <= 12; ++seed) {
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    // Level 4 starts at row 30, so the table needs more than 30 rows; fifty equal ones give every
    // question there the same total.
    Enter(4, Rows(50, {"100", "10", ""}));
    std::set<std::string> fruits;
    // A std::function and not auto, because the lambda calls itself to reach fruits nested in tens
    // and hundreds.
    std::function<void(const engine::GameObject&)> collect = [&](const engine::GameObject& object) {
      for (const auto& c : object.children()) {
        // Skips the whole branch of a hidden object, so only fruits the child can see are
        // compared.
        if (!c->activeSelf()) continue;
        if (c->name() == "Fruit")
          if (auto* image = c->GetComponent<engine::Image>(); image && image->sprite())
            fruits.insert(image->sprite()->name);
        collect(*c);
      }
    };
    collect(Grid());
    EXPECT_EQ(fruits.size(), 1u) << "seed " << seed;
  }
}

// The enlarged tray is a copy under the zoom's holder. It must hold as many pictures as the tray
// tapped, since the child counts them there.
TEST_F(CountingTest, ATappedTrayIsShownBigUntilTheNextPress) {
  Enter(4, Rows(50, {"100", "10", ""}));
  engine::GameObject& hundred = *Shown()[0];
  h_.Tap(hundred);
  engine::GameObject& zoom = Get("Canvas/Zoom");
  ASSERT_TRUE(zoom.activeSelf());
  engine::GameObject& copy = Get("Canvas/Zoom/Holder").GetChild(0);
  EXPECT_EQ(ActivePictures(copy), 100) << "the same fruit as the tray";
  EXPECT_GT(copy.localScale().x, 2.0f);
  h_.Tap(Get("Canvas/Numbers/1"));  // the next press puts it away, and still presses the key
  EXPECT_FALSE(zoom.activeSelf());
}

// While one tray is shown big, no other count shows through the dimming; once it goes, every
// tray tapped shows its count again.
TEST_F(CountingTest, TheZoomedTrayIsTheOnlyCountOnShow) {
  Enter(3, Rows(50, {"30", "", ""}));
  const std::vector<engine::GameObject*> trays = Shown();
  ASSERT_GE(trays.size(), 2u);
  auto badge = [](engine::GameObject& tray) -> engine::GameObject& { return *tray.FindChild("Count"); };
  h_.Tap(*trays[0]);
  h_.Tap(*trays[1]);  // puts the first away and shows the second
  ASSERT_TRUE(Get("Canvas/Zoom").activeSelf());
  EXPECT_FALSE(badge(*trays[0]).activeInHierarchy());
  EXPECT_FALSE(badge(*trays[1]).activeInHierarchy());
  EXPECT_TRUE(Get("Canvas/Zoom/Holder").GetChild(0).FindChild("Count")->activeSelf());
  h_.StepSeconds(TrayZoom::kShown + 0.1);
  EXPECT_FALSE(Get("Canvas/Zoom").activeSelf());
  EXPECT_TRUE(badge(*trays[0]).activeSelf());
  EXPECT_TRUE(badge(*trays[1]).activeSelf());
}

// Uses the real level file: ten rows a level put level 4 at row 30.
TEST_F(CountingTest, ALevelFourQuestionShowsAHundredAndATen) {
  Enter(4);
  EXPECT_EQ(CountingSetup::ques_lvl, 30);
  EXPECT_EQ(CountingSetup::total, 110) << "row 30 of the level file: 100 and 10";
  EXPECT_EQ(Layout(), (std::vector<std::string>{"Hundred:100", "Ten:10"}));
  h_.Tap(*Shown()[0]);
  EXPECT_EQ(TextOf("Canvas/Fruits/Hundred/Count/Value"), "100");
  AnswerAndWait(110);
  EXPECT_EQ(CountingSetup::quest_no, 2);
  EXPECT_EQ(LitStars(), FirstLit(1, CountingSetup::kQuestions));
  // The next row belongs to the file, so only a lower bound is checked instead of an exact total.
  EXPECT_GE(CountingSetup::total, 110);
}

// However many pictures a level shows at most, the grid stays inside its room.
TEST_F(CountingTest, TheLargestQuestionsFitTheRoomOfTheGrid) {
  for (const char* count : {"9", "99", "400", "599", "999"}) {
    SCOPED_TRACE(count);
    CountingSetup::quest_no = 1;
    CountingSetup& setup = Enter(1, Rows{{count, "", ""}});
    engine::GameObject& grid = Grid();
    // sizeDelta is the size before scaling, so it is multiplied by the scale to get the room taken
    // up; half a unit is left for rounding.
    EXPECT_LE(grid.sizeDelta().x * grid.localScale().x, setup.questionArea.x + 0.5f);
    EXPECT_LE(grid.sizeDelta().y * grid.localScale().y, setup.questionArea.y + 0.5f);
  }
}

// Up to 99 one clip is enough, as in C_045 for 45. From 100 on the hundreds and the rest are two
// clips, so 345 is C_300 then C_045, and an even 300 still gets C_000 as its second.
TEST_F(CountingTest, RightAnswersSpeakTheCountWithTheChildVoice) {
  const std::string dir = "Wumblers/Menu/voice/ChildVoice/en.lproj/";
  const std::vector<std::pair<int, std::string>> cases = {{7, dir + "C_007"},
                                                          {45, dir + "C_045"},
                                                          {345, dir + "C_300 " + dir + "C_045"},
                                                          {300, dir + "C_300 " + dir + "C_000"}};
  for (const auto& [total, clips] : cases) {
    SCOPED_TRACE(total);
    CountingSetup::quest_no = 1;
    // The record of played clips grows across the passes, so only those after this point belong to
    // the current total.
    std::size_t before = PlayedOn("Voice").size();
    Enter(1, Rows{{std::to_string(total), "", ""}, {"1", "", ""}});
    AnswerAndWait(total);
    EXPECT_EQ(VoiceClips(before), clips);
  }
}

// The picture is counted on the press, not on the release, and its bubble shows only while the
// finger is down. A second press shows the same number again without raising the counter.
TEST_F(CountingTest, APictureTappedTwiceCountsOnce) {
  Enter(1, Rows{{"3", "", ""}});
  std::vector<engine::GameObject*> fruit = Shown();
  engine::GameObject& first = *fruit[0];
  h_.Press(first);
  EXPECT_EQ(CountingSetup::counter, 1);
  EXPECT_TRUE(first.GetChild(0).activeSelf()) << "the bubble while the finger is down";
  EXPECT_EQ(first.GetChild(0).GetComponentInChildren<engine::Text>(true)->text(), "1");
  h_.Release(first);
  EXPECT_FALSE(first.GetChild(0).activeSelf());
  auto counted = first.GetComponent<engine::Image>()->sprite();
  EXPECT_EQ(counted, first.GetComponent<ShowCount>()->show);
  EXPECT_NE(counted->name.find("_counted"), std::string::npos) << counted->name;

  h_.Press(first);
  EXPECT_EQ(CountingSetup::counter, 1) << "counted already";
  EXPECT_EQ(first.GetChild(0).GetComponentInChildren<engine::Text>(true)->text(), "1");
  h_.Release(first);
  h_.Tap(*fruit[2]);
  h_.Tap(*fruit[1]);
  h_.Tap(*fruit[2]);
  // Five taps on three pictures: first, first, third, second, third. The two repeats add nothing.
  EXPECT_EQ(CountingSetup::counter, 3) << "never more than the pictures";
}

TEST_F(CountingTest, TappingAGroupShowsHowManyItHolds) {
  Enter(1, Rows{{"245", "", ""}});
  std::vector<engine::GameObject*> groups = Shown();
  engine::GameObject& count = groups[2]->GetChild(groups[2]->childCount() - 1);
  EXPECT_FALSE(count.activeSelf());
  h_.Tap(*groups[2]);
  EXPECT_EQ(count.GetChild(0).GetComponent<engine::Text>()->text(), "45");
  EXPECT_EQ(CountingSetup::counter, 0) << "groups are not counted one by one";
  // The big copy shows the count; the group's own badge waits under it, never twice on show.
  EXPECT_FALSE(count.activeSelf());
  h_.StepSeconds(TrayZoom::kShown + 0.1);
  EXPECT_TRUE(count.activeSelf());

  Enter(1, Rows{{"34", "", ""}});
  engine::GameObject& four = *Shown()[3];
  h_.Tap(four);
  EXPECT_EQ(four.GetChild(four.childCount() - 1).GetChild(0).GetComponent<engine::Text>()->text(), "4");
}

// In the pause after a right answer the pictures stay: taps count them harmlessly, and the
// same answer dropped again skips no question.
TEST_F(CountingTest, TapsAndAnswersInThePauseAfterARightAnswerDoNoHarm) {
  Enter(1, Rows{{"2", "", ""}, {"5", "", ""}, {"6", "", ""}});
  // The number is already 2 here, but the total of question 2 is not set up until the pause ends,
  // so no answer is expected in between.
  Answer(2);
  ASSERT_EQ(CountingSetup::quest_no, 2);
  EXPECT_TRUE(CountingSetup::RightAnswer().empty());
  for (engine::GameObject* fruit : Shown()) h_.Tap(*fruit);
  // 2 repeats the old answer and 5 is the coming one. If either were accepted during the pause,
  // the number would reach 3 and the row with 5 would be skipped.
  Answer(2);
  Answer(5);
  h_.StepSeconds(CountingSetup::kBeforeNextQuestion + 0.05);
  EXPECT_EQ(CountingSetup::quest_no, 2);
  EXPECT_EQ(CountingSetup::total, 5);
  EXPECT_EQ(CountingSetup::counter, 0) << "a new question counts from zero";
  EXPECT_EQ(LitStars(), FirstLit(1, CountingSetup::kQuestions));
  EXPECT_TRUE(Errors().empty());
}

// The pictures must outlast the reaction, because the child answers the same question again with
// the right number.
TEST_F(CountingTest, AWrongAnswerPlaysTheLoseReactionAndTheQuestionStays) {
  Enter(1, Rows{{"4", "", ""}});
  Answer(5);
  h_.Step();
  EXPECT_EQ(engine::FindObjectOfType<AnimationSounds>()->anim->currentState(), "Lose");
  EXPECT_EQ(CountingSetup::quest_no, 1);
  h_.StepSeconds(3.0);
  EXPECT_EQ(Layout().size(), 4u);
  Answer(4);
  EXPECT_EQ(CountingSetup::quest_no, 2);
}

// Two answers bring the number to 3 and light stars, so the values checked in the menu can only
// come from the reset.
TEST_F(CountingTest, LeavingByTheMenuButtonStartsTheSetOver) {
  Enter(1, Rows{{"1", "", ""}, {"2", "", ""}, {"3", "", ""}});
  AnswerAndWait(1);
  AnswerAndWait(2);
  ASSERT_EQ(CountingSetup::quest_no, 3);
  h_.Tap(Get("Canvas/MenuButton"));
  StepUntilScene("Menu");
  EXPECT_EQ(CountingSetup::quest_no, 1);
  EXPECT_EQ(AnimationSounds::c_star, 0);
}

TEST_F(CountingTest, TheResetOfTheWayBackClearsTheTotalAndHidesTheSlots) {
  Enter(1, Rows{{"1", "", ""}, {"2", "", ""}});
  AnswerAndWait(1);
  // A total other than 0 is needed first, or the check after the reset would prove nothing.
  ASSERT_EQ(CountingSetup::total, 2);
  // Called directly with the scene still loaded, so that the hidden slots can be looked at
  // afterwards.
  UIManager::ResetAll();
  EXPECT_EQ(CountingSetup::total, 0);
  EXPECT_EQ(CountingSetup::quest_no, 1);
  EXPECT_FALSE(Get("Canvas/Slots").activeSelf());
}

// "three" is not a number, so the second question logs an error and shows no pictures. The total 3
// of the question before must not stay valid, or dropping 3 again would pass a question that was
// never shown.
TEST_F(CountingTest, ARowThatDoesNotParseLeavesNothingToAnswer) {
  Enter(1, Rows{{"3", "", ""}, {"three", "", ""}});
  AnswerAndWait(3);
  EXPECT_FALSE(Errors().empty()) << "the error is logged";
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(CountingSetup::RightAnswer().empty());
  EXPECT_FALSE(AnswerChecks::For("Counting")->expected()) << "not the last question's total";
  Answer(3);
  EXPECT_EQ(CountingSetup::quest_no, 2);
}

}  // namespace
}  // namespace wumblers
