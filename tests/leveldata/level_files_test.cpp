// The shipped level files: read many times with different seeds, every row that a level
// 1 to 5 reaches must exist, parse where its activity parses it and keep the activity's limits.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "src/activities/activities.h"
#include "src/activities/drills/quickfacts/level_build.h"
#include "src/leveldata/level_row.h"
#include "src/leveldata/read_data.h"

namespace wumblers {
namespace {

constexpr int kReads = 200;
constexpr int kLevels = 5;

std::string LevelFileText(const std::string& name) {
  std::ifstream in(std::string(WUMBLERS_ASSETS_DIR) + "/levels/" + name + ".csv", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<int> Number(const std::string& text) { return LevelRow::ParseInt(text); }

// A number as a tile or label shows it: digits only, no sign, no leading zero.
std::optional<int> Digits(const std::string& text, int maxDigits) {
  if (text.empty() || static_cast<int>(text.size()) > maxDigits) return std::nullopt;
  if (text.size() > 1 && text[0] == '0') return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoi(text);
}

// "A op B" of two plain integers; a lone number is its own value. Products are written with
// "x", as the drills and the compare activity read them.
std::optional<int> Evaluate(const std::string& expression) {
  char op = ReadData::OperatorSeparate(expression);
  if (op == '\0') return Number(expression);
  std::size_t at = expression.find(op);
  std::optional<int> a = Number(expression.substr(0, at));
  std::optional<int> b = Number(expression.substr(at + 1));
  if (!a || !b) return std::nullopt;
  if (op == '+') return *a + *b;
  if (op == '-') return *a - *b;
  return *a * *b;
}

// Collects what is wrong, with where it was found, and reports the first few.
class Findings {
 public:
  void Expect(bool ok, const std::string& where, const std::string& what) {
    ++checks_;
    if (!ok && found_.size() < 12) found_.push_back(where + ": " + what);
  }
  bool empty() const { return found_.empty(); }
  std::string Report() const {
    std::string report;
    for (const std::string& line : found_) report += line + "\n";
    return report;
  }
  int checks() const { return checks_; }

 private:
  std::vector<std::string> found_;
  int checks_ = 0;
};

std::string Where(int seed, int level, std::size_t row) {
  return "seed " + std::to_string(seed) + ", level " + std::to_string(level) + ", row " + std::to_string(row);
}

// Reads `name` once per seed; `check` receives the seed.
void ForEachRead(const std::function<void(int)>& check) {
  for (int seed = 1; seed <= kReads; ++seed) {
    engine::Random::Seed(static_cast<std::uint64_t>(seed));
    check(seed);
  }
}

using RowCheck = std::function<void(int level, std::size_t r, const std::string& where)>;

// Walks the rows that levels 1 to 5 reach, `perLevel` rows a level from the top of the file,
// in the order the activity asks for them. A row past the end of the `rowCount` read is
// reported missing; every other row goes to `check`. `levelDone`, if given, runs after the
// last row of each level, for what a level as a whole must show.
void ForEachReachedRow(Findings& findings, int seed, std::size_t rowCount, int perLevel,
                       const RowCheck& check, const std::function<void(int level)>& levelDone = nullptr) {
  for (int level = 1; level <= kLevels; ++level) {
    for (int n = 1; n <= perLevel; ++n) {
      const std::size_t r = static_cast<std::size_t>(perLevel * level - perLevel + n - 1);
      const std::string where = Where(seed, level, r);
      if (r >= rowCount)
        findings.Expect(false, where, "missing");
      else
        check(level, r, where);
    }
    if (levelDone) levelDone(level);
  }
}

// The level files the activities' rows read ("levels/Cookies" is "Cookies").
std::vector<std::string> ShippedFiles() {
  std::vector<std::string> names;
  for (const wumblers::Activity& activity : wumblers::Activities::All()) {
    for (const wumblers::Activity::Scene& scene : activity.scenes) {
      if (!scene.levelFile.empty()) names.push_back(scene.levelFile.substr(scene.levelFile.find('/') + 1));
    }
  }
  return names;
}

TEST(LevelFiles, EndWithALineFeedAndUseLineFeedsAlone) {
  for (const std::string& name : ShippedFiles()) {
    const std::string text = LevelFileText(name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.back(), '\n') << name;
    EXPECT_EQ(text.find('\r'), std::string::npos) << name;
  }
}

// ---- Cookies: five rows a level ---------------------------------------------------------

TEST(LevelFiles, CookiesStayOnThePlate) {
  const std::string text = LevelFileText("Cookies");
  const std::array<int, kLevels> maxResult = {5, 10, 10, 20, 20};
  Findings findings;
  ForEachRead([&](int seed) {
    std::vector<ReadData::Row3> rows;
    ReadData::ReadCookieFile(text, rows);
    ForEachReachedRow(findings, seed, rows.size(), 5,
                      [&](int level, std::size_t r, const std::string& where) {
                        const auto& [firstText, op, secondText] = rows[r];
                        std::optional<int> first = Number(firstText);
                        std::optional<int> second = Number(secondText);
                        findings.Expect(first && second, where, "numbers " + firstText + ", " + secondText);
                        findings.Expect(op == "+" || op == "-", where, "operator " + op);
                        if (!first || !second) return;
                        findings.Expect(*first >= 1 && *second >= 1, where, "a group without cookies");
                        int onPlate = op == "+" ? *first + *second : *first;
                        int result = op == "+" ? *first + *second : *first - *second;
                        findings.Expect(onPlate <= 20, where, "more than 20 cookies on the plate");
                        findings.Expect(result >= 1 && result <= maxResult[level - 1], where,
                                        "result " + std::to_string(result));
                        findings.Expect(level > 1 || op == "+", where, "level 1 only adds");
                      });
  });
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

// ---- Counting: ten rows a level, counts the grid can lay out ----------------------------

// The grid cells a total fills: single pictures, groups of ten, groups of a hundred.
int CountingCells(int total) {
  if (total < 10) return total;
  if (total < 100) return total / 10 + (total % 10 > 0 ? 1 : 0);
  if ((total - 10) % 100 == 0) return (total - 10) / 100 + 1;
  return total / 100 + (total % 100 > 0 ? 1 : 0);
}

// How many cells the grid can show for a total: the activity fixes one or two lines of
// cells; a line holds five single pictures or four groups across the screen.
int CountingCapacity(int total) {
  if (total < 10) return 5 * 2;
  int lines = total < 100 ? (total > 40 ? 2 : 1) : (total <= 400 ? 1 : 2);
  return 4 * lines;
}

TEST(LevelFiles, CountingFitsTheLayouts) {
  const std::string text = LevelFileText("Counting");
  const std::array<std::pair<int, int>, kLevels> band = {
      {{1, 9}, {10, 99}, {10, 99}, {100, 999}, {100, 999}}};
  Findings findings;
  ForEachRead([&](int seed) {
    std::vector<ReadData::Row3> rows;
    ReadData::ReadCountFile(text, rows);
    bool hundredAndTen = false;  // met in the level being walked
    ForEachReachedRow(
        findings, seed, rows.size(), 10,
        [&](int level, std::size_t r, const std::string& where) {
          const auto& [one, two, three] = rows[r];
          // The activity adds the second count when the third is empty, else all three.
          std::optional<int> a = Number(one);
          std::optional<int> b = two.empty() && three.empty() ? 0 : Number(two);
          std::optional<int> c = three.empty() ? 0 : Number(three);
          findings.Expect(a && b && c, where, "counts " + one + ", " + two + ", " + three);
          if (!a || !b || !c) return;
          findings.Expect(*a >= 0 && *b >= 0 && *c >= 0, where, "a negative count");
          int total = *a + *b + *c;
          findings.Expect(total >= band[level - 1].first && total <= band[level - 1].second, where,
                          "total " + std::to_string(total));
          findings.Expect(CountingCells(total) <= CountingCapacity(total), where,
                          "too many groups for the grid");
          if (total >= 100 && (total - 10) % 100 == 0) hundredAndTen = true;
        },
        [&](int level) {
          findings.Expect(level < 4 || hundredAndTen, Where(seed, level, 0), "no hundreds-and-ten case");
          hundredAndTen = false;
        });
  });
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

// ---- Quick facts: two screens of six rows a level ---------------------------------------

struct DrillFile {
  std::string name;  // also the scene that reads it
  std::string operators;
  std::array<int, kLevels> maxAnswer;
  int maxFactor;  // products only
};

TEST(LevelFiles, QuickFactsAnswersFitTheSlots) {
  const std::vector<DrillFile> files = {
      {"QuickAdd", "+", {10, 20, 50, 100, 999}, 0},
      {"QuickSubtract", "-", {10, 20, 50, 100, 999}, 0},
      {"QuickFacts", "+-", {10, 20, 50, 100, 999}, 0},
      {"QuickMultiply", "x", {100, 100, 100, 100, 100}, 10},
  };
  for (const DrillFile& file : files) {
    SCOPED_TRACE(file.name);
    const std::string text = LevelFileText(file.name);
    Findings findings;
    ForEachRead([&](int seed) {
      std::vector<ReadData::Row3> rows;
      ReadData::ReadCSVFile(text, rows, LevelBuild::MergeLimit(file.name));
      // Two screens of six questions a level, the screens one after the other.
      ForEachReachedRow(
          findings, seed, rows.size(), 2 * 6, [&](int level, std::size_t r, const std::string& where) {
            const std::string& question = std::get<2>(rows[r]);
            char op = ReadData::OperatorSeparate(question);
            findings.Expect(op != '\0' && file.operators.find(op) != std::string::npos, where,
                            "operator of " + question);
            std::optional<int> answer = Evaluate(question);
            findings.Expect(answer.has_value(), where, "question " + question);
            if (!answer || op == '\0') return;
            std::size_t at = question.find(op);
            int a = *Number(question.substr(0, at));
            int b = *Number(question.substr(at + 1));
            findings.Expect(a >= 0 && b >= 0, where, "a negative operand in " + question);
            findings.Expect(*answer >= 0 && *answer <= file.maxAnswer[level - 1], where,
                            question + " = " + std::to_string(*answer));
            if (op == 'x')
              findings.Expect(a <= file.maxFactor && b <= file.maxFactor, where, "factor in " + question);
          });
    });
    EXPECT_TRUE(findings.empty()) << findings.Report();
  }
}

// ---- Multi-digit: five rows a level, answers of at most four digits ---------------------

TEST(LevelFiles, MultiDigitAnswersFitFourDigits) {
  const std::string text = LevelFileText("MultiDigit");
  // Both kinds of draw are in use: plain ranges and round numbers.
  for (int column : {4, 5}) {
    std::set<std::string> flags;
    for (const LevelRow& row : LevelRow::SplitText(text)) flags.insert(row.Field(column));
    EXPECT_TRUE(flags.count("true") && flags.count("false")) << "flags of field " << column + 1;
  }
  Findings findings;
  ForEachRead([&](int seed) {
    std::vector<ReadData::Row3> rows;
    ReadData::ReadMultiDigitFile(text, rows);
    ForEachReachedRow(findings, seed, rows.size(), 5, [&](int, std::size_t r, const std::string& where) {
      const auto& [firstText, secondText, op] = rows[r];
      std::optional<int> first = Digits(firstText, 3);
      std::optional<int> second = Digits(secondText, 3);
      findings.Expect(first && second, where, "numbers " + firstText + ", " + secondText);
      findings.Expect(op == "+" || op == "-", where, "operator " + op);
      if (!first || !second) return;
      findings.Expect(*first >= 10, where, "first number " + firstText);
      int answer = op == "+" ? *first + *second : *first - *second;
      findings.Expect(answer >= 0 && answer <= 9999, where, "answer " + std::to_string(answer));
    });
  });
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

// ---- Train order: six rows a level, four tiles at level 2, five from level 3 ------------

TEST(LevelFiles, TrainOrderTilesAreDistinct) {
  const std::string text = LevelFileText("TrainOrder");
  Findings findings;
  ForEachRead([&](int seed) {
    std::vector<ReadData::Row4> rows;
    ReadData::ReadCircusTrainFile(text, rows);
    ForEachReachedRow(
        findings, seed, rows.size(), 6, [&](int level, std::size_t r, const std::string& where) {
          if (level == 1) return;  // level 1 orders shapes and reads no numbers
          const auto& [stepText, startText, lowText, highText] = rows[r];
          std::optional<int> step = Number(stepText), start = Number(startText);
          std::optional<int> low = Number(lowText), high = Number(highText);
          findings.Expect(step && start && low && high, where, "numbers");
          if (!step || !start || !low || !high) return;
          std::vector<int> tiles;
          if (level == 2) {
            // The multipliers run on from the start and wrap round to the lowest.
            for (int m = *start, k = 0; k < 4; ++k, ++m) {
              if (m > *high) m = *low;
              tiles.push_back(m * *step);
            }
          } else if (*step != 0) {
            ReadData::rand_MultiplOf(*low, *high, *step, tiles);
          }
          std::set<int> distinct(tiles.begin(), tiles.end());
          findings.Expect(distinct.size() == tiles.size() && tiles.size() >= (level == 2 ? 4u : 5u), where,
                          std::to_string(tiles.size()) + " different numbers");
          for (int tile : tiles)
            findings.Expect(tile >= 1 && tile <= 200, where, "tile " + std::to_string(tile));
        });
  });
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

// ---- Froggy hop: ten rows a level, every product has a voice clip ----------------------

TEST(LevelFiles, FroggyHopProductsCanBeSpoken) {
  const std::string text = LevelFileText("FroggyHop");
  Findings findings;
  ForEachRead([&](int seed) {
    std::vector<ReadData::Row2> rows;
    ReadData::ReadHopFile(text, rows);
    ForEachReachedRow(findings, seed, rows.size(), 10, [&](int, std::size_t r, const std::string& where) {
      std::optional<int> a = Number(std::get<0>(rows[r]));
      std::optional<int> b = Number(std::get<1>(rows[r]));
      findings.Expect(a && b, where, "factors");
      if (!a || !b) return;
      findings.Expect(*a >= 1 && *b >= 1 && *a * *b <= 200, where,
                      std::to_string(*a) + "x" + std::to_string(*b));
    });
  });
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

// ---- Missing numbers: five rows a level, one box to fill ------------------------------

TEST(LevelFiles, MissingNumbersHaveOneGapInACountingSequence) {
  const std::string text = LevelFileText("MissingNumbers");
  Findings findings;
  ForEachRead([&](int seed) {
    std::vector<ReadData::Row5> rows;
    ReadData::ReadTSVFile(text, rows);
    ForEachReachedRow(findings, seed, rows.size(), 5, [&](int, std::size_t r, const std::string& where) {
      const auto& [b1, b2, b3, b4, missing] = rows[r];
      std::array<std::string, 4> boxes = {b1, b2, b3, b4};
      int gaps = 0;
      for (const std::string& box : boxes) gaps += box == "?" ? 1 : 0;
      findings.Expect(gaps == 1, where, std::to_string(gaps) + " boxes with \"?\"");
      std::optional<int> answer = Digits(missing, 3);
      findings.Expect(answer.has_value(), where, "missing number " + missing);
      if (gaps != 1 || !answer) return;
      std::vector<int> values;
      for (const std::string& box : boxes) {
        std::optional<int> v = box == "?" ? answer : Digits(box, 3);
        findings.Expect(v.has_value(), where, "box " + box);
        if (v) values.push_back(*v);
      }
      if (values.size() != 4) return;
      int step = values[1] - values[0];
      bool even = values[2] - values[1] == step && values[3] - values[2] == step;
      findings.Expect(even && std::set<int>{1, 2, 5, 10}.count(std::abs(step)), where,
                      "not counting on or back by 1, 2, 5 or 10");
    });
  });
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

// ---- Fair balance: ten rows a level, each solvable with the tray's tiles --------------

bool IsGap(const std::string& mark) { return mark.empty() || mark == "?"; }
bool IsOperator(const std::string& mark) { return mark == "+" || mark == "-"; }

// Tries every way to fill the open marks of the pans with the available tiles.
class BalanceSolver {
 public:
  BalanceSolver(const ReadData::Row6& pans, const ReadData::Row6& tray, bool movable) : marks_(pans) {
    for (int i : kNumberMarks) {
      // Movable numbers on the pans may go to any number mark, like tray tiles.
      if (movable && !IsGap(marks_[i])) {
        numbers_.push_back(marks_[i]);
        marks_[i].clear();
      }
    }
    for (const std::string& tile : tray) {
      if (IsOperator(tile))
        operators_.push_back(tile);
      else if (!IsGap(tile))
        numbers_.push_back(tile);
    }
  }

  bool Solvable() { return Fill(0); }

 private:
  static constexpr std::array<int, 4> kNumberMarks = {0, 2, 3, 5};

  bool Fill(int mark) {
    if (mark == 6) return Level();
    if (!IsGap(marks_[mark])) return Fill(mark + 1);
    std::vector<std::string>& tiles = (mark == 1 || mark == 4) ? operators_ : numbers_;
    for (std::size_t k = 0; k < tiles.size(); ++k) {
      if (tiles[k].empty()) continue;  // in use
      std::string tile = tiles[k];
      marks_[mark] = tile;
      tiles[k].clear();
      bool solved = Fill(mark + 1);
      tiles[k] = tile;
      marks_[mark].clear();
      if (solved) return true;
    }
    return false;
  }

  bool Level() const {
    std::optional<int> left = Evaluate(marks_[0] + marks_[1] + marks_[2]);
    std::optional<int> right = Evaluate(marks_[3] + marks_[4] + marks_[5]);
    return left && right && *left == *right;
  }

  ReadData::Row6 marks_;
  std::vector<std::string> numbers_;
  std::vector<std::string> operators_;
};

TEST(LevelFiles, FairBalanceRowsCanBeLevelled) {
  const std::string text = LevelFileText("FairBalance");
  Findings findings;
  bool movableRows = false;
  ForEachRead([&](int seed) {
    std::vector<std::tuple<std::string>> com;
    std::vector<ReadData::Row6> pans, tray;
    ReadData::ReadBalanceFile(text, com, pans, tray);
    ForEachReachedRow(findings, seed, pans.size(), 10, [&](int, std::size_t r, const std::string& where) {
      bool gap = false;
      for (int i = 0; i < 6; ++i) {
        const std::string& mark = pans[r][static_cast<std::size_t>(i)];
        bool operatorMark = i == 1 || i == 4;
        gap = gap || IsGap(mark);
        findings.Expect(IsGap(mark) || (operatorMark ? IsOperator(mark) : Digits(mark, 3).has_value()), where,
                        "mark " + std::to_string(i + 1) + " \"" + mark + "\"");
      }
      for (const std::string& tile : tray[r]) {
        findings.Expect(IsGap(tile) || IsOperator(tile) || Digits(tile, 3).has_value(), where,
                        "tray tile \"" + tile + "\"");
      }
      // With every mark given the scale is weighed before the child does anything.
      findings.Expect(gap, where, "no mark left to fill");
      bool movable = std::get<0>(com[r]) == "True";
      movableRows = movableRows || movable;
      findings.Expect(BalanceSolver(pans[r], tray[r], movable).Solvable(), where, "cannot be levelled");
    });
  });
  EXPECT_TRUE(movableRows) << "no row lets the pans' tiles move";
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

// ---- Compare: five rows a level, pictures to level 3, all three answers ----------------

TEST(LevelFiles, CompareShowsPicturesThenExpressions) {
  const std::string text = LevelFileText("Compare");
  Findings findings;
  std::map<int, std::set<int>> answers;  // level -> signs of (left - right) met
  std::set<bool> pictureKinds;
  ForEachRead([&](int seed) {
    std::vector<ReadData::Row4> rows;
    ReadData::ReadFeedingFile(text, rows);
    ForEachReachedRow(
        findings, seed, rows.size(), 5, [&](int level, std::size_t r, const std::string& where) {
          const auto& [note, left, kind, right] = rows[r];
          std::optional<int> a, b;
          if (level <= 3) {
            // Pictures: the group holds at most ten places.
            a = Digits(left, 2);
            b = Digits(right, 3);
            bool pictures = kind == "object";
            pictureKinds.insert(pictures);
            findings.Expect(a && *a >= 1 && *a <= 10, where, "left count " + left);
            findings.Expect(b && (!pictures || (*b >= 1 && *b <= 10)), where, "right count " + right);
          } else {
            a = Evaluate(left);
            b = Evaluate(right);
            findings.Expect(a && b && *a >= 0 && *b >= 0, where, left + " and " + right);
          }
          if (a && b) answers[level].insert((*a > *b) - (*a < *b));
        });
  });
  for (int level = 1; level <= kLevels; ++level) {
    EXPECT_EQ(answers[level], (std::set<int>{-1, 0, 1})) << "answers met at level " << level;
  }
  EXPECT_EQ(pictureKinds, (std::set<bool>{false, true})) << "right side as pictures and as a number";
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

// A side written with a range must show more than one quantity: "2x2~4" drew its second
// number only up to the first, and so always showed 2 x 2.
TEST(LevelFiles, CompareSidesWithARangeVary) {
  const std::string text = LevelFileText("Compare");
  std::vector<std::vector<std::string>> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    lines.push_back(fields);
  }
  std::map<std::size_t, std::set<std::string>> left, right;
  ForEachRead([&](int) {
    std::vector<ReadData::Row4> rows;
    ReadData::ReadFeedingFile(text, rows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      left[r].insert(std::get<1>(rows[r]));
      right[r].insert(std::get<3>(rows[r]));
    }
  });
  for (std::size_t r = 0; r < lines.size(); ++r) {
    if (lines[r].size() < 6) continue;
    const std::string where = "line " + std::to_string(r + 1) + " ";
    if (lines[r][3].find('~') != std::string::npos) {
      EXPECT_GT(left[r].size(), 1u) << where << lines[r][3] << " always shows the same";
    }
    if (lines[r][5].find('~') != std::string::npos) {
      EXPECT_GT(right[r].size(), 1u) << where << lines[r][5] << " always shows the same";
    }
  }
}

// ---- Clock: the hour, then the minutes; whole, half and quarter hours first ------------

TEST(LevelFiles, ClockTellsTheTimesOfItsLevels) {
  const std::string text = LevelFileText("Clock");
  Findings findings;
  std::map<int, std::set<int>> minutesMet;  // level -> minutes shown
  std::map<int, std::set<int>> hoursMet;
  bool handsSet = false;
  ForEachRead([&](int seed) {
    std::vector<ReadData::Row3> rows;
    ReadData::ReadClockFile(text, rows);
    ForEachReachedRow(
        findings, seed, rows.size(), 5, [&](int level, std::size_t r, const std::string& where) {
          const auto& [asks, hourText, minutesText] = rows[r];
          std::optional<int> hour = Digits(hourText, 2);
          std::optional<int> minutes = Digits(minutesText, 2);
          findings.Expect(hour && *hour >= 1 && *hour <= 12, where, "hour " + hourText);
          findings.Expect(minutes && *minutes <= 59, where, "minutes " + minutesText);
          if (!hour || !minutes) return;
          hoursMet[level].insert(*hour);
          minutesMet[level].insert(*minutes);
          // Up to level 3 the hour alone is asked, at a whole, half or quarter hour; then the
          // time, and at level 5 the hands may be set too.
          handsSet = handsSet || asks == "hands";
          findings.Expect(asks == (level <= 3 ? "hour" : "time") || (level == 5 && asks == "hands"), where,
                          "asks " + asks);
          if (level == 1) findings.Expect(*minutes == 0, where, "not a whole hour");
          if (level == 2) findings.Expect(*minutes == 0 || *minutes == 30, where, "not a whole or half hour");
          if (level == 3) findings.Expect(*minutes % 15 == 0, where, "not a quarter hour");
          if (level == 4) findings.Expect(*minutes % 5 == 0, where, "not a five-minute step");
        });
  });
  EXPECT_EQ(hoursMet[1].size(), 12u) << "every hour of the clock at level 1";
  EXPECT_TRUE(minutesMet[2].contains(30));
  EXPECT_TRUE(minutesMet[3].contains(15) && minutesMet[3].contains(45)) << "quarter past and quarter to";
  EXPECT_GT(minutesMet[4].size(), 6u) << "many five-minute steps";
  bool oneMinuteSteps = false;
  for (int m : minutesMet[5]) oneMinuteSteps = oneMinuteSteps || m % 5 != 0;
  EXPECT_TRUE(oneMinuteSteps) << "minutes between the fives at level 5";
  EXPECT_TRUE(handsSet) << "the hands set at level 5";
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

// ---- Money: counting coins, paying, giving change; small whole amounts ----------------

TEST(LevelFiles, MoneyKeepsItsAmountsSmall) {
  const std::string text = LevelFileText("Money");
  Findings findings;
  std::map<int, std::set<int>> amountsMet;  // level -> amounts (prices at level 5)
  ForEachRead([&](int seed) {
    std::vector<ReadData::Row3> rows;
    ReadData::ReadMoneyFile(text, rows);
    ForEachReachedRow(
        findings, seed, rows.size(), 5, [&](int level, std::size_t r, const std::string& where) {
          const auto& [asks, amountText, largestText] = rows[r];
          std::optional<int> amount = Digits(amountText, 2);
          std::optional<int> largest = Digits(largestText, 2);
          findings.Expect(amount && largest, where, amountText + " with " + largestText);
          if (!amount || !largest) return;
          amountsMet[level].insert(*amount);
          // Counting first, then paying, then change; every level within what its child
          // counts: up to 6 in ones, 10 in small coins, then 20.
          const char* kinds[] = {"count", "count", "pay", "pay", "change"};
          findings.Expect(asks == kinds[level - 1], where, "asks " + asks);
          const int most[] = {6, 10, 8, 20, 9};
          findings.Expect(*amount >= 1 && *amount <= most[level - 1], where, "amount " + amountText);
          if (level == 1) findings.Expect(*largest == 1, where, "coins beyond ones at level 1");
          if (level <= 3) findings.Expect(*largest <= 5, where, "coins of " + largestText);
          if (level == 5) findings.Expect(*largest == 5 || *largest == 10, where, "paid with " + largestText);
          if (level == 5) findings.Expect(*amount < *largest, where, "no change");
        });
  });
  for (int level = 1; level <= 5; ++level)
    EXPECT_GT(amountsMet[level].size(), 3u) << "many amounts at level " << level;
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

// ---- Share: fair shares, then how many each, a remainder, and division -----------------

TEST(LevelFiles, ShareSharesFairlyWithinTheChildsNumbers) {
  const std::string text = LevelFileText("Share");
  Findings findings;
  std::map<int, std::set<int>> monstersMet;  // level -> monsters in the row
  std::map<int, std::set<int>> totalsMet;    // level -> cookies on the plate
  ForEachRead([&](int seed) {
    std::vector<ReadData::Row4> rows;
    ReadData::ReadShareFile(text, rows);
    ForEachReachedRow(
        findings, seed, rows.size(), 5, [&](int level, std::size_t r, const std::string& where) {
          const auto& [asks, monstersText, eachText, leftText] = rows[r];
          std::optional<int> monsters = Digits(monstersText, 1);
          std::optional<int> each = Digits(eachText, 2);
          std::optional<int> left = Digits(leftText, 1);
          findings.Expect(monsters && *monsters >= 2 && *monsters <= 5, where, "monsters " + monstersText);
          findings.Expect(each && *each >= 1, where, "each " + eachText);
          if (!monsters || !each || !left) return;
          const int total = *monsters * *each + *left;
          monstersMet[level].insert(*monsters);
          totalsMet[level].insert(total);
          // Sharing out first, then how many each, then a remainder, then the division written.
          static constexpr const char* kAsks[] = {"share", "share", "each", "left", "divide"};
          findings.Expect(asks == kAsks[level - 1], where, "asks " + asks);
          findings.Expect((level == 4) == (*left > 0), where, "a remainder of " + leftText);
          findings.Expect(*left < *monsters, where, "as many left as monsters");
          // The plate holds four rows of five, a monster's belly two rows of three.
          findings.Expect(total <= (level <= 3 ? 16 : 20), where, std::to_string(total) + " cookies");
          findings.Expect(*each <= 6, where, std::to_string(*each) + " cookies each");
          if (level == 1) findings.Expect(total <= 9, where, std::to_string(total) + " cookies at level 1");
        });
  });
  EXPECT_EQ(monstersMet[5], (std::set<int>{2, 3, 4, 5})) << "every row of monsters at level 5";
  EXPECT_GT(totalsMet[5].size(), 6u) << "many divisions";
  EXPECT_TRUE(findings.empty()) << findings.Report();
}

}  // namespace
}  // namespace wumblers
