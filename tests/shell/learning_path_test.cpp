// The rules of the child's path on simulated children and days: the level suggested after
// each set, and the practice list over the days (a missed fact back the next day, then after
// three days, then a week; right at the first try on two days, it leaves the list).
#include "src/shell/learning_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace wumblers {
namespace {

// Noon of the local day `day` days after a fixed date: a day on the clock of the rules.
std::int64_t At(int day, int second = 0) {
  std::tm tm{};
  tm.tm_year = 2027 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 1 + day;
  tm.tm_hour = 12;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}
std::int64_t DayOf(int day) { return LearningPath::Day(At(day)); }

// A simulated child: the chance of a right first answer grows with their strength, falls with
// the level and grows with each time a fact was practised. The draws are the same every run.
class SimulatedChild {
 public:
  SimulatedChild(double strength, unsigned seed) : strength_(strength), random_(seed) {}

  bool RightFirst(int level, const std::string& fact) {
    const double chance = std::clamp(strength_ - 0.15 * (level - 1) + 0.2 * practised_[fact], 0.0, 1.0);
    practised_[fact] += 1;
    return static_cast<double>(random_() % 1000) < chance * 1000.0;
  }
  // A won set of `questions` at `level`, its facts drawn from `facts`.
  LearningPath::Set PlaySet(int level, int questions) {
    LearningPath::Set set{level, questions, 0, 0, true};
    for (int i = 0; i < questions; ++i) {
      const bool right = RightFirst(level, "q" + std::to_string(i));
      set.firstTry += right ? 1 : 0;
      set.wrong += right ? 0 : 1;
    }
    return set;
  }

 private:
  double strength_;
  std::mt19937 random_;
  std::map<std::string, int> practised_;
};

TEST(LearningPathTest, TheLevelSuggestedAfterASet) {
  using Set = LearningPath::Set;
  using Level = LearningPath::Level;
  struct Case {
    const char* what;
    Level kept;
    Set set;
    Level expected;
  } cases[] = {
      {"won with every answer right at the first try: one up", {1, 0}, {1, 5, 5, 0, true}, {2, 0}},
      {"won with 90 %: one up", {0, 0}, {3, 10, 9, 1, true}, {4, 0}},
      {"won with 89 %: the level played", {0, 0}, {3, 100, 89, 11, true}, {3, 0}},
      {"the last level stays the last", {5, 0}, {5, 5, 5, 0, true}, {5, 0}},
      {"one poor set: the level played, counted", {0, 0}, {3, 10, 4, 8, true}, {3, 1}},
      {"a second poor set in a row: one down", {3, 1}, {3, 10, 4, 8, true}, {2, 0}},
      {"half right is not poor", {3, 1}, {3, 10, 5, 5, true}, {3, 0}},
      {"two poor sets at level 1 stay at level 1", {1, 1}, {1, 5, 0, 9, true}, {1, 0}},
      {"left with more wrong answers than right: one down", {4, 0}, {4, 2, 1, 3, false}, {3, 0}},
      {"left with as many wrong as right: the level played", {4, 1}, {4, 2, 1, 2, false}, {4, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(LearningPath::After(c.kept, c.set), c.expected) << c.what;
}

TEST(LearningPathTest, SimulatedChildrenAreSuggestedTheLevelTheyAreReadyFor) {
  // A strong child wins level 1 with every answer right at the first try: level 2 waits.
  SimulatedChild strong(1.0, 1);
  EXPECT_EQ(LearningPath::After({}, strong.PlaySet(1, 5)).suggested, 2);

  // A weak child at level 3 has two poor sets: the level below is suggested, after the second
  // set and not after the first.
  SimulatedChild weak(0.4, 2);
  LearningPath::Level kept = LearningPath::After({}, weak.PlaySet(3, 12));
  EXPECT_EQ(kept.suggested, 3);
  kept = LearningPath::After(kept, weak.PlaySet(3, 12));
  EXPECT_EQ(kept.suggested, 2);

  // A child who climbs: from level 1, as far as they are strong enough.
  SimulatedChild climber(1.2, 3);
  LearningPath::Level level = LearningPath::After({}, climber.PlaySet(1, 10));
  for (int set = 0; set < 6; ++set) level = LearningPath::After(level, climber.PlaySet(level.suggested, 10));
  EXPECT_GE(level.suggested, 3);
}

TEST(LearningPathTest, AMissedFactComesBackAfterADayThenThreeThenAWeekAndLeavesRightOnTwoDays) {
  using Answer = LearningPath::Answer;
  auto list = [](const std::vector<Answer>& answers) { return LearningPath::PracticeList(answers); };
  const Answer missed{At(0), "QuickAdd", "7+8", false};

  std::vector<Answer> answers = {missed};
  ASSERT_EQ(list(answers).size(), 1u);
  EXPECT_EQ(list(answers)[0].due, DayOf(1)) << "the next day";
  EXPECT_TRUE(LearningPath::Due(list(answers), At(0)).empty()) << "not the same day";
  EXPECT_EQ(LearningPath::Due(list(answers), At(1)).size(), 1u);

  answers.push_back({At(1), "Practice", "7+8", false});
  EXPECT_EQ(list(answers)[0].due, DayOf(4)) << "missed again on its day: three days on";
  answers.push_back({At(4), "Practice", "7+8", true});
  EXPECT_EQ(list(answers)[0].due, DayOf(11)) << "then a week";
  EXPECT_EQ(list(answers)[0].rightDays, 1);
  answers.push_back({At(4, 30), "QuickAdd", "7+8", true});
  EXPECT_EQ(list(answers).size(), 1u) << "right twice on one day is one day";
  answers.push_back({At(11), "Practice", "7+8", true});
  EXPECT_TRUE(list(answers).empty()) << "right at the first try on two days: off the list";

  // Right on two days with a miss between them: the miss starts the count again.
  std::vector<Answer> again = {missed,
                               {At(1), "Practice", "7+8", true},
                               {At(4), "Practice", "7+8", false},
                               {At(5), "Practice", "7+8", true}};
  ASSERT_EQ(list(again).size(), 1u);
  EXPECT_EQ(list(again)[0].rightDays, 1);
  EXPECT_EQ(list(again)[0].activity, "Practice") << "where it was last missed";

  // A fact right at the first try that was never missed is never on the list.
  EXPECT_TRUE(list({{At(0), "QuickAdd", "2+2", true}}).empty());
}

TEST(LearningPathTest, APracticeSetHoldsSixQuestionsTheFactsDueFirst) {
  using Answer = LearningPath::Answer;
  std::vector<Answer> answers = {{At(0), "QuickAdd", "7+8", false},
                                 {At(0), "Cookies", "3+4", false},
                                 {At(2), "QuickMultiply", "6x7", false}};
  const std::vector<LearningPath::Fact> list = LearningPath::PracticeList(answers);
  EXPECT_TRUE(LearningPath::PracticeSet(list, At(0)).empty()) << "nothing due";
  const std::vector<std::string> set = LearningPath::PracticeSet(list, At(2));
  ASSERT_EQ(set.size(), static_cast<std::size_t>(LearningPath::kPracticeQuestions));
  EXPECT_EQ(std::vector<std::string>(set.begin(), set.begin() + 3),
            (std::vector<std::string>{"7+8", "3+4", "6x7"}))
      << "the facts due first, then the list's others, then again";
  EXPECT_EQ(set[3], "7+8");
}

// A learning child: every day the practice set on their list, and each time a fact is
// practised it gets likelier right. The list shrinks over the days and empties.
TEST(LearningPathTest, APracticeListShrinksOverSimulatedDaysForALearningChild) {
  SimulatedChild child(0.3, 4);
  std::vector<LearningPath::Answer> answers;
  // Day 0: two screens of a drill, some facts missed.
  for (int i = 0; i < 12; ++i) {
    const std::string fact = std::to_string(i % 10) + "+" + std::to_string(3 + i % 7);
    answers.push_back({At(0, i), "QuickAdd", fact, child.RightFirst(2, fact)});
  }
  std::vector<std::size_t> sizes;
  for (int day = 1; day <= 40; ++day) {
    const std::vector<LearningPath::Fact> list = LearningPath::PracticeList(answers);
    sizes.push_back(list.size());
    int second = 0;
    for (const std::string& fact : LearningPath::PracticeSet(list, At(day)))
      answers.push_back({At(day, second++), "Practice", fact, child.RightFirst(2, fact)});
  }
  ASSERT_GT(sizes.front(), 3u) << "the child missed facts on the first day";
  EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend())) << "the list never grows in practice alone";
  EXPECT_EQ(sizes.back(), 0u) << "every fact learned";
}

}  // namespace
}  // namespace wumblers
