/*
 * Evaluates the step cost in expanded form, with both alpha factors computed once in the
 * constructor.
 */
#include "src/glyphs/engine/memory_cost.h"

namespace Orvik::GlyphRecognition {

// For alpha 0.5 the factors are 0.625 and 1, so an offset (2, 0) that repeats costs 0.625 * 8 - 4
// = 1.
MemoryCost::MemoryCost(float alpha)
    : half1PlusSqrAlpha((1.0f + alpha * alpha) * 0.5f), half4TimesAlpha(alpha + alpha) {}

float MemoryCost::FeatureDistance(Vector2 a, Vector2 b) const {
  return half1PlusSqrAlpha * (a.sqrMagnitude() + b.sqrMagnitude()) - half4TimesAlpha * Vector2::Dot(a, b);
}

float MemoryCost::StartCost(Vector2 sourceStart, Vector2 sourceEnd, Vector2 targetStart, Vector2 targetEnd) {
  return (Vector2::SqrDistance(sourceStart, targetStart) + Vector2::SqrDistance(sourceEnd, targetEnd)) * 0.5f;
}

}  // namespace Orvik::GlyphRecognition
