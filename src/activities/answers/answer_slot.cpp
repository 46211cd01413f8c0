#include "src/activities/answers/answer_slot.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/graphic.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/answer_check.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"

namespace wumblers {

namespace {

bool Named(const engine::GameObject& slot, const char* name) { return slot.name() == name; }

// The smallest value with more than `digits` digits.
int Limit(int digits) {
  // With 2 digits, 1 grows to 10 and then 100, so 99 is the largest value that fits.
  int limit = 1;
  for (int i = 0; i < digits; ++i) limit *= 10;
  return limit;
}

// One empty slot leaves the whole answer empty rather than giving a shorter number.
std::optional<std::string> Join(std::initializer_list<std::optional<std::string>> digits) {
  std::string answer;
  for (const auto& digit : digits) {
    if (!digit) return std::nullopt;
    answer += *digit;
  }
  return answer;
}

}  // namespace

void AnswerSlot::OnTriggerEnter2D(engine::BoxTrigger& other) {
  // Entries made with the button held are ignored, so a tile dragged across the slot is not taken.
  if (engine::Input::GetMouseButton(0)) return;
  Take(other.gameObject());
}

void AnswerSlot::Take(engine::GameObject& tile) {
  engine::GameObject& self = gameObject();
  if (self.childCount() > 0) engine::Destroy(self.GetChild(0));
  tile.SetParent(&self, false);
  // The tile it replaces stays a child until the frame ends; the new one must read as child 0.
  tile.SetAsFirstSibling();
  if (tile.childCount() > 0) tile.GetChild(0).SetSizeDelta(self.size());
  tile.SetPosition(self.position());
  CheckAnswer();
}

void AnswerSlot::OnDisable() {
  waitsForNextDigit_ = false;
  // Destroyed children stay in the list until the frame ends, which lets this loop run over it.
  for (const auto& child : gameObject().children()) engine::Destroy(*child);
}

void AnswerSlot::OnPointerUp(const engine::PointerEventData&) { gameObject().SetActive(false); }

std::optional<std::string> AnswerSlot::Digit(const engine::GameObject& slot) {
  if (slot.childCount() == 0) return std::nullopt;
  const engine::GameObject& tile = slot.GetChild(0);
  if (tile.childCount() < 2) return std::nullopt;
  const auto* label = tile.GetChild(1).GetComponent<engine::Text>();
  if (!label) return std::nullopt;
  return label->text();
}

std::optional<std::string> AnswerSlot::OtherDigit(std::size_t index) const {
  if (index >= otherSlot.size() || !otherSlot[index]) return std::nullopt;
  return Digit(*otherSlot[index]);
}

std::optional<std::string> AnswerSlot::Answer(int expected, int digits) const {
  const engine::GameObject& self = gameObject();
  // A one-digit answer counts in whichever slot got the tile. For 42 with digits at 2, Slot2 joins
  // the "4" of otherSlot[0] to its own "2"; a drop in another slot yields no answer.
  if (expected < 10) return Digit(self);
  if (Named(self, "Slot2") && expected < 100 && digits >= 2) return Join({OtherDigit(0), Digit(self)});
  if (Named(self, "Slot3") && expected < 1000 && digits >= 3)
    return Join({OtherDigit(0), OtherDigit(1), Digit(self)});
  return std::nullopt;
}

void AnswerSlot::CheckAnswer() {
  waitsForNextDigit_ = false;
  const AnswerCheck* check = AnswerChecks::For(engine::SceneManager::ActiveSceneName());
  if (!check) return;
  // Before the question is asked, between a question's steps, in the pause after a right
  // answer and on the win panel, tiles get no verdict: they go home, never waiting in the slot
  // for a question to come.
  std::optional<int> expected = QuestionRound::Asking() ? check->expected() : std::nullopt;
  if (!expected) {
    StartRoutine(wait());
    return;
  }
  std::optional<std::string> given = Answer(*expected, check->digits);
  if (!given) {
    waitsForNextDigit_ = Digit(gameObject()) && *expected >= 10 && *expected < Limit(check->digits);
    return;
  }
  int value = *expected;
  Judge(*given, value, [check, value] { check->right(value); });
}

void AnswerSlot::Judge(const std::string& given, int expected, const std::function<void()>& right) {
  if (NumberText::Parse(given) == expected) {
    right();
  } else if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) {
    sounds->Lose();
  }
  StartRoutine(wait());
}

engine::Routine AnswerSlot::wait() {
  co_await engine::WaitForSeconds(kHideDelay);
  for (const auto& other : otherSlot) {
    if (engine::GameObject* slot = other.get()) slot->SetActive(false);
  }
  gameObject().SetActive(false);
}

}  // namespace wumblers
