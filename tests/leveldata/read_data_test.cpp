// The readers of the level data files: splitting, parsing, ranges, expressions, merging and
// the error rules.
#include "src/leveldata/read_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "src/activities/drills/quickfacts/level_build.h"

namespace wumblers {
namespace {

using Row2 = ReadData::Row2;
using Row3 = ReadData::Row3;
using Row4 = ReadData::Row4;
using Row5 = ReadData::Row5;
using Row6 = ReadData::Row6;

// Enough draws that every value of the small intervals below turns up.
constexpr int kDraws = 400;

// SetUp seeds the shared generator again before each test, so the draws of a test repeat whichever
// tests ran before it. The tests that collect random values and compare them with a full set or a
// tolerance depend on that.
class ReadDataTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Random::Seed(20240601); }
};

// The wrappers from here to Compare start with an empty list at each call and return it by value.
// An exception from the reader passes through and the rows read so far are lost with it, so tests
// that look at rows kept after an error call the reader with a list of their own.
std::vector<Row3> Cookies(const std::string& text) {
  std::vector<Row3> rows;
  ReadData::ReadCookieFile(text, rows);
  return rows;
}

// A count row puts field 3 first in its tuple, which is why callers look at element 0 for a token
// written third.
std::vector<Row3> Counting(const std::string& text) {
  std::vector<Row3> rows;
  ReadData::ReadCountFile(text, rows);
  return rows;
}

// The merge limit is worked out from the scene name and passed in, so a test can try the limit of
// any scene without loading it.
std::vector<Row3> Drills(const std::string& text, const std::string& scene = "QuickFacts") {
  std::vector<Row3> rows;
  ReadData::ReadCSVFile(text, rows, LevelBuild::MergeLimit(scene));
  return rows;
}

// The tuple here is first number, second number, operator: "245+37" becomes {"245", "37", "+"}.
// Cookie rows keep the operator in the middle instead.
std::vector<Row3> MultiDigit(const std::string& text) {
  std::vector<Row3> rows;
  ReadData::ReadMultiDigitFile(text, rows);
  return rows;
}

// The reader reorders the fields: elements 0 to 3 are fields 3, 4, 1 and 2, so "5,30,5,1" becomes
// {"5", "1", "5", "30"}.
std::vector<Row4> Train(const std::string& text) {
  std::vector<Row4> rows;
  ReadData::ReadCircusTrainFile(text, rows);
  return rows;
}

std::vector<Row2> Hop(const std::string& text) {
  std::vector<Row2> rows;
  ReadData::ReadHopFile(text, rows);
  return rows;
}

// The first two fields are dropped, so element 1 is the expression in field 4 and element 3 the
// one in field 6.
std::vector<Row4> Compare(const std::string& text) {
  std::vector<Row4> rows;
  ReadData::ReadFeedingFile(text, rows);
  return rows;
}

// Splits "A op B" for checking the drawn operands.
std::pair<int, int> Operands(const std::string& expression, char op) {
  // The split is at the first occurrence of op, so the expression must contain op and, for '-',
  // must begin with a non-negative number.
  std::size_t at = expression.find(op);
  return {std::stoi(expression.substr(0, at)), std::stoi(expression.substr(at + 1))};
}

// ---- line and field splitting -------------------------------------------------------------

struct SplitCase {
  std::string text;
  std::vector<Row3> rows;
};

// Cookie rows serve for this because a third field without an operator is copied as written, so
// the tuple shows the pieces exactly as they were split. In "1,+,2\n3,-,1" the second line has no
// line feed after it and gives no row.
TEST_F(ReadDataTest, LinesAreTheTextBeforeTheLastLineFeed) {
  const std::vector<SplitCase> cases = {
      {"", {}},
      {"1,+,2", {}},
      {"1,+,2\n3,-,1", {{"1", "+", "2"}}},
      {"1,+,2\n3,-,1\n", {{"1", "+", "2"}, {"3", "-", "1"}}},
      {"1,+,2\r\n", {{"1", "+", "2\r"}}},  // a carriage return stays in the last field
      {",,\n", {{"", "", ""}}},            // empty fields are kept
      {"1,+,2,extra,fields\n", {{"1", "+", "2"}}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Cookies(c.text), c.rows);
  }
}

// ---- numbers and range tokens ---------------------------------------------------------------

struct TokenCase {
  std::string token;
  std::string drawn;  // empty: the token must be refused
};

// Accepted ranges have equal bounds, so the draw has one possible result and can be compared as
// text. A token without '~' is copied and not parsed, which is why "abc" passes while "3a~5" is
// refused. White space may surround a bound but not split it, as in "1 2" or "+ 3", and a bound
// too large for an int is refused too.
TEST_F(ReadDataTest, RangeBoundsAreSignedIntegersWithSurroundingWhiteSpace) {
  const std::vector<TokenCase> cases = {
      {"5~5", "5"},  {" 3~ 3", "3"}, {"+4~4\t", "4"}, {"-2~-2", "-2"},       {"7~7~1", "7"}, {"6 ~6 ", "6"},
      {"12", "12"},  {"abc", "abc"}, {"3a~5", ""},    {"3.0~4", ""},         {"~5", ""},     {"5~", ""},
      {"1 2~3", ""}, {"+ 3~4", ""},  {"0x1~2", ""},   {"99999999999~1", ""},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.token);
    std::vector<Row3> rows;
    // A count row needs five fields; the two closing commas supply the fourth and fifth as empty
    // ones, so a refusal can come from the token alone.
    const std::string text = "a,b," + c.token + ",,\n";
    if (c.drawn.empty()) {
      EXPECT_THROW(ReadData::ReadCountFile(text, rows), LevelDataError);
    } else {
      ReadData::ReadCountFile(text, rows);
      // This has to be an ASSERT, since the next line indexes the first row.
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(std::get<0>(rows[0]), c.drawn);
    }
  }
}

// Position decides, not precedence: "5-3+1" gives '-' and "4x2+1" gives 'x'. '\0' stands for no
// operator, and a capital X or a '~' does not count as one.
TEST_F(ReadDataTest, OperatorSeparateFindsTheLeftmostOperator) {
  const std::vector<std::pair<std::string, char>> cases = {
      {"3+4", '+'}, {"9-2", '-'}, {"2x5", 'x'},  {"5-3+1", '-'}, {"4x2+1", 'x'},
      {"12", '\0'}, {"", '\0'},   {"1~9", '\0'}, {"X", '\0'},
  };
  for (const auto& [value, op] : cases) EXPECT_EQ(ReadData::OperatorSeparate(value), op) << value;
}

// Both ends are included, and the first entry is the lowest multiple not below min: 1 to 10 by 3
// starts at 3. The sign of the step does not matter, so -7 to 3 by -5 gives -5 and 0. An interval
// with min above max, or with no multiple inside, adds nothing.
TEST_F(ReadDataTest, MultiplesAreListedInRisingOrder) {
  struct Case {
    int min, max, step;
    std::vector<int> multiples;
  };
  const std::vector<Case> cases = {
      {1, 10, 3, {3, 6, 9}}, {10, 30, 5, {10, 15, 20, 25, 30}}, {7, 9, 10, {}}, {-5, 5, 5, {-5, 0, 5}},
      {0, 0, 4, {0}},        {12, 15, 1, {12, 13, 14, 15}},     {5, 1, 1, {}},  {-7, 3, -5, {-5, 0}},
  };
  for (const Case& c : cases) {
    std::vector<int> found = {99};  // the list is only appended to
    ReadData::rand_MultiplOf(c.min, c.max, c.step, found);
    std::vector<int> expected = {99};
    expected.insert(expected.end(), c.multiples.begin(), c.multiples.end());
    EXPECT_EQ(found, expected) << c.min << ".." << c.max << " step " << c.step;
  }
  // A step of zero has no multiples to list and must be reported by an exception.
  std::vector<int> none;
  EXPECT_THROW(ReadData::rand_MultiplOf(1, 10, 0, none), std::invalid_argument);
}

// ---- randomised draws: every value in its interval, every value of the interval met ------

struct DrawCase {
  std::string name;
  // Each call reads its text afresh, so one call is one independent draw.
  std::function<int()> draw;
  std::set<int> values;  // exactly the values that may and must occur
};

// Both ends are included. Stepping starts at lo itself, so for an interval of multiples lo must
// already be a multiple of step.
std::set<int> Interval(int lo, int hi, int step = 1) {
  std::set<int> values;
  for (int v = lo; v <= hi; v += step) values.insert(v);
  return values;
}

// Comparing whole sets checks both directions at once: a value outside the interval and a value
// that never turns up both fail. For multi-digit rows field 5 governs the first number and field 6
// the second. With "true" the first range leaves out its upper end (10~20 gives 10 to 19), but the
// second includes it. With "false" multiples are drawn: tens when both bounds have two digits,
// hundreds when both have three, and single steps for 12~150 or 1~9. After a minus the first
// number caps the second, so 40-1~99 stops at 40.
TEST_F(ReadDataTest, DrawsCoverTheirIntervalsAndNothingElse) {
  const std::vector<DrawCase> cases = {
      {"cookie first of 2~5+1~3", [] { return std::stoi(std::get<0>(Cookies("0,0,2~5+1~3\n")[0])); },
       Interval(2, 5)},
      {"cookie second of 2~5+1~3", [] { return std::stoi(std::get<2>(Cookies("0,0,2~5+1~3\n")[0])); },
       Interval(1, 3)},
      {"cookie second of 9-1~9", [] { return std::stoi(std::get<2>(Cookies("0,0,9-1~9\n")[0])); },
       Interval(1, 8)},
      {"count 3~7", [] { return std::stoi(std::get<0>(Counting("a,b,3~7,,\n")[0])); }, Interval(3, 7)},
      {"drill 4x2~3", [] { return Operands(std::get<2>(Drills("a,b,4x2~3\n")[0]), 'x').second; },
       Interval(2, 3)},
      {"drill first of 1~4+2", [] { return Operands(std::get<2>(Drills("a,b,1~4+2\n")[0]), '+').first; },
       Interval(1, 4)},
      {"hop 3~5x2~3 first", [] { return std::stoi(std::get<0>(Hop("0,3~5x2~3\n")[0])); }, Interval(3, 5)},
      {"hop 3~5x2~3 second", [] { return std::stoi(std::get<1>(Hop("0,3~5x2~3\n")[0])); }, Interval(2, 3)},
      {"train step 2~4", [] { return std::stoi(std::get<0>(Train("1,10,2~4,1\n")[0])); }, Interval(2, 4)},
      {"train start 2~6", [] { return std::stoi(std::get<1>(Train("0,0,1,2~6\n")[0])); }, Interval(2, 6)},
      {"compare plain 1~4", [] { return std::stoi(std::get<1>(Compare("a,b,c,1~4,object,2\n")[0])); },
       Interval(1, 4)},
      {"multi-digit first 10~20 true",
       [] { return std::stoi(std::get<0>(MultiDigit("a,k,10~20+1,,true,\n")[0])); }, Interval(10, 19)},
      {"multi-digit first 10~90 false",
       [] { return std::stoi(std::get<0>(MultiDigit("a,k,10~90+1,,false,\n")[0])); }, Interval(10, 90, 10)},
      {"multi-digit first 100~500 false",
       [] { return std::stoi(std::get<0>(MultiDigit("a,k,100~500+1,,false,\n")[0])); },
       Interval(100, 500, 100)},
      {"multi-digit first 12~150 false",
       [] { return std::stoi(std::get<0>(MultiDigit("a,k,12~150+1,,false,\n")[0])); }, Interval(12, 150)},
      {"multi-digit first 1~9 false",
       [] { return std::stoi(std::get<0>(MultiDigit("a,k,1~9+1,,false,\n")[0])); }, Interval(1, 9)},
      {"multi-digit second 1~9 true",
       [] { return std::stoi(std::get<1>(MultiDigit("a,k,50+1~9,,,true\n")[0])); }, Interval(1, 9)},
      {"multi-digit second of 40-1~99 true",
       [] { return std::stoi(std::get<1>(MultiDigit("a,k,40-1~99,,,true\n")[0])); }, Interval(1, 40)},
      {"multi-digit second of 50-10~90 false",
       [] { return std::stoi(std::get<1>(MultiDigit("a,k,50-10~90,,,false\n")[0])); }, Interval(10, 50, 10)},
      {"multi-digit second of 20+10~90 false",
       [] { return std::stoi(std::get<1>(MultiDigit("a,k,20+10~90,,,false\n")[0])); }, Interval(10, 90, 10)},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<int> seen;
    // The number of draws grows with the set so that missing a value by chance stays very
    // unlikely. The 139 values of 12~150 get 4170 draws, while sets of up to 13 values stay at
    // kDraws.
    const std::size_t draws = std::max<std::size_t>(kDraws, 30 * c.values.size());
    for (std::size_t i = 0; i < draws; ++i) seen.insert(c.draw());
    EXPECT_EQ(seen, c.values);
  }
}

// A multiple drawn by the reader is the one a draw of an index into the listed multiples
// would pick, draw for draw, so a seed gives the same questions as it always did.
TEST_F(ReadDataTest, MultiplesAreDrawnAsFromTheirList) {
  struct Case {
    std::string field;
    int lo, hi, step;
  };
  const std::vector<Case> cases = {
      {"10~90+1", 10, 90, 10}, {"100~500+1", 100, 500, 100}, {"12~150+1", 12, 150, 1},
      {"0~7+1", 0, 7, 1},      {"15~95+1", 15, 95, 10},      {"150~1234+1", 150, 1234, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::vector<int> listed;
    // The list is the reference: a draw by the reader has to agree with an index into it, though
    // the reader need not build such a list.
    ReadData::rand_MultiplOf(c.lo, c.hi, c.step, listed);
    for (int i = 0; i < 50; ++i) {
      // The same seed is set before both draws, so each starts from the same generator state. The
      // comparison therefore needs the reader's first draw to be the one for this operand; an
      // extra draw ahead of it would shift the result. The second operand is a plain 1 and the
      // text has a single row, so there is no pair to merge.
      engine::Random::Seed(static_cast<std::uint64_t>(i));
      const int drawn = std::stoi(std::get<0>(MultiDigit("a,k," + c.field + ",,false,\n")[0]));
      engine::Random::Seed(static_cast<std::uint64_t>(i));
      // The size is passed as the upper bound, so the index stays inside the list only because
      // Range leaves that bound out.
      const auto index = engine::Random::Range(0, static_cast<int>(listed.size()));
      EXPECT_EQ(drawn, listed[static_cast<std::size_t>(index)]);
    }
  }
}

// Ranges as wide as the integers are drawn at once, without memory growing with their width.
TEST_F(ReadDataTest, HugeMultipleRangesAreDrawnWithoutListingThem) {
  struct Case {
    std::string row;
    // These are wider than int because the bounds reach the largest int, and the drawn text is
    // parsed just as widely before it is compared.
    long long lo, hi, step;
  };
  // From 1201 the first multiple of 100 is 1300. In the last row 2147483600 is the one multiple
  // that fits, as the next, 2147483700, is beyond a 32-bit int; stepping or rounding past it must
  // not overflow.
  const std::vector<Case> cases = {
      {"3,K,1~2000000000+1~5,,false,false\n", 1, 2000000000, 1},
      {"3,K,1201~2000000000+1,,false,\n", 1300, 2000000000, 100},
      {"3,K,0~2147483647+1,,false,\n", 0, 2147483647, 1},
      {"3,K,2147483600~2147483647+1,,false,\n", 2147483600, 2147483600, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Intervals this wide cannot be covered, so each draw is checked for its bounds and its
    // divisibility instead of being collected into a set.
    for (int i = 0; i < 20; ++i) {
      const long long drawn = std::stoll(std::get<0>(MultiDigit(c.row)[0]));
      EXPECT_GE(drawn, c.lo);
      EXPECT_LE(drawn, c.hi);
      EXPECT_EQ(drawn % c.step, 0);
    }
  }
}

// A second operand drawn up to the first: every pair lies in its triangle, and the whole
// triangle occurs.
struct PairCase {
  std::string name;
  std::function<std::pair<int, int>()> draw;
  // There is no upper bound for the second operand here, because the first operand of each pair
  // sets it.
  int firstLo, firstHi, secondLo;
};

// The written upper bound of the second range is not what limits it: compare 5~9+1~3 must also
// produce 9+9, and 2~4x1~2 must produce 4x4. The largest triangle, for 5 to 9, has 5+6+7+8+9 = 35
// pairs, against kDraws draws.
TEST_F(ReadDataTest, SecondOperandsDrawnUpToTheFirst) {
  const std::vector<PairCase> cases = {
      {"drill 5~8-1~30", [] { return Operands(std::get<2>(Drills("a,b,5~8-1~30\n")[0]), '-'); }, 5, 8, 1},
      {"compare 5~9+1~3", [] { return Operands(std::get<1>(Compare("a,b,c,5~9+1~3,n,1\n")[0]), '+'); }, 5, 9,
       1},
      {"compare 2~4x1~2", [] { return Operands(std::get<3>(Compare("a,b,c,1,n,2~4x1~2\n")[0]), 'x'); }, 2, 4,
       1},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < kDraws; ++i) seen.insert(c.draw());
    std::set<std::pair<int, int>> expected;
    for (int a = c.firstLo; a <= c.firstHi; ++a) {
      // The loop includes b equal to a, so a pair such as 5-5 has to turn up. Cookie take-aways
      // differ: there the second number stays strictly below the first.
      for (int b = c.secondLo; b <= a; ++b) expected.insert({a, b});
    }
    EXPECT_EQ(seen, expected);
  }
}

// ---- expressions of each reader ---------------------------------------------------------

TEST_F(ReadDataTest, CookieRowsTakeTheirNumbersFromTheExpression) {
  // Ranges here leave one possible value, so rows can be compared exactly. In "2-1~2" the upper
  // bound drops from 2 to 1 because the second number must be less than the first, which leaves 1.
  const std::vector<std::pair<std::string, Row3>> cases = {
      {"0,?,3+2\n", {"3", "+", "2"}},
      {"7,x,9-4\n", {"9", "-", "4"}},  // column 1 becomes the operator whatever it held
      {"4,+,2\n", {"4", "+", "2"}},    // no operator: the three columns as written
      {"a,b,c\n", {"a", "b", "c"}},
      {"0,0,5~5+1~1\n", {"5", "+", "1"}},
      {"0,0,2-1~2\n", {"2", "-", "1"}},  // the second number stays below the first
      {"0,0,4x2\n", {"4", "x", "2"}},
  };
  for (const auto& [text, row] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Cookies(text), std::vector<Row3>{row});
  }
}

// Resolving a range must not disturb the rest of the expression: "3~3-2" becomes "3-2", with
// operator and second operand untouched. An expression without an operator is allowed as well; in
// a compare row "6~6" on its own becomes "6".
TEST_F(ReadDataTest, ExpressionsKeepPlainOperandsAsWritten) {
  EXPECT_EQ(Drills("x,y,12\n"), (std::vector<Row3>{{"x", "y", "12"}}));
  EXPECT_EQ(Drills("x,y,7+5\n"), (std::vector<Row3>{{"x", "y", "7+5"}}));
  EXPECT_EQ(Drills("x,y,3~3-2\n"), (std::vector<Row3>{{"x", "y", "3-2"}}));
  EXPECT_EQ(Compare("a,b,c,3+4,number,8\n"), (std::vector<Row4>{{"c", "3+4", "number", "8"}}));
  EXPECT_EQ(Compare("a,b,c,6~6,object,2x1~1\n"), (std::vector<Row4>{{"c", "6", "object", "2x1"}}));
  // The caller passes the operator it has already found, and '\0' means that the whole value is a
  // single operand.
  EXPECT_EQ(ReadData::Set_Value("9~9-4", '-'), "9-4");
  EXPECT_EQ(ReadData::Set_Value("3~3", '\0'), "3");
  EXPECT_EQ(ReadData::Set_Value("2x5", 'x'), "2x5");
}

TEST_F(ReadDataTest, MultiDigitRows) {
  // The last entry is the one that must throw, and its empty list is not compared with anything.
  // New rows belong ahead of it.
  const std::vector<std::pair<std::string, std::vector<Row3>>> cases = {
      {"a,k,245+37\n", {{"245", "37", "+"}}},
      {"a,k,245\n", {}},                                 // no operator: skipped
      {"a,k,245\nb,l,9-4\n", {{"9", "4", "-"}}},         // reading goes on after a skip
      {"a,k,10~20+5,,maybe,\n", {{"10~20", "5", "+"}}},  // another flag leaves the token
      {"a,k,40-30~30,,,true\n", {{"40", "30", "-"}}},
      {"a,k,20-30~99,,,true\n", {}},  // filled in below: an error
  };
  // The loop stops one short because the last case would throw out of MultiDigit.
  for (std::size_t i = 0; i + 1 < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    EXPECT_EQ(MultiDigit(cases[i].first), cases[i].second);
  }
  // The second number may not exceed 20 but its range starts at 30, so there is nothing to draw.
  EXPECT_THROW(MultiDigit(cases.back().first), LevelDataError);
}

// When the start is a range, its two bounds replace the first two fields: "0,0,3,2~6" reports 2
// and 6 instead of the zeros. The start itself is random, so element 1 is left out of the check.
// With a plain start, the second row keeps its own 5 and 30.
TEST_F(ReadDataTest, TrainRangeOfStartsGivesTheBounds) {
  std::vector<Row4> rows;
  ReadData::ReadCircusTrainFile("0,0,3,2~6\n5,30,5,1\n", rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::get<2>(rows[0]), "2");
  EXPECT_EQ(std::get<3>(rows[0]), "6");
  EXPECT_EQ(rows[1], (Row4{"5", "1", "5", "30"}));
}

// Tokens such as "6~9" and "?" come through as text. ReadTSVFile splits at commas like the others
// and drops the first three of its eight fields. A balance row has fourteen fields: the first is
// dropped, the second goes to com, the next six to pans and the last six to tray.
TEST_F(ReadDataTest, CopyingReadersResolveNothing) {
  std::vector<Row5> boxes;
  ReadData::ReadTSVFile("1,2,3,4,?,6~9,7,5\n", boxes);
  EXPECT_EQ(boxes, (std::vector<Row5>{{"4", "?", "6~9", "7", "5"}}));

  std::vector<std::tuple<std::string>> com;
  std::vector<Row6> pans, tray;
  ReadData::ReadBalanceFile("x,True,3,+,?,1~4,-,2,5,,+,?,7,8\n", com, pans, tray);
  EXPECT_EQ(com, (std::vector<std::tuple<std::string>>{{"True"}}));
  EXPECT_EQ(pans, (std::vector<Row6>{{"3", "+", "?", "1~4", "-", "2"}}));
  EXPECT_EQ(tray, (std::vector<Row6>{{"5", "", "+", "?", "7", "8"}}));
}

// ---- merging ------------------------------------------------------------------------------

TEST_F(ReadDataTest, EqualNeighboursMergeInPairsEitherWithEqualChance) {
  // Field 2 is the key. The first two rows share k and shrink to one of the two, while the row
  // with m stays. Counting which expression survives shows how the choice is spread.
  std::map<std::string, int> chosen;
  for (int i = 0; i < kDraws; ++i) {
    std::vector<Row3> rows = Drills("a,k,1+1\nb,k,2+2\nc,m,3+3\n");
    ASSERT_EQ(rows.size(), 2u);
    ++chosen[std::get<2>(rows[0])];
    EXPECT_EQ(std::get<2>(rows[1]), "3+3");
  }
  // Both expressions must have survived at least once before the counts are compared; the count of
  // "1+1" then has to lie between 160 and 240.
  ASSERT_EQ(chosen.size(), 2u);
  // A fair coin: with this seed and draw count, a skew of one in three would fall outside.
  EXPECT_NEAR(chosen["1+1"], kDraws / 2, kDraws / 10);

  // Three equal neighbours: the first two merge, the third stands alone.
  std::vector<Row3> three = Drills("a,k,1+1\nb,k,2+2\nc,k,3+3\n");
  // A merged pair is finished and is not compared with the row after it, so three equal keys give
  // two rows, not one.
  ASSERT_EQ(three.size(), 2u);
  EXPECT_EQ(std::get<2>(three[1]), "3+3");
  // Multi-digit rows follow the same pairing: four equal keys give two pairs and so two rows.
  EXPECT_EQ(MultiDigit("a,k,1+1\nb,k,2+2\nc,k,3+3\nd,k,4+4\n").size(), 2u);
  // The piece after the last line feed is never merged with.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Drills("a,k,1+1\nb,k,2+2"), (std::vector<Row3>{{"a", "k", "1+1"}}));
}

// Rows `limit - 2` and `limit - 1` share a key, and so do rows `limit` and `limit + 1`:
// the first pair lies below the limit and merges, the second does not.
std::string TextAroundLimit(int limit) {
  std::string text;
  for (int i = 0; i < limit + 2; ++i) {
    // With a limit of 123 the rows run from 0 to 124. Row 122 takes key k121 and row 124 takes key
    // k123; the others have a key of their own.
    int key = i == limit - 1 ? i - 1 : (i == limit + 1 ? i - 1 : i);
    // The "+0" makes the third field an expression with an operator, since the multi-digit reader
    // would skip a bare number and upset the count.
    text += "r,k" + std::to_string(key) + "," + std::to_string(i) + "+0\n";
  }
  return text;
}

// The text has limit + 2 rows and exactly one of its two pairs may merge, which leaves limit + 1.
// A limit lower by one would merge neither pair, and one higher by two would merge both.
TEST_F(ReadDataTest, MergeLimitDependsOnTheReaderAndScene) {
  struct Case {
    std::string scene;
    int limit;
  };
  // "Menu" is not a drill scene in this list, and it gets the same limit as QuickFacts.
  const std::vector<Case> drills = {
      {"QuickMultiply", 144}, {"QuickAdd", 240}, {"QuickSubtract", 240}, {"QuickFacts", 156}, {"Menu", 156}};
  for (const Case& c : drills) {
    SCOPED_TRACE(c.scene);
    EXPECT_EQ(Drills(TextAroundLimit(c.limit), c.scene).size(), static_cast<std::size_t>(c.limit + 1));
  }
  // The multi-digit reader takes no limit argument; 123 is its own.
  EXPECT_EQ(MultiDigit(TextAroundLimit(123)).size(), 124u);
}

// `limit + 1` rows where only rows `first` and `first + 1` share a key.
std::string PairAt(int limit, int first) {
  std::string text;
  for (int i = 0; i < limit + 1; ++i) {
    // For PairAt(123, 121), rows 121 and 122 both get k121; every other row keeps its own number
    // as key.
    text += "r,k" + std::to_string(i == first + 1 ? first : i) + "," + std::to_string(i) + "+0\n";
  }
  return text;
}

TEST_F(ReadDataTest, APairMergesOnlyWhenItsSecondRowLiesBelowTheLimit) {
  struct Case {
    // Readers are reduced to the number of rows they return, so drills of different scenes and
    // multi-digit rows fit one table.
    std::function<std::size_t(const std::string&)> read;
    int limit;
  };
  const std::vector<Case> cases = {
      {[](const std::string& t) { return Drills(t, "QuickMultiply").size(); }, 144},
      {[](const std::string& t) { return Drills(t, "QuickAdd").size(); }, 240},
      {[](const std::string& t) { return Drills(t, "QuickFacts").size(); }, 156},
      {[](const std::string& t) { return MultiDigit(t).size(); }, 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // This is the count with nothing merged; a merge makes it one less.
    const std::size_t rows = static_cast<std::size_t>(c.limit + 1);
    EXPECT_EQ(c.read(PairAt(c.limit, c.limit - 2)), rows - 1);  // second row at limit - 1: merged
    EXPECT_EQ(c.read(PairAt(c.limit, c.limit - 1)), rows);      // second row at the limit: kept apart
  }
}

// The loaded scene has a limit of 144, and the text has its pairs around 156. By the plain limit
// one pair merges and 157 of the 158 rows remain; by the scene's limit neither would, so the two
// cases can be told apart.
TEST_F(ReadDataTest, TheShortFormMergesByThePlainDrillsLimitWhateverTheScene) {
  // The scene is registered with a builder that does nothing, as the test needs its name to be
  // current and none of its content.
  engine::SceneManager::SetSceneList({{"QuickMultiply", [](engine::Scene&) {}}});
  engine::SceneManager::LoadScene("QuickMultiply");
  std::vector<Row3> rows;
  ReadData::ReadCSVFile(TextAroundLimit(156), rows);
  EXPECT_EQ(rows.size(), Drills(TextAroundLimit(156)).size());
}

// ---- errors ---------------------------------------------------------------------------------

struct Outcome {
  // Counts the rows in the list when the reader returned or threw, so it shows how far reading
  // got.
  std::size_t kept = 0;
  // Empty when the reader finished without an error; otherwise a copy, which outlives the catch
  // block.
  std::optional<LevelDataError> error;
};

// Readers fill lists of different row types. This hides the type behind one signature so that a
// single table can hold them all; Row is deduced from the function pointer.
template <class Row>
std::function<Outcome(const std::string&)> Outcomes(void (*reader)(const std::string&, std::vector<Row>&)) {
  return [reader](const std::string& text) {
    // The list is declared outside the try block so that the rows added before a throw can still
    // be counted.
    std::vector<Row> rows;
    Outcome outcome;
    try {
      reader(text, rows);
    } catch (const LevelDataError& error) {
      outcome.error = error;
    }
    outcome.kept = rows.size();
    return outcome;
  };
}

// Outcomes takes a function of two arguments, so the merge limit is fixed here.
void QuickFactsReader(const std::string& text, std::vector<Row3>& rows) {
  ReadData::ReadCSVFile(text, rows, LevelBuild::MergeLimit("QuickFacts"));
}

struct ErrorCase {
  std::string name;
  std::function<Outcome(const std::string&)> read;
  // For the readers that merge, the good and bad rows carry different keys, k and m. The good row
  // in front is thus no partner for the bad one and counts as a row of its own.
  std::string goodRow;
  std::string badRow;
  int field;  // counted from 1, as in the message
};

TEST_F(ReadDataTest, AnErrorStopsAtItsRowAndNamesLineAndField) {
  const auto cookies = Outcomes(&ReadData::ReadCookieFile);
  const auto counts = Outcomes(&ReadData::ReadCountFile);
  const auto drills = Outcomes(&QuickFactsReader);
  const auto multiDigit = Outcomes(&ReadData::ReadMultiDigitFile);
  const auto train = Outcomes(&ReadData::ReadCircusTrainFile);
  const auto hop = Outcomes(&ReadData::ReadHopFile);
  const auto boxes = Outcomes(&ReadData::ReadTSVFile);
  const auto compare = Outcomes(&ReadData::ReadFeedingFile);
  const auto clock = Outcomes(&ReadData::ReadClockFile);
  const auto money = Outcomes(&ReadData::ReadMoneyFile);
  const auto share = Outcomes(&ReadData::ReadShareFile);
  const std::vector<ErrorCase> cases = {
      {"cookie bound", cookies, "0,+,2+3", "0,+,3+x~4", 3},
      {"cookie take-away with nothing to draw", cookies, "0,+,2+3", "0,+,3-5~9", 3},
      {"cookie short row", cookies, "0,+,2+3", "1,+", 3},
      {"count short row", counts, "a,b,3,4,", "a,b,3,4", 5},
      {"count bound", counts, "a,b,3,4,", "a,b,1~ten,,", 3},
      {"drill bound", drills, "a,k,1+1", "a,m,1~x+2", 3},
      {"drill difference below its low bound", drills, "a,k,1+1", "a,m,2-5~9", 3},
      {"multi-digit without flag", multiDigit, "a,k,12+3", "a,m,10~20+5", 5},
      {"multi-digit without a multiple", multiDigit, "a,k,12+3", "a,m,11~15+5,,false,", 3},
      {"multi-digit empty half-open range", multiDigit, "a,k,12+3", "a,m,5~5+5,,true,", 3},
      {"multi-digit difference below its low bound", multiDigit, "a,k,12+3", "a,m,20-30~90,,,true", 3},
      {"train short row", train, "1,9,2,1", "1,2,3", 4},
      {"train start bound", train, "1,9,2,1", "1,2,3,4~b", 4},
      {"hop without x", hop, "0,2x3", "0,34", 2},
      {"hop bound", hop, "0,2x3", "0,3x1~", 2},
      {"missing numbers short row", boxes, "a,b,c,1,?,3,4,2", "1,2,3,4,5,6,7", 8},
      {"compare left", compare, "a,b,c,4,number,5", "a,b,c,5~x,d,3", 4},
      {"compare right below its low bound", compare, "a,b,c,4,number,5", "a,b,c,5,d,2+3~9", 6},
      {"clock asks neither hour nor time", clock, "1,hour,3,0", "1,minute,3,0", 2},
      {"clock hour beyond twelve", clock, "1,hour,3,0", "1,hour,10~13,0", 3},
      {"clock hour zero", clock, "1,hour,3,0", "1,hour,0,0", 3},
      {"clock minutes beyond the hour", clock, "1,hour,3,0", "1,time,3,60", 4},
      {"clock range beyond the hour", clock, "1,hour,3,0", "1,time,3,0~99,5", 4},
      {"clock range without a multiple", clock, "1,hour,3,0", "1,time,3,56~59,5", 4},
      {"clock step of no minutes", clock, "1,hour,3,0", "1,time,3,0~55,0", 5},
      {"clock short row", clock, "1,hour,3,0", "1,hour,3", 4},
      {"money asks neither count, pay nor change", money, "1,count,3,1", "1,spend,3,1", 2},
      {"money of nothing", money, "1,count,3,1", "1,count,0,1", 3},
      {"money range beyond twenty", money, "1,count,3,1", "3,pay,2~30,2", 3},
      {"money coin of no currency", money, "1,count,3,1", "3,pay,5,3", 4},
      {"money change of nothing", money, "1,count,3,1", "5,change,10,10", 3},
      {"money short row", money, "1,count,3,1", "1,count,3", 4},
      {"share asks nothing it knows", share, "1,share,2,3,0", "1,take,2,3,0", 2},
      {"share one monster", share, "1,share,2,3,0", "1,share,1~3,3,0", 3},
      {"share six monsters", share, "1,share,2,3,0", "1,share,6,3,0", 3},
      {"share no cookie each", share, "1,share,2,3,0", "1,share,2,0~3,0", 4},
      {"share enough left for one more each", share, "1,share,2,3,0", "4,left,2~3,2,1~2", 5},
      {"share as many left as monsters", share, "1,share,2,3,0", "4,left,3,2,3", 5},
      {"share short row", share, "1,share,2,3,0", "1,share,2,3", 5},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome outcome = c.read(c.goodRow + "\n" + c.badRow + "\n" + c.goodRow + "\n");
    EXPECT_EQ(outcome.kept, 1u);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->line(), 2);
    EXPECT_EQ(outcome.error->field(), c.field);
    const std::string message = outcome.error->what();
    EXPECT_NE(message.find("line 2, field " + std::to_string(c.field)), std::string::npos) << message;
  }
}

// The clock's minutes come in steps: every multiple of the step within the range, and
// nothing else; a row without a step draws every minute.
TEST_F(ReadDataTest, ClockMinutesAreDrawnInTheirSteps) {
  std::set<std::string> fives, minutes, hours;
  for (int i = 0; i < kDraws; ++i) {
    std::vector<Row3> rows;
    ReadData::ReadClockFile("4,time,1~12,3~27,5\n5,time,7,0~3\n", rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::get<0>(rows[0]), "time");
    hours.insert(std::get<1>(rows[0]));
    fives.insert(std::get<2>(rows[0]));
    EXPECT_EQ(std::get<1>(rows[1]), "7");
    minutes.insert(std::get<2>(rows[1]));
  }
  EXPECT_EQ(fives, (std::set<std::string>{"5", "10", "15", "20", "25"}));
  EXPECT_EQ(minutes, (std::set<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(hours.size(), 12u);
}

// Entries at the same index in the three lists come from the same row, so a failed row must add to
// none of them.
TEST_F(ReadDataTest, BalanceErrorKeepsTheThreeListsInStep) {
  std::vector<std::tuple<std::string>> com;
  std::vector<Row6> pans, tray;
  const std::string good = "x,,1,+,1,2,,,,,,,,\n";
  // The bad row ends after six fields. Its field for com is present and the ones for pans run out,
  // so adding to com before the whole row has been read would leave the lists with different
  // lengths.
  EXPECT_THROW(ReadData::ReadBalanceFile(good + "x,,1,+,1,2\n" + good, com, pans, tray), LevelDataError);
  EXPECT_EQ(com.size(), 1u);
  EXPECT_EQ(pans.size(), 1u);
  EXPECT_EQ(tray.size(), 1u);
}

TEST_F(ReadDataTest, MergedRowsFailOnTheirOwnLine) {
  std::vector<Row3> rows;
  // The row after a keyless line is read normally; the keyless line fails where it stands.
  try {
    // The middle line has no second field and therefore no key. Rows 1 and 3 share k but are not
    // neighbours, and the third is never reached.
    ReadData::ReadCSVFile("a,k,1+1\nb\nc,k,2+2\n", rows, LevelBuild::MergeLimit("QuickFacts"));
    // This runs only if the reader returned normally; without it a missing exception would go
    // unnoticed in this block.
    ADD_FAILURE() << "no error";
  } catch (const LevelDataError& error) {
    EXPECT_EQ(error.line(), 2);
  }
  // The first row was complete before the error and stays in the list, unmerged.
  EXPECT_EQ(rows, (std::vector<Row3>{{"a", "k", "1+1"}}));
}

}  // namespace
}  // namespace wumblers
