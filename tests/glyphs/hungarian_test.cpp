/*
 * Checks the assignment of rows to columns at the least total cost, on small square matrices. Each
 * case runs through one parameterised test, which compares the result with the expected columns
 * and then makes sure the input matrix was left as it was.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "src/glyphs/engine/matching_method.h"

using Orvik::GlyphRecognition::MatchingMethod;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct HungarianCase {
  const char* name;
  std::vector<std::vector<float>> matrix;
  // Entry i is the column given to row i. No value means that no assignment of finite cost exists,
  // which differs from the empty list of the empty matrix.
  std::optional<std::vector<int>> expected;
};

class HungarianTest : public ::testing::TestWithParam<HungarianCase> {};

TEST_P(HungarianTest, AssignsAtLeastTotalCost) {
  const auto& c = GetParam();
  const auto before = c.matrix;
  EXPECT_EQ(MatchingMethod::HungarianMethod(c.matrix), c.expected);
  EXPECT_EQ(c.matrix, before) << "the matrix is not changed";
}

// ThreeByThree takes 1 + 2 + 2 = 5, and FourByFour takes 2 + 8 + 10 + 10 = 30. In Augmenting the
// three rows all like column 0 best; the least total is 3 + 4 + 1 = 8, against 14 on the diagonal.
INSTANTIATE_TEST_SUITE_P(
    Cases, HungarianTest,
    ::testing::Values(
        HungarianCase{"Diagonal", {{1, 2}, {2, 1}}, std::vector<int>{0, 1}},
        HungarianCase{"AntiDiagonal", {{2, 1}, {1, 2}}, std::vector<int>{1, 0}},
        HungarianCase{"ThreeByThree", {{4, 1, 3}, {2, 0, 5}, {3, 2, 2}}, std::vector<int>{1, 0, 2}},
        HungarianCase{"FourByFour",
                      {{13, 11, 18, 2}, {11, 8, 6, 5}, {19, 17, 10, 4}, {10, 13, 19, 1}},
                      std::vector<int>{3, 1, 2, 0}},
        HungarianCase{"AllEqualLowestColumnsFirst", {{1, 1}, {1, 1}}, std::vector<int>{0, 1}},
        HungarianCase{"OneByOne", {{7}}, std::vector<int>{0}}, HungarianCase{"Empty", {}, std::vector<int>{}},
        HungarianCase{"InfiniteRow", {{kInf, kInf}, {1, 2}}, std::nullopt},
        // Needs several label updates and an augmenting path through an assigned column.
        HungarianCase{"Augmenting", {{1, 2, 3}, {1, 4, 6}, {1, 5, 9}}, std::vector<int>{2, 1, 0}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
