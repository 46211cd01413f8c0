/*
 * Turns pointer drags into strokes of evenly spaced points and a finished set of strokes into a
 * digit, a number or a refusal told to the listeners. A drag fills `stroke`; its end moves the
 * points to `strokeList`, with the stroke's times at the same index of `strokeTimes_`. Cast()
 * empties that list, splitting it into digits first when a reader reads numbers, and passes a
 * single glyph on to Cast(glyph). There the reader, when set, goes before the matching method,
 * which is built on demand from the settings.
 */
#include "src/glyphs/input/glyph_draw_input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/time.h"
#include "src/glyphs/engine/legendre_matching_method.h"
#include "src/glyphs/engine/legendre_series.h"
#include "src/glyphs/engine/legendre_sobolev_series.h"
#include "src/glyphs/engine/sqr_distance_dtw_matching_method.h"
#include "src/glyphs/engine/sqr_distance_matching_method.h"
#include "src/glyphs/engine/sqr_dtw_matching_memory_cost_method.h"
#include "src/glyphs/engine/sqr_memory_matching_method.h"
#include "src/glyphs/input/digit_reader.h"

namespace Orvik::GlyphRecognition {

// The override wins, then the method in use. After a setter has dropped the method, the switch
// gives the threshold that SetMethod would build it with, so the answer stays the same until the
// next cast.
float GlyphDrawInput::Threshold() const {
  if (overrideThreshold) return threshold;
  if (method) return method->threshold;
  switch (matchingMethod) {
    case Matching_Method::SqrDistanceDTWMatchingMethod:
    case Matching_Method::SqrDTWMatchingMemoryCostMethod:
    case Matching_Method::SqrDistanceMatchingMethod:
    case Matching_Method::SqrMemoryMatchingMethod:
      return kDefaultThreshold;
    case Matching_Method::LegendreMatchingMethod:
      return kLegendreThreshold;
    default:
      return threshold;
  }
}

void GlyphDrawInput::SetThreshold(float value) {
  if (!overrideThreshold) return;
  // Written so that a NaN, which compares false, becomes 0 just as a negative value does.
  threshold = value > 0.0f ? value : 0.0f;
  if (method) method->threshold = threshold;
}

void GlyphDrawInput::SetMethod(Matching_Method value) {
  // Dropped first, so that None, or Legendre without a series generator, leaves the pad with no
  // method at all.
  method.reset();
  switch (value) {
    case Matching_Method::SqrDistanceDTWMatchingMethod:
      method = std::make_shared<SqrDistanceDTWMatchingMethod>(kDefaultThreshold);
      break;
    case Matching_Method::SqrDTWMatchingMemoryCostMethod:
      method = std::make_shared<SqrDTWMatchingMemoryCostMethod>(alpha, kDefaultThreshold);
      break;
    case Matching_Method::SqrDistanceMatchingMethod:
      method = std::make_shared<SqrDistanceMatchingMethod>(kDefaultThreshold);
      break;
    case Matching_Method::SqrMemoryMatchingMethod:
      method = std::make_shared<SqrMemoryMatchingMethod>(alpha, kDefaultThreshold);
      break;
    case Matching_Method::LegendreMatchingMethod:
      if (generator == Series_Generator::LegendreSeries)
        method = std::make_shared<LegendreMatchingMethod>(std::make_shared<LegendreSeries>(kSeriesDegree),
                                                          kLegendreThreshold);
      else if (generator == Series_Generator::LegendreSobolevSeries)
        method = std::make_shared<LegendreMatchingMethod>(
            std::make_shared<LegendreSobolevSeries>(kSeriesDegree, sf), kLegendreThreshold);
      break;
    default:
      break;
  }
  if (method && overrideThreshold) method->threshold = threshold;
  matchingMethod = value;
}

void GlyphDrawInput::SetSeriesGenerator(Series_Generator value) {
  generator = value;
  if (matchingMethod == Matching_Method::LegendreMatchingMethod)
    SetMethod(Matching_Method::LegendreMatchingMethod);
}

// The methods take alpha when they are built, so one that uses it is dropped here, and the next
// Cast(glyph) without a reader builds it anew.
void GlyphDrawInput::SetAlpha(float value) {
  alpha = std::clamp(value, 0.0f, 1.0f);
  if (matchingMethod == Matching_Method::SqrDTWMatchingMemoryCostMethod ||
      matchingMethod == Matching_Method::SqrMemoryMatchingMethod)
    method.reset();
}

void GlyphDrawInput::SetSobolevFactor(float value) {
  sf = std::max(value, 0.0f);
  if (matchingMethod == Matching_Method::LegendreMatchingMethod &&
      generator == Series_Generator::LegendreSobolevSeries)
    method.reset();
}

void GlyphDrawInput::Start() { SetMethod(matchingMethod); }

bool GlyphDrawInput::RectEventPoint(Vector2 position, Vector2& localPoint) const {
  Vector2 local;
  // On failure `localPoint` is left untouched; a position outside the pad also gives false, but
  // with its coordinates written.
  if (!engine::ScreenPointToLocalPointInRectangle(gameObject(), position, local)) return false;
  const engine::Rect rect = gameObject().rect();
  // One scale for both axes, from the height: on a pad wider than tall the digits keep their
  // shape and the room beside them reaches further than 0.5.
  const Vector2 centred = local - rect.center();
  // With a height of 200 and a glyph size of 0.8 the unit is 160, so a point 100 above the centre
  // gets y = 0.625.
  const float unit = rect.height * normalizedGlyphSize;
  localPoint = {centred.x / unit, centred.y / unit};
  return rect.Contains(local);
}

void GlyphDrawInput::OnBeginDrag(const engine::PointerEventData& e) {
  stroke.emplace();
  strokeDown_ = engine::Time::unscaledTime();
  Vector2 point;
  // A press outside the pad still leaves a stroke under way, but an empty one, which Record starts
  // at the first point inside.
  if (RectEventPoint(e.pressPosition, point)) {
    prevPos = point;
    stroke->push_back(point);
  }
}

void GlyphDrawInput::Record(Vector2 point) {
  // The first point of a stroke begun beside the pad is where it enters: the spacing starts
  // there, not at the last point of the stroke before.
  if (stroke->empty() || sampleDistance < Stroke::minSampleDistance) {
    stroke->push_back(point);
    prevPos = point;
    return;
  }
  Vector2 d = point - prevPos;
  float m = d.magnitude();
  if (m > 0.0f) d = d / m;
  // `prevPos` moves only to recorded points, so the rest of a move counts towards the next one. At
  // a spacing of 0.05, a move of 0.12 records points at 0.05 and 0.10, and the next distance is
  // measured from 0.10.
  while (m > sampleDistance) {
    prevPos = prevPos + d * sampleDistance;
    stroke->push_back(prevPos);
    m -= sampleDistance;
  }
}

void GlyphDrawInput::OnDrag(const engine::PointerEventData& e) {
  if (!stroke) return;
  Vector2 point;
  if (!RectEventPoint(e.position, point)) return;
  Record(point);
  if (OnPointDraw.empty()) return;
  // The listeners get a copy that ends at the finger itself, which the spacing may not have
  // recorded yet.
  std::vector<Vector2> shown = *stroke;
  shown.push_back(point);
  OnPointDraw.Invoke(shown);
}

void GlyphDrawInput::OnEndDrag(const engine::PointerEventData& e) {
  if (!stroke) return;
  // Counted before the lift point is added, so a touch that recorded a single point stays a tap
  // and is dropped.
  if (stroke->size() < 2) {
    stroke.reset();
    OnPointDraw.Invoke({});
    return;
  }
  Vector2 point;
  if (RectEventPoint(e.position, point)) stroke->push_back(point);
  if (!strokeList) strokeList.emplace();
  // `strokeList` is public and may have changed elsewhere; times that no longer pair with it are
  // replaced by zeros before the new pair is added.
  if (strokeTimes_.size() != strokeList->size()) strokeTimes_.assign(strokeList->size(), {0.0, 0.0});
  strokeList->push_back(std::make_shared<Stroke>(*stroke));
  strokeTimes_.emplace_back(strokeDown_, engine::Time::unscaledTime());
  stroke.reset();
  OnStrokeDraw.Invoke(*strokeList);
  done = true;
}

void GlyphDrawInput::Done() {
  if (!done) return;
  // Cleared before the cast, so a further call does nothing until another stroke is finished.
  done = false;
  Cast();
}

std::vector<std::vector<std::pair<float, float>>> GlyphDrawInput::FinishedStrokes() const {
  std::vector<std::vector<std::pair<float, float>>> strokes;
  for (const auto& s : *strokeList) {
    auto& points = strokes.emplace_back();
    for (const Vector2& p : *s) points.emplace_back(p.x, p.y);
  }
  return strokes;
}

std::vector<TimedStroke> GlyphDrawInput::TimedStrokes() const {
  std::vector<TimedStroke> timed;
  if (!strokeList) return timed;
  // Without a time for each stroke all of them stay 0, so the lifts between strokes are 0 and the
  // segmentation goes by place alone.
  const bool known = strokeTimes_.size() == strokeList->size();
  for (std::size_t k = 0; k < strokeList->size(); ++k) {
    auto& t = timed.emplace_back();
    for (const Vector2& p : *(*strokeList)[k]) t.points.emplace_back(p.x, p.y);
    if (known) std::tie(t.down, t.up) = strokeTimes_[k];
  }
  return timed;
}

void GlyphDrawInput::Keep(const std::vector<StrokePtr>& strokes) {
  if (strokes.empty()) return;
  if (!strokeList) strokeList.emplace();
  if (strokeTimes_.size() != strokeList->size()) strokeTimes_.assign(strokeList->size(), {0.0, 0.0});
  for (const auto& s : strokes) {
    strokeList->push_back(s);
    // Kept strokes count as written at time 0, with no pause among them. A stroke begun later at
    // 40 s then has a lift of 40 s, long enough to replace a kept digit it covers.
    strokeTimes_.emplace_back(0.0, 0.0);
  }
}

// Needs a reader, and a `strokeList` unchanged since the groups were made, since they hold indices
// into it.
void GlyphDrawInput::CastNumber(const std::vector<std::vector<int>>& groups,
                                const std::map<std::vector<int>, DigitReading>& readings) {
  std::vector<DigitCast> digits;
  for (const auto& group : groups) {
    DigitCast& digit = digits.emplace_back();
    for (const int k : group) {
      const StrokePtr& s = (*strokeList)[static_cast<std::size_t>(k)];
      digit.strokes.push_back(s);
      auto& points = digit.points.emplace_back();
      for (const Vector2& p : *s) points.emplace_back(p.x, p.y);
    }
    const auto known = readings.find(group);
    digit.reading = known != readings.end() ? known->second : reader->Read(digit.points);
  }
  // Emptied before the listeners are called, so that they can put strokes back with Keep; the
  // casts hold their own pointers to the strokes.
  strokeList->clear();
  strokeTimes_.clear();
  castedGlyph.reset();
  currentMatch.reset();
  OnNumberCast.Invoke(digits);
}

// True means that there were strokes and they were used up, even if nothing matched; PerformCast
// relies on this.
bool GlyphDrawInput::Cast() {
  if (!strokeList || strokeList->empty()) return false;
  if (reader && readsNumbers) {
    const auto timed = TimedStrokes();
    // A digit the segmentation asked about is not read twice.
    std::map<std::vector<int>, DigitReading> readings;
    // The indices fit both lists, because TimedStrokes keeps an entry for every stroke, taps
    // included.
    const auto groups = DigitSegmentation::Groups(
        timed, segmentation, [this, &timed, &readings](const std::vector<int>& some) {
          if (const auto known = readings.find(some); known != readings.end()) return known->second;
          DigitReader::Strokes points;
          for (const int k : some) points.push_back(timed[static_cast<std::size_t>(k)].points);
          return readings[some] = reader->Read(points);
        });
    if (groups.size() > 1) {
      CastNumber(groups, readings);
      return true;
    }
    // One digit: what it was written over is left out.
    std::vector<StrokePtr> kept;
    // With taps alone there is no group, so nothing is kept and the cast ends as a refusal below.
    if (!groups.empty())
      for (const int k : groups.front()) kept.push_back((*strokeList)[static_cast<std::size_t>(k)]);
    *strokeList = std::move(kept);
  }
  strokeTimes_.clear();
  GlyphPtr glyph;
  if (reader) {
    glyph = reader->MakeGlyph(FinishedStrokes());
  } else {
    // Copies: the finished strokes stay on show where they were written while the glyph is
    // normalised.
    std::vector<StrokePtr> copies;
    for (const auto& s : *strokeList) copies.push_back(std::make_shared<Stroke>(*s));
    glyph = Glyph::CreateGlyph(copies, sampleDistance);
  }
  strokeList->clear();
  if (!glyph) {
    // Writing that makes no glyph is a cast that found nothing, so the child sees it refused.
    castedGlyph.reset();
    currentMatch.reset();
    OnGlyphCast.Invoke(-1, currentMatch);
    return true;
  }
  glyph->name = "NewGlyph [" + gameObject().name() + "]";
  Cast(glyph);
  return true;
}

bool GlyphDrawInput::Cast(const GlyphPtr& glyph) {
  castedGlyph = glyph;
  if (!glyph) return false;
  if (reader) {
    GlyphMatchPtr best;
    const DigitReading reading = reader->Read(glyph, best);
    currentMatch = best;
    // The reader gives the digit itself, while the method further down gives a position in the
    // target set. A match over the threshold is passed on too; `accepted` is not looked at here.
    OnGlyphCast.Invoke(best ? reading.digit : -1, currentMatch);
    return true;
  }
  if (!method) SetMethod(matchingMethod);
  if (!method || !targetGlyphSet) return true;
  GlyphMatchPtr best;
  const int index = method->MultiMatch(glyph, targetGlyphSet->Glyphs(), best);
  currentMatch = index >= 0 ? best : nullptr;
  OnGlyphCast.Invoke(index, currentMatch);
  return true;
}

void GlyphDrawInput::Clear() {
  strokeList.reset();
  strokeTimes_.clear();
  Cast();
}

void GlyphDrawInput::PerformCast(bool recast) {
  // The last glyph is cast again only when no finished strokes were waiting, for example to read
  // it with changed settings.
  if (!Cast() && recast && castedGlyph) Cast(castedGlyph);
}

// The last glyph and its match stay, so PerformCast can still recast after this.
void GlyphDrawInput::ClearInput() {
  stroke.reset();
  if (strokeList) strokeList->clear();
  strokeTimes_.clear();
}

}  // namespace Orvik::GlyphRecognition
