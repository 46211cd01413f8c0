// The handwritten answer in "Counting" and "QuickFacts": an accepted cast of the pad becomes
// the answer text (the name of the matched stored digit, or the digits of a number from left
// to right) on the done control, and CheckAns judges it by the scene's answer check, as a
// tile answer is judged. The digits so confirmed by a right answer are learned
// (LearnedDigits). A number with a digit the reader refuses gives no answer: the refused
// digit goes and the others stay written on the pad, so that the child writes it again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "src/glyphs/engine/glyph_match.h"
#include "src/glyphs/input/digit_reader.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Orvik::GlyphRecognition {

class GlyphDrawInput;
class StrokeGraphic;
struct DigitCast;

class SampleListener : public engine::Behaviour {
 public:
  static constexpr const char* kDonePicture = "Wumblers/Wumblers__done_button";
  static constexpr const char* kDoneCheckPicture = "Wumblers/Wumblers__donecheck_button";

  // Set up with the scene.
  engine::Ref<GlyphDrawInput> pad;          // the pad whose casts it shows
  engine::Ref<engine::Text> result;         // the answer text, on the done control
  engine::Ref<engine::Image> target;        // the done control's picture
  engine::Ref<engine::GameObject> drawing;  // the drawing controls
  engine::Ref<engine::GameObject> numbers;  // the number palette (may be empty)
  engine::Ref<StrokeGraphic> g1, g2, g3;    // stroke displays wiped by Clear; any may be empty

  // A listener of the pad's casts. A match is accepted when its cost is below its threshold,
  // the same rule as the drawing's colours and the reader's measurements.
  void GlyphCastResult(int index, const GlyphMatchPtr& match);
  // A listener of the pad's number casts: the number when every digit is accepted.
  void NumberCastResult(const std::vector<DigitCast>& digits);
  // Judges the answer text, unless strokes have been finished since the last cast.
  void CheckAns();
  // Wipes the answer and the strokes and brings the palette back.
  void Clear();

  // The answer text read as a decimal integer; none when it is empty or not a number.
  std::optional<int> Answer() const;

 private:
  void Quickfacts();
  void Counting();
  // The scene's answer check: the value expected now and the reaction to a right answer.
  void Judge();
  // Drawing controls away, palette back.
  void ShowPalette();
  // The answer text and its size on the done control.
  void ShowAnswer(const std::string& text);

  // The digits of the number on show, for learning them once a right answer confirms it.
  std::vector<std::pair<DigitReader::Strokes, int>> numberDigits_;
};

}  // namespace Orvik::GlyphRecognition
