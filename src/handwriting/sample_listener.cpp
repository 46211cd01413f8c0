/*
 * Turns the pad's casts into answer text and judges that text against the scene's answer check. A
 * cast handler writes the text into `result`, and `numberDigits_` records whether a multi-digit
 * cast produced it, so both must change together. CheckAns later reads the text back through
 * Answer, and Judge compares it with the expected value. A right answer teaches the written digits
 * before the check's reaction runs, and any judged answer, right or wrong, ends in Clear.
 */
#include "src/handwriting/sample_listener.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"
#include "src/glyphs/engine/stroke_graphic.h"
#include "src/glyphs/input/glyph_draw_input.h"
#include "src/handwriting/learned_digits.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/answer_check.h"
#include "src/shell/question_round.h"

namespace Orvik::GlyphRecognition {

namespace {

constexpr float kAnswerSizes[] = {96.0f, 80.0f, 60.0f, 46.0f};  // by the number of digits

}  // namespace

void SampleListener::ShowAnswer(const std::string& text) {
  // The clamp keeps the index inside the table: empty text takes the one-digit size, and five or
  // more characters take the last. "12" gives n = 2, so size 80.
  const std::size_t n = std::clamp<std::size_t>(text.size(), 1, std::size(kAnswerSizes));
  result->fontSize = kAnswerSizes[n - 1];
  result->outlineWidth = result->fontSize / 14.0f;
  result->SetText(text);
}

void SampleListener::GlyphCastResult(int /*index*/, const GlyphMatchPtr& match) {
  // Digits left from an earlier number would otherwise be learned in Judge in place of this glyph.
  numberDigits_.clear();
  // Written as a negated "below", so a cost equal to the threshold is refused, and so is a NaN.
  if (!match || !(match->Cost() < match->Threshold())) {
    result->SetText("");
    ShowPalette();
    return;
  }
  target->SetSprite(engine::Resources::LoadSprite(kDoneCheckPicture));
  ShowAnswer(match->target ? match->target->name : "");
}

void SampleListener::NumberCastResult(const std::vector<DigitCast>& digits) {
  numberDigits_.clear();
  std::string number;
  std::vector<StrokePtr> read;
  bool refused = false;
  for (const DigitCast& digit : digits) {
    if (digit.reading.accepted && digit.reading.digit >= 0) {
      number += static_cast<char>('0' + digit.reading.digit);
      numberDigits_.emplace_back(digit.points, digit.reading.digit);
      // Only accepted digits' strokes are gathered, so the refused ones are missing from what Keep
      // receives.
      read.insert(read.end(), digit.strokes.begin(), digit.strokes.end());
    } else {
      refused = true;
    }
  }
  if (!refused) {
    target->SetSprite(engine::Resources::LoadSprite(kDoneCheckPicture));
    ShowAnswer(number);
    return;
  }
  // Some digits may have been accepted before the refusal, but a partial number must not be
  // learned.
  numberDigits_.clear();
  result->SetText("");
  auto* input = pad.get();
  if (input && !read.empty()) {
    input->Keep(read);  // still drawing: the controls stay
  } else {
    ShowPalette();
  }
}

std::optional<int> SampleListener::Answer() const {
  const std::string& text = result->text();
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "12" gives 12, while "12a" stops early and a value too large
  // for int reports an error; both give none.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

void SampleListener::CheckAns() {
  if (GlyphDrawInput::done) return;
  const std::string scene = engine::SceneManager::ActiveSceneName();
  if (scene == "QuickFacts") Quickfacts();
  if (scene == "Counting") Counting();
}

// A product is judged by multiplying, as the tile check does: both go through the scene's
// answer check.
void SampleListener::Quickfacts() { Judge(); }

void SampleListener::Counting() { Judge(); }

void SampleListener::Judge() {
  const wumblers::AnswerCheck* check = wumblers::AnswerChecks::For(engine::SceneManager::ActiveSceneName());
  if (!check || !wumblers::QuestionRound::Asking()) return;
  const std::optional<int> given = Answer();
  const std::optional<int> expected = check->expected();
  // Returns before Clear, so the text and strokes stay as they are.
  if (!given || !expected) return;  // nothing written, or no question asked now
  if (*given == *expected) {
    // Learning comes before Clear, which empties `numberDigits_`. A single-glyph cast leaves that
    // list empty, so the pad's own glyph is learned under the whole answer value.
    if (!numberDigits_.empty()) {
      for (const auto& [strokes, digit] : numberDigits_) LearnedDigits::Confirm(strokes, digit);
    } else if (auto* input = pad.get()) {
      LearnedDigits::Confirm(input->castedGlyph, *given);
    }
    check->right(*expected);
  } else if (auto* sounds = engine::FindObjectOfType<wumblers::AnimationSounds>()) {
    sounds->Lose();
  }
  Clear();
}

void SampleListener::Clear() {
  result->SetText("");
  numberDigits_.clear();
  for (const auto& g : {g1, g2, g3})
    if (auto* graphic = g.get()) graphic->ClearStrokes();
  ShowPalette();
}

void SampleListener::ShowPalette() {
  if (auto* controls = drawing.get()) controls->SetActive(false);
  if (auto* palette = numbers.get()) palette->SetActive(true);
}

}  // namespace Orvik::GlyphRecognition
