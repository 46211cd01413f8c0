// The rules of a path that fits the child, kept apart from the screens and the store so that
// they can be tried on simulated days: which level to suggest after a set, and when a fact the
// child missed comes back to be practised. Time comes in as seconds since 1970; days are local
// days.
//
// The level: one up after a set won with at least 90 % of its answers right at the first try;
// one down after two sets in a row won with less than half right at the first try, or after a
// set left before its end with more wrong answers than right ones; otherwise the level last
// played.
//
// Practice: a fact answered wrongly before its right answer goes on the child's list. It comes
// back the next day, then three days after, then a week after, and weekly from then on: each
// later day it is answered on, right or wrong, moves it one step on, counted from the day it was
// answered. A fact right at the first try on two different days since it was last missed
// leaves the list (a miss starts that count again); missed again later, it starts again at the
// next day.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wumblers {

class LearningPath {
 public:
  static constexpr int kLevels = 5;
  static constexpr int kPracticeQuestions = 6;
  // The days before a fact comes back, by the days it has been answered on since it went on
  // the list; the last holds from then on.
  static constexpr int kSpacing[] = {1, 3, 7};
  static constexpr int kRightDaysToLeave = 2;
  // The days before a fact answered on `daysAnswered` later days comes back.
  static int Spacing(std::size_t daysAnswered);

  // One set of questions as it ended.
  struct Set {
    int level = 1;
    int answers = 0;   // right answers
    int firstTry = 0;  // of them, right at the first try
    int wrong = 0;     // wrong answers given
    bool won = false;  // false: left before its end
  };
  // What is kept per activity and child between sets.
  struct Level {
    int suggested = 0;  // 0: nothing played yet
    int poorSets = 0;   // sets in a row won with under half right at the first try
    bool operator==(const Level&) const = default;
  };
  static Level After(Level kept, const Set& set);

  // One answer that names its question.
  struct Answer {
    std::int64_t at = 0;
    std::string activity;
    std::string fact;
    bool firstTry = false;
  };
  // A fact on the practice list.
  struct Fact {
    std::string fact;
    std::string activity;  // where it was last missed
    std::int64_t due = 0;  // the local day it comes back on (Day)
    int rightDays = 0;     // days right at the first try since it was last missed
    bool operator==(const Fact&) const = default;
  };
  // The practice list of `answers` (in the order given), the longest due first.
  static std::vector<Fact> PracticeList(const std::vector<Answer>& answers);
  // The facts of `list` due on the day of `now`.
  static std::vector<Fact> Due(const std::vector<Fact>& list, std::int64_t now);
  // The questions of a practice set: the facts due, the longest due first, then the others
  // of the list, repeated as far as it takes to fill the set; none when nothing is due.
  static std::vector<std::string> PracticeSet(const std::vector<Fact>& list, std::int64_t now);

  // The local day of `at`, counted from 1970-01-01.
  static std::int64_t Day(std::int64_t at);
};

}  // namespace wumblers
