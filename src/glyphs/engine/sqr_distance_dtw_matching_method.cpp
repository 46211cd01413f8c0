/*
 * Finds the cheapest warping path between two strokes, trying the source in both drawing
 * directions. BuildDTW fills one cost table per direction, TracePath picks the table with the
 * lower final cost and follows its back steps, and GetStrokeMatch turns the result into a match.
 * The tables and the column count are shared state, so they must be built for the current pair
 * before a path is traced or a node read.
 */
#include "src/glyphs/engine/sqr_distance_dtw_matching_method.h"

#include <algorithm>

namespace Orvik::GlyphRecognition {

using DTWNode = SqrDistanceDTWMatchingMethod::DTWNode;
using DTWPrev = SqrDistanceDTWMatchingMethod::DTWPrev;

// Ties decide which path is traced, and with it the pair count that GetStrokeMatch uses as weight.
DTWNode::DTWNode(float costPI, float costPJ, float costPIJ) {
  if (costPI < costPJ) {
    cost = costPI;
    prevNode = DTWPrev::PrevI;
    if (costPIJ < costPI) {
      cost = costPIJ;
      prevNode = DTWPrev::PrevIJ;
    }
  } else {
    cost = costPJ;
    prevNode = DTWPrev::PrevJ;
    if (costPIJ < costPJ) {
      cost = costPIJ;
      prevNode = DTWPrev::PrevIJ;
    }
  }
}

SqrDistanceDTWMatchingMethod::SqrDistanceDTWMatchingMethod(float matchThreshold) {
  threshold = matchThreshold;
}

// `source` maps a row to a source point, which lets one recurrence serve both directions. The
// table must already hold n * m nodes; each is overwritten, so old content does no harm.
template <class Source>
void SqrDistanceDTWMatchingMethod::FillTable(std::vector<DTWNode>& table, Source source) const {
  const Stroke& t = *tgtStroke;
  const int n = srcStroke->Length();
  const int m = t.Length();
  auto at = [&](int i, int j) -> DTWNode& { return table[static_cast<std::size_t>(i * m + j)]; };
  auto own = [&](int i, int j) { return Vector2::SqrDistance(source(i), t[j]); };

  at(0, 0) = DTWNode(own(0, 0), DTWPrev::None);
  for (int i = 1; i < n; ++i) at(i, 0) = DTWNode(at(i - 1, 0).cost + own(i, 0), DTWPrev::PrevI);
  // Column by column with i rising, so the three predecessors of a node are ready when it is
  // computed. Predecessor costs 5, 4 and 3 with an own cost of 2 give cost 5 and a diagonal back
  // step.
  for (int j = 1; j < m; ++j) {
    at(0, j) = DTWNode(at(0, j - 1).cost + own(0, j), DTWPrev::PrevJ);
    for (int i = 1; i < n; ++i)
      at(i, j) = DTWNode(at(i - 1, j).cost, at(i, j - 1).cost, at(i - 1, j - 1).cost) + own(i, j);
  }
}

void SqrDistanceDTWMatchingMethod::BuildDTW() {
  const Stroke& s = *srcStroke;
  const int n = s.Length();
  // Node uses this as its row stride, so it must match the m that FillTable uses.
  cols_ = tgtStroke->Length();
  const auto size = static_cast<std::size_t>(n * cols_);
  directDTW.resize(size);
  inverseDTW.resize(size);
  FillTable(directDTW, [&](int i) -> const Vector2& { return s[i]; });
  FillTable(inverseDTW, [&](int i) -> const Vector2& { return s[n - 1 - i]; });
}

void SqrDistanceDTWMatchingMethod::TracePath(std::vector<int>& aIndices, std::vector<int>& bIndices,
                                             bool& inverse) const {
  const int n = srcStroke->Length();
  const int m = tgtStroke->Length();
  const float cDirect = Node(directDTW, n - 1, m - 1).cost;
  const float cInverse = Node(inverseDTW, n - 1, m - 1).cost;
  // Written as a negation, so a NaN in either cost also selects the inverse table.
  inverse = !(cDirect < cInverse);
  const std::vector<DTWNode>& table = inverse ? inverseDTW : directDTW;

  aIndices.clear();
  bIndices.clear();
  // A path has at most n + m - 1 pairs, so the vectors do not grow while it is traced.
  aIndices.reserve(static_cast<std::size_t>(n + m));
  bIndices.reserve(static_cast<std::size_t>(n + m));
  int i = n - 1;
  int j = m - 1;
  while (i >= 0 && j >= 0) {
    // Row i of the inverse table stands for source point n - 1 - i; with n = 4 the finished source
    // indices run from 3 down to 0.
    aIndices.push_back(inverse ? n - 1 - i : i);
    bIndices.push_back(j);
    const auto prev = static_cast<int>(Node(table, i, j).prevNode);
    if (prev == 0) break;
    // A value of 3 steps back in both strokes, 2 in the target alone.
    i -= prev & 1;
    j -= (prev >> 1) & 1;
  }
  std::reverse(aIndices.begin(), aIndices.end());
  std::reverse(bIndices.begin(), bIndices.end());
}

void SqrDistanceDTWMatchingMethod::DropTables() {
  directDTW.clear();
  inverseDTW.clear();
}

std::shared_ptr<StrokeMatch> SqrDistanceDTWMatchingMethod::GetStrokeMatch() {
  const int n = srcStroke->Length();
  const int m = tgtStroke->Length();
  if (n < 2 || m < 2) return nullptr;
  BuildDTW();
  std::vector<int> aIndices, bIndices;
  bool inverse = false;
  TracePath(aIndices, bIndices, inverse);
  // Read before DropTables empties the tables, just as the weight is taken before the indices are
  // moved away.
  const float cost = Node(inverse ? inverseDTW : directDTW, n - 1, m - 1).cost;
  const auto weight = static_cast<float>(aIndices.size());
  DropTables();
  return std::make_shared<StrokeMatch>(cost, weight, srcStroke, tgtStroke, std::move(aIndices),
                                       std::move(bIndices));
}

}  // namespace Orvik::GlyphRecognition
