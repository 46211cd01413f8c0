/*
 * Picks the cheapest of several targets, folds stroke costs into one glyph cost, and solves the
 * square assignment problem. The solver keeps labels whose sum u[i] + v[j] stays at or below the
 * entry (i, j), up to rounding, and pairs rows with columns only where the two are equal. Solve
 * sets the labels, pairs greedily, then runs one phase per row still unpaired. A phase grows a
 * tree of alternating paths, shifts labels to open new entries, and flips the path once it reaches
 * a free column.
 */
#include "src/glyphs/engine/matching_method.h"

#include <cmath>
#include <limits>

namespace Orvik::GlyphRecognition {

int MatchingMethod::MultiMatch(const std::shared_ptr<Glyph>& src,
                               const std::vector<std::shared_ptr<Glyph>>& targets,
                               std::shared_ptr<GlyphMatch>& bestMatch) {
  // Cleared first so that a run without a winner does not leave the caller's earlier match in
  // place.
  bestMatch.reset();
  int bestIndex = -1;
  float bestCost = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!targets[i]) continue;
    auto match = Match(src, targets[i]);
    // The strict comparison against a start of infinity means an infinite cost cannot win either.
    // Costs 0.4, 0.2, 0.2 return index 1.
    if (match && match->Cost() < bestCost) {
      bestMatch = match;
      bestIndex = static_cast<int>(i);
      bestCost = match->Cost();
    }
  }
  return bestIndex;
}

// The stroke matches must not be null. Costs 2 and 6 with weights 2 and 2 give sqrt(8 / 4), about
// 1.41.
std::shared_ptr<GlyphMatch> MatchingMethod::MakeGlyphMatch(
    const std::shared_ptr<Glyph>& src, const std::shared_ptr<Glyph>& tgt,
    std::vector<std::shared_ptr<StrokeMatch>> strokeMatches) const {
  float costSum = 0.0f;
  float weightSum = 0.0f;
  for (const auto& strokeMatch : strokeMatches) {
    costSum += strokeMatch->cost;
    weightSum += strokeMatch->weight;
  }
  return std::make_shared<GlyphMatch>(src, tgt, std::move(strokeMatches), std::sqrt(costSum / weightSum),
                                      threshold);
}

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The state of one run of the Hungarian method: labels, the matching and the alternating tree
// of the current phase.
class Assignment {
 public:
  explicit Assignment(const std::vector<std::vector<float>>& cost)
      : cost_(cost),
        n_(static_cast<int>(cost.size())),
        u_(n_),
        v_(n_),
        rowMatch_(n_, -1),
        colMatch_(n_, -1),
        rowInTree_(n_),
        colInTree_(n_),
        parentRow_(n_),
        slack_(n_),
        slackRow_(n_) {}

  std::optional<std::vector<int>> Solve() {
    InitLabels();
    GreedyStart();
    int a = LowestUnassignedRow();
    while (a != -1) {
      // A phase that succeeds pairs row `a` and leaves paired rows paired, so the lowest unpaired
      // row has to rise; the check below keeps the loop finite.
      if (!RunPhase(a)) return std::nullopt;
      const int b = LowestUnassignedRow();
      if (b <= a) {
        if (b == -1) return rowMatch_;
        return std::nullopt;  // the phase made no progress
      }
      a = b;
    }
    return rowMatch_;
  }

 private:
  float C(int i, int j) const { return cost_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]; }
  float Reduced(int i, int j) const { return C(i, j) - u_[i] - v_[j]; }

  // Row minima first, then column minima of what remains, so no reduced cost starts below zero.
  // For rows (4, 1) and (2, 0), u is (1, 0) and v is (2, 0); the tight entries (0, 1) and (1, 0)
  // already give the optimum, 3.
  void InitLabels() {
    for (int i = 0; i < n_; ++i) {
      u_[i] = C(i, 0);
      for (int j = 1; j < n_; ++j)
        if (C(i, j) < u_[i]) u_[i] = C(i, j);
    }
    for (int j = 0; j < n_; ++j) {
      v_[j] = C(0, j) - u_[0];
      for (int i = 1; i < n_; ++i)
        if (C(i, j) - u_[i] < v_[j]) v_[j] = C(i, j) - u_[i];
    }
  }

  // Pairs on tight entries, rows and columns in ascending order.
  void GreedyStart() {
    // The equality is exact; an entry missed through rounding only leaves its row to a later
    // phase.
    for (int i = 0; i < n_; ++i)
      for (int j = 0; j < n_; ++j)
        if (C(i, j) == u_[i] + v_[j] && rowMatch_[i] == -1 && colMatch_[j] == -1) {
          rowMatch_[i] = j;
          colMatch_[j] = i;
        }
  }

  int LowestUnassignedRow() const {
    for (int i = 0; i < n_; ++i)
      if (rowMatch_[i] == -1) return i;
    return -1;
  }

  // Grows the tree from row `a` until an augmenting path is found; false when every column
  // outside the tree is out of reach (infinite or NaN slack).
  bool RunPhase(int a) {
    // The tree starts afresh in each phase, while labels and pairs carry over.
    std::fill(rowInTree_.begin(), rowInTree_.end(), false);
    std::fill(colInTree_.begin(), colInTree_.end(), false);
    rowInTree_[a] = true;
    for (int j = 0; j < n_; ++j) {
      slack_[j] = Reduced(a, j);
      slackRow_[j] = a;
    }
    for (int step = 0; step < n_; ++step) {
      int g = -1;
      float delta = kInfinity;
      for (int j = 0; j < n_; ++j)
        if (!colInTree_[j] && slack_[j] < delta) {
          delta = slack_[j];
          g = j;
        }
      if (g == -1) return false;
      // The shift brings the slack of column g to zero, so its entry becomes tight and may join
      // the tree.
      if (delta > 0) ShiftLabels(delta);
      colInTree_[g] = true;
      parentRow_[g] = slackRow_[g];
      if (colMatch_[g] == -1) {
        Augment(g);
        return true;
      }
      AddRowToTree(colMatch_[g]);
    }
    return true;
  }

  // Entries inside the tree keep their reduced cost, since row gain and column loss cancel. Since
  // delta is the least slack, no outside column drops below zero.
  void ShiftLabels(float delta) {
    for (int i = 0; i < n_; ++i)
      if (rowInTree_[i]) u_[i] += delta;
    for (int j = 0; j < n_; ++j) {
      if (colInTree_[j])
        v_[j] -= delta;
      else
        slack_[j] -= delta;
    }
  }

  // Walks from the free column back to the root, giving each row its new column and passing its
  // old one on. If row 1 held column 0 and the tree ran row 0, column 0, row 1, column 1, then row
  // 1 takes column 1 and row 0 takes column 0.
  void Augment(int g) {
    for (int step = 0; step < n_; ++step) {
      const int h = parentRow_[g];
      const int old = rowMatch_[h];
      rowMatch_[h] = g;
      colMatch_[g] = h;
      if (old == -1) return;
      g = old;
    }
  }

  // Only the new row can lower a slack, so one pass over the outside columns keeps them current
  // without rescanning the tree.
  void AddRowToTree(int r) {
    rowInTree_[r] = true;
    for (int l = 0; l < n_; ++l) {
      if (colInTree_[l]) continue;
      const float s = Reduced(r, l);
      if (s < slack_[l]) {
        slack_[l] = s;
        slackRow_[l] = r;
      }
    }
  }

  // Held by reference: the matrix must outlive this object.
  const std::vector<std::vector<float>>& cost_;
  int n_;
  std::vector<float> u_, v_;
  std::vector<int> rowMatch_, colMatch_;
  std::vector<bool> rowInTree_, colInTree_;
  std::vector<int> parentRow_;
  std::vector<float> slack_;
  std::vector<int> slackRow_;
};

}  // namespace

std::optional<std::vector<int>> MatchingMethod::HungarianMethod(
    const std::vector<std::vector<float>>& costMatrix) {
  if (costMatrix.empty()) return std::vector<int>{};
  return Assignment(costMatrix).Solve();
}

}  // namespace Orvik::GlyphRecognition
