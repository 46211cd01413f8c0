// Compares strokes along the optimal warping path (dynamic time warping) of squared
// point distances.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/glyphs/engine/stroke_to_stroke_matching_method.h"

namespace Orvik::GlyphRecognition {

class SqrDistanceDTWMatchingMethod : public StrokeToStrokeMatchingMethod {
 public:
  // The last step of the best path into a node: bit 0 steps back in the source, bit 1 in the target.
  enum class DTWPrev : std::uint8_t { None = 0, PrevI = 1, PrevJ = 2, PrevIJ = 3 };

  struct DTWNode {
    float cost = 0.0f;  // least accumulated cost from (0, 0), this node's own cost included
    DTWPrev prevNode = DTWPrev::None;

    DTWNode() = default;
    DTWNode(float c, DTWPrev prev) : cost(c), prevNode(prev) {}
    // The cheapest predecessor: a tie between the single steps goes to PrevJ, a tie between a
    // single step and the diagonal to the single step.
    DTWNode(float costPI, float costPJ, float costPIJ);
    operator float() const { return cost; }  // NOLINT: a node reads as its cost
    DTWNode operator+(float c) const { return {cost + c, prevNode}; }
  };

  explicit SqrDistanceDTWMatchingMethod(float threshold = defaultThreshold);
  std::string Name() const override { return "DTW SqrDistance"; }

  // Fills directDTW (the source against the target) and inverseDTW (the reversed source
  // against the target) for the current pair.
  virtual void BuildDTW();

 protected:
  std::shared_ptr<StrokeMatch> GetStrokeMatch() override;

  // The path through the cheaper table (a tie: the inverse one), as point pairs of the
  // strokes from the first target point to the last. Sets `inverse` to the table chosen.
  void TracePath(std::vector<int>& aIndices, std::vector<int>& bIndices, bool& inverse) const;
  const DTWNode& Node(const std::vector<DTWNode>& table, int i, int j) const {
    return table[static_cast<std::size_t>(i * cols_ + j)];
  }
  // Drops the tables' content; their storage is kept for the next pair.
  void DropTables();

  // Row-major n x m tables, rows by source index.
  std::vector<DTWNode> directDTW;
  std::vector<DTWNode> inverseDTW;

 private:
  template <class Source>
  void FillTable(std::vector<DTWNode>& table, Source source) const;

  int cols_ = 0;
};

}  // namespace Orvik::GlyphRecognition
