#include "src/handwriting/sample_listener.h"

#include <charconv>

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

void SampleListener::GlyphCastResult(int /*index*/, const GlyphMatchPtr& match) {
  if (!match || !(match->Cost() < match->Threshold())) {
    result->SetText("");
    ShowPalette();
    return;
  }
  target->SetSprite(engine::Resources::LoadSprite(kDoneCheckPicture));
  result->SetText(match->target ? match->target->name : "");
}

std::optional<int> SampleListener::Answer() const {
  const std::string& text = result->text();
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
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
  if (!given || !expected) return;  // nothing written, or no question asked now
  if (*given == *expected) {
    if (auto* input = pad.get()) LearnedDigits::Confirm(input->castedGlyph, *given);
    check->right(*expected);
  } else if (auto* sounds = engine::FindObjectOfType<wumblers::AnimationSounds>()) {
    sounds->Lose();
  }
  Clear();
}

void SampleListener::Clear() {
  result->SetText("");
  for (const auto& g : {g1, g2, g3})
    if (auto* graphic = g.get()) graphic->ClearStrokes();
  ShowPalette();
}

void SampleListener::ShowPalette() {
  if (auto* controls = drawing.get()) controls->SetActive(false);
  if (auto* palette = numbers.get()) palette->SetActive(true);
}

}  // namespace Orvik::GlyphRecognition
