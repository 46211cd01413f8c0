// The drawing pad: a rectangle on which the child writes a digit with a finger. Strokes are
// recorded in the pad's normalised coordinates, their points spaced evenly along the path;
// a cast turns the finished strokes into a glyph, matches it against the stored digits and
// tells the listeners the best match. The stroke under way and the finished strokes are
// reported as they change, for the displays that draw them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/event_system.h"
#include "src/glyphs/engine/glyph.h"
#include "src/glyphs/engine/glyph_match.h"
#include "src/glyphs/engine/glyph_set.h"
#include "src/glyphs/engine/matching_method.h"
#include "src/glyphs/input/digit_reader.h"
#include "src/glyphs/input/digit_segmentation.h"

namespace Orvik::GlyphRecognition {

enum class Matching_Method : int {
  None = -1,
  SqrDistanceDTWMatchingMethod = 0,
  SqrDTWMatchingMemoryCostMethod = 1,
  SqrDistanceMatchingMethod = 2,
  SqrMemoryMatchingMethod = 3,
  LegendreMatchingMethod = 4,
};

enum class Series_Generator : int { None = -1, LegendreSeries = 0, LegendreSobolevSeries = 1 };

// Listeners called in the order they were added; each knows its owner, so that an owner can
// tell whether the list holds nothing but its own callback.
template <class... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;
  void Add(const void* owner, Callback callback) { callbacks_.emplace_back(owner, std::move(callback)); }
  bool empty() const { return callbacks_.empty(); }
  int size() const { return static_cast<int>(callbacks_.size()); }
  bool OnlyOf(const void* owner) const { return callbacks_.size() == 1 && callbacks_.front().first == owner; }
  void Invoke(Args... args) const {
    const auto callbacks = callbacks_;  // a listener may add others
    for (const auto& [owner, callback] : callbacks) callback(args...);
  }

 private:
  std::vector<std::pair<const void*, Callback>> callbacks_;
};

// The result of a cast: the index of the best stored glyph (-1: none) and its match.
using GlyphCastEvent = CallbackList<int, const GlyphMatchPtr&>;
// One digit of a number cast: its strokes as written (pad coordinates) and their reading.
struct DigitCast {
  std::vector<StrokePtr> strokes;
  DigitReader::Strokes points;
  DigitReading reading;
};
// The result of a cast that found several digits, from left to right.
using NumberCastEvent = CallbackList<const std::vector<DigitCast>&>;
// The finished strokes changed.
using StrokeDraw = CallbackList<const std::vector<StrokePtr>&>;
// The stroke under way changed; no points: it ended without becoming a stroke.
using PointDraw = CallbackList<const std::vector<Vector2>&>;

class GlyphDrawInput : public engine::Behaviour,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  static constexpr float kDefaultThreshold = 0.09f;
  static constexpr float kLegendreThreshold = 1.6f;
  static constexpr int kSeriesDegree = 12;

  // A stroke has been finished since the last Done (shared by every pad, across scenes).
  static inline bool done = false;

  std::optional<std::vector<Vector2>> stroke;        // the stroke under way
  std::optional<std::vector<StrokePtr>> strokeList;  // the finished strokes since the last cast
  GlyphPtr castedGlyph;
  GlyphMatchPtr currentMatch;
  std::shared_ptr<GlyphSet> targetGlyphSet;
  // The scenes' reader of digits: when set, casts read through it (its glyph sets, method,
  // threshold and sample distance), so the child gets what was measured; the method settings
  // below serve a pad without one.
  std::shared_ptr<DigitReader> reader;
  float normalizedGlyphSize = 0.8f;
  float sampleDistance = 0.05f;
  bool castOnTap = false;
  bool overrideThreshold = false;
  float threshold = kDefaultThreshold;
  // With a reader: a cast splits the writing into digits (DigitSegmentation) and reads each
  // on its own. One digit is cast as a glyph (OnGlyphCast); several are told to
  // OnNumberCast, each with its reading.
  bool readsNumbers = false;
  DigitSegmentationSettings segmentation;
  Matching_Method matchingMethod = Matching_Method::None;
  std::shared_ptr<MatchingMethod> method;
  Series_Generator generator = Series_Generator::None;
  float alpha = 0.5f;
  float sf = 1.0f;
  GlyphCastEvent OnGlyphCast;
  NumberCastEvent OnNumberCast;
  StrokeDraw OnStrokeDraw;
  PointDraw OnPointDraw;
  Vector2 prevPos;

  float Threshold() const;
  void SetThreshold(float value);
  Matching_Method Method() const { return matchingMethod; }
  void SetMethod(Matching_Method value);
  Series_Generator SeriesGenerator() const { return generator; }
  void SetSeriesGenerator(Series_Generator value);
  float Alpha() const { return alpha; }
  void SetAlpha(float value);
  float SobolevFactor() const { return sf; }
  void SetSobolevFactor(float value);

  void Start() override;

  // A screen position in normalised pad coordinates; true when it lies inside the pad.
  bool RectEventPoint(Vector2 position, Vector2& localPoint) const;

  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;

  void Done();
  bool Cast();
  bool Cast(const GlyphPtr& glyph);
  void Clear();
  void PerformCast(bool recast);
  void ClearInput();
  // Puts strokes back among the finished ones, to be cast again with what is written next
  // (the digits kept on the pad while a refused one is written again).
  void Keep(const std::vector<StrokePtr>& strokes);

  // The finished strokes with the times they were written, as the segmentation takes them.
  std::vector<TimedStroke> TimedStrokes() const;

 private:
  // Records the point (pad coordinates) into the stroke under way.
  void Record(Vector2 point);
  std::vector<std::vector<std::pair<float, float>>> FinishedStrokes() const;
  // Casts the strokes of several digits, each read on its own (unless among `readings`).
  void CastNumber(const std::vector<std::vector<int>>& groups,
                  const std::map<std::vector<int>, DigitReading>& readings);

  // When each finished stroke began and ended (unscaled seconds), beside strokeList.
  std::vector<std::pair<double, double>> strokeTimes_;
  double strokeDown_ = 0.0;
};

}  // namespace Orvik::GlyphRecognition
