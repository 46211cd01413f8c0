// The answer line of Multi-digit: digit buttons append to it (at most four digits), the
// wipe button empties it, the check button judges it. Five right answers win the set.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "src/glyphs/engine/glyph.h"
#include "src/shell/gesture.h"

namespace engine {
class Text;
struct AudioClip;
}  // namespace engine

namespace Orvik::GlyphRecognition {
class GlyphDrawInput;
class SampleListener;
}  // namespace Orvik::GlyphRecognition

namespace wumblers {

class NumberAns : public engine::Behaviour {
 public:
  static constexpr int kMaxDigits = 4;
  static constexpr float kBeforeNextQuestion = 2.0f;
  static constexpr const char* kDigitsName = "Digits";  // the row of digit buttons
  static constexpr const char* kCheckName = "Check";
  static constexpr const char* kAnswerName = "AnswerLine";  // the answer line, with its wipe button

  // Right answers in the question set.
  static inline int star = 0;

  // Set up with the scene.
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button click, [1] win
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::Text> num1, num2, op;
  engine::Ref<engine::Text> c_Ans;  // the answer line
  // The scene's handwriting, wiped by a right answer.
  engine::Ref<Orvik::GlyphRecognition::SampleListener> listener;
  engine::Ref<Orvik::GlyphRecognition::GlyphDrawInput> pad;

  // Set by the code: the question as one expression, made at each check.
  std::string mainAns;

  // The value of "245+37", "300-20" or "12x3" (a product is multiplied); none otherwise.
  static std::optional<int> Expected(const std::string& expression);
  // The taps that answer the question on show rightly; none while no question waits.
  static std::vector<Gesture> RightAnswer();

  void AddTextToAns(const engine::GameObject& g);
  // Appends a digit, as a digit button would; `written` is the pad's cast it was read from,
  // learned when the answer line is judged right.
  void AddDigit(const std::string& digit, Orvik::GlyphRecognition::GlyphPtr written = nullptr);
  // The same for one digit of a number read from the pad, with its strokes as written.
  void AddDigit(const std::string& digit, const std::vector<std::vector<std::pair<float, float>>>& written);
  void ClearAnstext();
  // The red key: the answer line and whatever waits on the pad to join it.
  void Wipe();
  void CheckAns();
  engine::Routine waitForNext();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void LoadResetMenu();
  // The statics' start values: a set begins at its first row with no stars.
  static void ResetStatics();

 private:
  // The digits of the answer line read from the pad: their places and casts.
  std::vector<std::pair<std::size_t, Orvik::GlyphRecognition::GlyphPtr>> written_;
  std::vector<std::pair<std::size_t, std::vector<std::vector<std::pair<float, float>>>>> writtenStrokes_;
};

}  // namespace wumblers
