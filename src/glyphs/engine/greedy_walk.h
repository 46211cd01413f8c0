// The greedy walk of the point-distance methods: along a source and a target stroke at once,
// taking at each step the cheapest of advancing the source, the target or both.
#pragma once

#include <memory>
#include <vector>

#include "src/glyphs/engine/stroke_match.h"

namespace Orvik::GlyphRecognition {

class GreedyWalk {
 public:
  float total = 0.0f;
  std::vector<int> sourceIndices;  // indices into the walked source sequence
  std::vector<int> targetIndices;

  // Walks from (0, 0) to (n - 1, m - 1). `stepCost(i, j, i2, j2)` is the cost of moving from
  // the pair (i, j) to the pair (i2, j2). Between the two single moves a tie advances the
  // target; between a single move and the diagonal a tie takes the diagonal.
  template <class StepCost>
  void Run(int n, int m, float startCost, StepCost stepCost) {
    total = startCost;
    sourceIndices.clear();
    targetIndices.clear();
    sourceIndices.reserve(static_cast<std::size_t>(n + m));
    targetIndices.reserve(static_cast<std::size_t>(n + m));
    int i = 0;
    int j = 0;
    Append(i, j);
    while (i < n - 1 && j < m - 1) {
      const float cBoth = stepCost(i, j, i + 1, j + 1);
      const float cSrc = stepCost(i, j, i + 1, j);
      const float cTgt = stepCost(i, j, i, j + 1);
      float cost;
      if (cSrc < cTgt) {
        ++i;
        if (cSrc < cBoth) {
          cost = cSrc;
        } else {
          ++j;
          cost = cBoth;
        }
      } else {
        ++j;
        if (cTgt < cBoth) {
          cost = cTgt;
        } else {
          ++i;
          cost = cBoth;
        }
      }
      Append(i, j);
      total += cost;
    }
    while (i < n - 1) {
      total += stepCost(i, j, i + 1, j);
      ++i;
      Append(i, j);
    }
    while (j < m - 1) {
      total += stepCost(i, j, i, j + 1);
      ++j;
      Append(i, j);
    }
  }

  // The stroke match of source `a` against target `b` by the cheaper of two walks: `forward`
  // over `a` as it stands and `reverse` over `a` read backwards (a tie takes the reverse walk).
  // The weight is the number of pairs. The chosen walk's lists move into the match.
  static std::shared_ptr<StrokeMatch> CheaperMatch(GreedyWalk& forward, GreedyWalk& reverse,
                                                   const std::shared_ptr<Stroke>& a,
                                                   const std::shared_ptr<Stroke>& b);

 private:
  // Turns the indices of a reversed source sequence back into indices of the stroke.
  void ReverseSource(int n) {
    for (int& k : sourceIndices) k = n - 1 - k;
  }

  void Append(int i, int j) {
    sourceIndices.push_back(i);
    targetIndices.push_back(j);
  }
};

}  // namespace Orvik::GlyphRecognition
