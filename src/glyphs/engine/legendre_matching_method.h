// Compares glyphs by the Legendre coefficients of their strokes instead of point by point.
// The coefficients of the targets are kept between calls, so casting against the same glyph
// set again computes only those of the new glyph.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/glyphs/engine/legendre_series.h"
#include "src/glyphs/engine/matching_method.h"

namespace Orvik::GlyphRecognition {

class LegendreMatchingMethod : public MatchingMethod {
 public:
  static constexpr float defaultThreshold = 1.6f;

  // One coefficient array (d + 1 vectors) per stroke of a glyph.
  using GlyphCoefficients = std::vector<std::vector<Vector2>>;

  // A plain LegendreSeries of `degree`; throws std::invalid_argument outside [2, 20].
  LegendreMatchingMethod(int degree, float threshold = defaultThreshold);
  // Any series (plain or Sobolev); Init() is called on it here.
  LegendreMatchingMethod(std::shared_ptr<LegendreSeries> generator, float threshold = defaultThreshold);

  std::string Name() const override;
  std::shared_ptr<GlyphMatch> Match(const std::shared_ptr<Glyph>& src,
                                    const std::shared_ptr<Glyph>& tgt) override;
  // Holds the coefficients of `targets` first unless the same glyphs are held already.
  int MultiMatch(const std::shared_ptr<Glyph>& src, const std::vector<std::shared_ptr<Glyph>>& targets,
                 std::shared_ptr<GlyphMatch>& bestMatch) override;
  // Against the held targets; -1 and no match when none are held.
  virtual int MultiMatch(const std::shared_ptr<Glyph>& src, std::shared_ptr<GlyphMatch>& bestMatch);
  // Computes and holds the coefficients of the targets, reusing the held ones of the same
  // glyph object at the same index.
  virtual void SetTargets(const std::vector<std::shared_ptr<Glyph>>& targets);

  virtual std::optional<std::vector<int>> MatchStrokes(const GlyphCoefficients& srcGlyphCoeffs,
                                                       const GlyphCoefficients& tgtGlyphCoeffs);
  virtual std::shared_ptr<GlyphMatch> FinalizeMatch(const std::shared_ptr<Glyph>& src,
                                                    const std::shared_ptr<Glyph>& tgt,
                                                    const std::optional<std::vector<int>>& indexMatch);
  // The sum of squared differences of the coefficients, forwards and with the source read backwards.
  virtual float StrokeCoeffDiff(const std::vector<Vector2>& aCoeffs,
                                const std::vector<Vector2>& bCoeffs) const;
  virtual float InvStrokeCoeffDiff(const std::vector<Vector2>& aCoeffs,
                                   const std::vector<Vector2>& bCoeffs) const;

  // Point pairs of srcStroke and tgtStroke by proportional index; none for strokes of fewer
  // than two points.
  std::shared_ptr<StrokeMatch> GetStrokeMatch(float strokeError, bool direct) const;

  const std::shared_ptr<LegendreSeries>& Generator() const { return legendreGenerator; }
  // How many target strokes have had their coefficients computed (the cost of SetTargets).
  long TargetStrokesComputed() const { return targetStrokesComputed_; }

 protected:
  virtual void InitCoefficientsGenerator();
  GlyphCoefficients ComputeCoefficients(const Glyph& glyph);

  std::shared_ptr<LegendreSeries> legendreGenerator;
  int degree = 0;
  std::vector<std::shared_ptr<Glyph>> targets;
  std::vector<std::optional<GlyphCoefficients>> targetGlyphCoefficients;
  // Scratch of one match.
  std::vector<std::vector<float>> error;
  std::vector<std::vector<bool>> directMatch;
  std::shared_ptr<Stroke> srcStroke;
  std::shared_ptr<Stroke> tgtStroke;

 private:
  bool HoldsSameTargets(const std::vector<std::shared_ptr<Glyph>>& others) const;
  long targetStrokesComputed_ = 0;
  bool targetsHeld_ = false;
};

}  // namespace Orvik::GlyphRecognition
