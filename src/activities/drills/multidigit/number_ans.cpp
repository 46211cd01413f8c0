#include "src/activities/drills/multidigit/number_ans.h"

#include <charconv>

#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/multidigit/multi_digit_setup.h"
#include "src/glyphs/input/glyph_draw_input.h"
#include "src/handwriting/learned_digits.h"
#include "src/handwriting/sample_listener.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

namespace {

// A whole decimal integer, sign allowed, nothing else.
std::optional<long long> Integer(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // Parsing stops at the first character that does not fit, so "12a" leaves `at` short of the end
  // and is refused, as is a number too large for long long.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> NumberAns::Expected(const std::string& expression) {
  // The operator is looked for after the first character, so a leading minus stays with its number.
  const auto sign = expression.find_first_of("+-x", 1);
  // "-5+3" splits at index 2 into -5 and 3 and gives -2; a text with no operator past its first
  // character has no value.
  if (sign == std::string::npos) return std::nullopt;
  const auto a = Integer(std::string_view(expression).substr(0, sign));
  const auto b = Integer(std::string_view(expression).substr(sign + 1));
  if (!a || !b) return std::nullopt;
  switch (expression[sign]) {
    case '+':
      return static_cast<int>(*a + *b);
    case '-':
      return static_cast<int>(*a - *b);
    default:
      return static_cast<int>(*a * *b);
  }
}

std::vector<Gesture> NumberAns::RightAnswer() {
  auto* ans = engine::FindObjectOfType<NumberAns>();
  if (!ans || !QuestionRound::Asking() || !ans->num1.get() || !ans->op.get() || !ans->num2.get()) return {};
  const auto value = Expected(ans->num1->text() + ans->op->text() + ans->num2->text());
  if (!value || *value < 0 || std::to_string(*value).size() > kMaxDigits) return {};
  // The hand writes each digit on the line as it taps its key.
  const std::string line = std::string("Canvas/") + kAnswerName + "/Answer";
  std::vector<Gesture> taps = {{std::string("Canvas/") + kAnswerName + "/Wipe", "", line, ""}};
  std::string written;
  for (char digit : std::to_string(*value)) {
    written += digit;
    taps.push_back({std::string("Canvas/") + kDigitsName + "/" + digit, "", line, written});
  }
  taps.push_back({std::string("Canvas/") + kCheckName, ""});
  return taps;
}

void NumberAns::AddTextToAns(const engine::GameObject& g) { AddDigit(g.name()); }

void NumberAns::AddDigit(const std::string& digit, Orvik::GlyphRecognition::GlyphPtr written) {
  const std::string& line = c_Ans->text();
  if (line.size() > kMaxDigits - 1) return;
  // The length before appending is the new digit's index: a 7 written after "12" is kept with
  // place 2.
  if (written) written_.emplace_back(line.size(), std::move(written));
  c_Ans->SetText(line + digit);
}

void NumberAns::AddDigit(const std::string& digit,
                         const std::vector<std::vector<std::pair<float, float>>>& written) {
  const std::string& line = c_Ans->text();
  if (line.size() > kMaxDigits - 1) return;
  writtenStrokes_.emplace_back(line.size(), written);
  c_Ans->SetText(line + digit);
}

void NumberAns::ClearAnstext() {
  // The places index into this line, so they are dropped with it; otherwise old handwriting would
  // be matched with later digits.
  c_Ans->SetText("");
  written_.clear();
  writtenStrokes_.clear();
}

void NumberAns::Wipe() {
  ClearAnstext();
  if (auto* written = listener.get()) written->Clear();
  if (auto* input = pad.get()) input->Clear();
}

void NumberAns::CheckAns() {
  // Between a right answer and the next question nothing is judged, so one question earns
  // one star.
  if (!QuestionRound::Asking()) return;
  mainAns = num1->text() + op->text() + num2->text();
  const auto given = Integer(c_Ans->text());
  const auto expected = Expected(mainAns);
  if (!given || !expected) return;
  if (*given != *expected) {
    if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) sounds->Lose();
    ClearAnstext();
    return;
  }
  const std::string& line = c_Ans->text();
  QuestionRound::Answer();
  for (const auto& [place, glyph] : written_)
    if (place < line.size()) Orvik::GlyphRecognition::LearnedDigits::Confirm(glyph, line[place] - '0');
  for (const auto& [place, strokes] : writtenStrokes_)
    if (place < line.size()) Orvik::GlyphRecognition::LearnedDigits::Confirm(strokes, line[place] - '0');
  star += 1;
  QuestionSet::Reward(this, star);
  if (star > MultiDigitSetup::kQuestions - 1) {
    star = 0;
    AnimationSounds::c_star = 0;
    QuestionSet::Win(*this, clip, winPanel.get());
  } else {
    StartRoutine(waitForNext());
  }
  Wipe();
}

engine::Routine NumberAns::waitForNext() {
  co_await engine::WaitForSeconds(kBeforeNextQuestion);
  if (auto* setup = engine::FindObjectOfType<MultiDigitSetup>()) setup->Build();
}

void NumberAns::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

void NumberAns::ResetStatics() {
  MultiDigitSetup::quest_no = 1;
  star = 0;
}

void NumberAns::LoadResetMenu() {
  // The statics would otherwise carry this set's progress into the next visit.
  ResetStatics();
  ClearAnstext();
  QuestionSet::BackToMenu(*this, clip);
}

}  // namespace wumblers
