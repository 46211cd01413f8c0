#include "src/glyphs/input/digit_segmentation.h"

#include <algorithm>
#include <limits>

namespace Orvik::GlyphRecognition {

namespace {

struct Box {
  float x0, x1, y0, y1;

  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  float centre() const { return (x0 + x1) / 2; }
  float area() const { return width() * height(); }

  static Box Of(const std::vector<std::pair<float, float>>& points) {
    Box box{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
            std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const auto& [x, y] : points) {
      box.x0 = std::min(box.x0, x);
      box.x1 = std::max(box.x1, x);
      box.y0 = std::min(box.y0, y);
      box.y1 = std::max(box.y1, y);
    }
    return box;
  }
  Box Union(const Box& other) const {
    return {std::min(x0, other.x0), std::max(x1, other.x1), std::min(y0, other.y0), std::max(y1, other.y1)};
  }
  // The same box at least `share` of its height wide: a 1 or the stem of a 4 takes the room
  // of a slim digit, not of a line.
  Box Widened(float share) const {
    const float half = std::max(width(), share * height()) / 2;
    return {centre() - half, centre() + half, y0, y1};
  }
};

float Overlap(float a0, float a1, float b0, float b1) {
  return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0));
}

// How deep the narrower of the two boxes stands inside the other across: the distance of
// its middle from the other's nearer edge, in halves of its width (at least `narrowest` of
// its height wide); below 0 it stands beside it.
float Depth(const Box& a, const Box& b, float narrowest) {
  const Box wa = a.Widened(narrowest), wb = b.Widened(narrowest);
  const bool aNarrower = wa.width() <= wb.width();
  const Box& narrow = aNarrower ? wa : wb;
  const Box& wide = aNarrower ? b : a;
  const float half = narrow.width() / 2;
  if (half <= 0.0f) return 0.0f;
  return std::min(narrow.centre() - wide.x0, wide.x1 - narrow.centre()) / half;
}

// The overlap of the two boxes as a share of their union.
float AreaShare(const Box& a, const Box& b) {
  const float common = Overlap(a.x0, a.x1, b.x0, b.x1) * Overlap(a.y0, a.y1, b.y0, b.y1);
  const float both = a.area() + b.area() - common;
  return both > 0.0f ? common / both : 0.0f;
}

struct Digit {
  std::vector<int> strokes;
  Box box;
  int closeTo = -1;  // the digit it was begun close beside, right after it
};

}  // namespace

bool DigitSegmentation::ReadAsOne(const DigitReading& together, const DigitReading& left,
                                  const DigitReading& right) {
  if (!together.accepted) return false;
  if (!left.accepted || !right.accepted) return true;
  return together.cost < std::max(left.cost, right.cost);
}

std::vector<std::vector<int>> DigitSegmentation::Groups(const std::vector<TimedStroke>& strokes,
                                                        const DigitSegmentationSettings& settings,
                                                        const Reading& read) {
  std::vector<Digit> digits;
  int last = -1;  // the digit of the stroke before
  double lastUp = -std::numeric_limits<double>::infinity();
  for (int i = 0; i < static_cast<int>(strokes.size()); ++i) {
    const TimedStroke& stroke = strokes[static_cast<std::size_t>(i)];
    if (stroke.points.size() < 2) continue;
    const Box box = Box::Of(stroke.points);
    const double lift = stroke.down - lastUp;
    lastUp = std::max(lastUp, stroke.up);

    // Written over a digit after a pause: the child corrects it.
    if (lift >= settings.rewriteLift) {
      Digit* over = nullptr;
      float most = settings.rewriteOverlap;
      for (Digit& digit : digits) {
        const float share = AreaShare(box, digit.box);
        if (share >= most) {
          most = share;
          over = &digit;
        }
      }
      if (over) {
        *over = {{i}, box, -1};
        last = static_cast<int>(over - digits.data());
        continue;
      }
    }

    // A bar (of a 5, a 7 or a 4) and the digit it crosses or caps are one, whichever of the
    // two was written first: no digit is flat.
    {
      const auto flat = [&settings](const Box& b) { return b.height() < settings.flat * b.width(); };
      Digit* capped = nullptr;
      float widest = 0.0f;
      for (Digit& digit : digits) {
        if (!flat(box) && !flat(digit.box)) continue;
        const float margin = settings.flat * std::max(digit.box.height(), box.height());
        const float across = Overlap(box.x0, box.x1, digit.box.x0, digit.box.x1);
        if (across > widest && box.y0 <= digit.box.y1 + margin && box.y1 >= digit.box.y0 - margin) {
          widest = across;
          capped = &digit;
        }
      }
      if (capped) {
        capped->strokes.push_back(i);
        capped->box = capped->box.Union(box);
        last = static_cast<int>(capped - digits.data());
        continue;
      }
    }

    Digit* nearest = nullptr;
    float most = 0.0f;
    for (Digit& digit : digits) {
      const float share = Depth(box, digit.box, settings.narrowest);
      if (share > most) {
        most = share;
        nearest = &digit;
      }
    }
    const bool joins =
        nearest && (most >= settings.join || (most > settings.graze && lift < settings.longLift));
    if (joins) {
      nearest->strokes.push_back(i);
      nearest->box = nearest->box.Union(box);
      last = static_cast<int>(nearest - digits.data());
      continue;
    }
    int closeTo = -1;
    if (last >= 0) {
      const Box& before = digits[static_cast<std::size_t>(last)].box;
      const float gap = box.Widened(settings.narrowest).x0 - before.Widened(settings.narrowest).x1;
      // Digits of one number stand on one line and are about as tall; a piece of a digit is not.
      const float common = Overlap(box.y0, box.y1, before.y0, before.y1);
      const float span = std::max(box.y1, before.y1) - std::min(box.y0, before.y0);
      const bool level = span > 0.0f && common / span >= settings.level;
      if (!level && gap >= -settings.close * before.height() &&
          gap <= settings.close * std::max(before.height(), box.height()))
        closeTo = last;
    }
    digits.push_back({{i}, box, closeTo});
    last = static_cast<int>(digits.size()) - 1;
  }

  // Digits close beside each other, read apart and together.
  if (read) {
    std::vector<int> into(digits.size());
    for (std::size_t k = 0; k < digits.size(); ++k) into[k] = static_cast<int>(k);
    const auto root = [&into](int k) {
      while (into[static_cast<std::size_t>(k)] != k) k = into[static_cast<std::size_t>(k)];
      return k;
    };
    for (std::size_t k = 0; k < digits.size(); ++k) {
      if (digits[k].closeTo < 0) continue;
      Digit& left = digits[static_cast<std::size_t>(root(digits[k].closeTo))];
      Digit& right = digits[k];
      std::vector<int> both = left.strokes;
      both.insert(both.end(), right.strokes.begin(), right.strokes.end());
      std::sort(both.begin(), both.end());
      if (!ReadAsOne(read(both), read(left.strokes), read(right.strokes))) continue;
      left.strokes = std::move(both);
      left.box = left.box.Union(right.box);
      right.strokes.clear();
      into[k] = static_cast<int>(&left - digits.data());
    }
    std::erase_if(digits, [](const Digit& digit) { return digit.strokes.empty(); });
  }
  std::stable_sort(digits.begin(), digits.end(),
                   [](const Digit& a, const Digit& b) { return a.box.centre() < b.box.centre(); });
  std::vector<std::vector<int>> groups;
  groups.reserve(digits.size());
  for (auto& digit : digits) groups.push_back(std::move(digit.strokes));
  return groups;
}

}  // namespace Orvik::GlyphRecognition
