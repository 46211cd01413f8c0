/*
 * Checks and stores the index pairs of two strokes, then interpolates between the paired points.
 */
#include "src/glyphs/engine/stroke_match.h"

#include <stdexcept>

namespace Orvik::GlyphRecognition {

namespace {
bool Inside(int index, const std::shared_ptr<Stroke>& stroke) {
  return stroke && index >= 0 && index < stroke->Length();
}
}  // namespace

StrokeMatch::StrokeMatch(float c, float w, std::shared_ptr<Stroke> a, std::shared_ptr<Stroke> b,
                         std::vector<int> aIndices, std::vector<int> bIndices) {
  // The sizes must agree before the loop below, which reads bIndices[k] for every k of aIndices.
  if (bIndices.size() != aIndices.size())
    throw std::invalid_argument("StrokeMatch: Indices arrays lengths do not match.");
  // Checking here lets operator() use the stored indices unchecked, as long as the shared strokes
  // are not shortened later. Empty arrays pass without a look at the strokes, which may then be
  // null.
  for (std::size_t k = 0; k < aIndices.size(); ++k)
    if (!Inside(aIndices[k], a) || !Inside(bIndices[k], b))
      throw std::invalid_argument("StrokeMatch: Indices in arrays are out of bounds.");
  cost = c;
  weight = w;
  a_ = std::move(a);
  b_ = std::move(b);
  aIndices_ = std::move(aIndices);
  bIndices_ = std::move(bIndices);
}

Vector2 StrokeMatch::operator()(int k, float t) const {
  const auto i = static_cast<std::size_t>(k);
  return Vector2::Lerp((*a_)[aIndices_[i]], (*b_)[bIndices_[i]], t);
}

std::shared_ptr<Stroke> StrokeMatch::Lerp(float t) const {
  auto stroke = std::make_shared<Stroke>(Length());
  stroke->SetToMatchLerp(*this, t);
  return stroke;
}

}  // namespace Orvik::GlyphRecognition
