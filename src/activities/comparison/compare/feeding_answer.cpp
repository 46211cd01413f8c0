/*
 * Judges a tap on one of the three comparisons and plays the reveal. The three handlers differ
 * just in the test, sign and trigger they hand to Answer, which reads the two quantities from the
 * statics of FeedingTimeSetup. A right tap starts two routines that run side by side: ShowingAns
 * here and the wait of FeedingTimeSetup. Nothing but their times keeps them in step, so the reveal
 * (2.5 s) has to end before the next question is built (3.5 s after the tap).
 */
#include "src/activities/comparison/compare/feeding_answer.h"

#include <stdexcept>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "src/activities/comparison/compare/feeding_time_setup.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"
#include "src/shell/question_set.h"

namespace wumblers {

namespace {

// A whole number with an optional sign, then any count of "+n" or "-n", left to right.
int SumOrDifference(const std::string& a) {
  // A leading sign belongs to the first number: in "-3+5" the search starts at 1, finds the '+' at
  // 2 and parses "-3" first.
  std::size_t start = 0;
  if (!a.empty() && (a[0] == '+' || a[0] == '-')) start = 1;
  std::size_t at = a.find_first_of("+-", start);
  int value = NumberText::Parse(a.substr(0, at));
  // For "12-5+1" value starts at 12, becomes 7 after "-5" and 8 after "+1".
  while (at != std::string::npos) {
    char op = a[at];
    std::size_t next = a.find_first_of("+-", at + 1);
    int term =
        NumberText::Parse(a.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
    value = op == '+' ? value + term : value - term;
    at = next;
  }
  return value;
}

}  // namespace

int FeedingAnswer::CheckMultiply(const std::string& a) {
  std::size_t x = a.find('x');
  if (x != std::string::npos && a.find('x', x + 1) == std::string::npos)
    return NumberText::Parse(a.substr(0, x)) * NumberText::Parse(a.substr(x + 1));
  // Two or more 'x' are refused rather than read as a longer product.
  if (x != std::string::npos) throw std::invalid_argument("not a quantity: \"" + a + "\"");
  return SumOrDifference(a);
}

void FeedingAnswer::LeftAns() {
  Answer([](int a, int b) { return a > b; }, ">", "Left");
}

void FeedingAnswer::RightAns() {
  Answer([](int a, int b) { return a < b; }, "<", "Right");
}

void FeedingAnswer::EqualAns() {
  Answer([](int a, int b) { return a == b; }, "=", "Front");
}

void FeedingAnswer::Answer(bool (*holds)(int, int), const char* sign, const char* trigger) {
  if (!QuestionRound::Asking()) return;
  int a = CheckMultiply(FeedingTimeSetup::leftAns);
  int b = CheckMultiply(FeedingTimeSetup::rightAns);
  // A wrong tap leaves the round open, so the child can try again.
  if (!holds(a, b)) {
    if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) sounds->Lose();
    return;
  }
  QuestionRound::Answer();
  // The values go along as arguments because BuildLevel overwrites the statics for the next
  // question.
  StartRoutine(ShowingAns(a, b, sign, trigger));
  if (auto* setup = engine::FindObjectOfType<FeedingTimeSetup>()) setup->NextTurn();
}

// The strings are taken by value: the coroutine keeps its own copies across the waits.
engine::Routine FeedingAnswer::ShowingAns(int l, int r, std::string op, std::string animName) {
  engine::GameObject& signObject = *questionParent[2];
  auto* sign = signObject.GetComponent<engine::Text>();
  engine::Color colour = sign->color();
  sign->SetText(op);
  sign->SetColor(engine::Color::white());

  // The constants count from the tap, so each wait is the difference to the previous one: 0.5,
  // 0.2, 0.8 and 1.0 s.
  co_await engine::WaitForSeconds(kTurn);
  reptile->SetTrigger(animName);
  PlaySFX(clip.at(0));

  co_await engine::WaitForSeconds(kSignAway - kTurn);
  PlaySFX(clip.at(1));
  signObject.SetActive(false);
  // Reset while hidden, so that the label comes back as the "?" of the next question.
  sign->SetText("?");
  sign->SetColor(colour);

  co_await engine::WaitForSeconds(kWritten - kSignAway);
  PlaySFX(clip.at(2));
  // BuildLevel puts one group or label on each side; removing it here clears the side for the next
  // one.
  for (int side = 0; side < 2; ++side) {
    engine::GameObject& quantities = *questionParent[side];
    if (quantities.childCount() > 0) engine::Destroy(quantities.GetChild(0));
  }
  engine::GameObject& written = *showAns;
  const std::string texts[] = {std::to_string(l), std::to_string(r), op};
  for (int i = 0; i < 3; ++i) written.GetChild(i).GetComponent<engine::Text>()->SetText(texts[i]);
  written.SetActive(true);

  co_await engine::WaitForSeconds(kSignBack - kWritten);
  PlaySFX(clip.at(0));
  signObject.SetActive(true);
}

void FeedingAnswer::PlaySFX(const std::shared_ptr<engine::AudioClip>& c) { QuestionSet::PlaySFX(*this, c); }

}  // namespace wumblers
