/*
 * Collects dropped tiles into digit places and checks the number once the visible places are full.
 * A touching tile becomes the child of the first empty place, and Update notices when none is
 * left. A right number is written on the box and the area switches itself off, which is the signal
 * LevelSetup::Update waits for. A wrong one stays in view for a moment, then wait clears the
 * places for another try.
 */
#include "src/activities/sequence/missing_numbers/slot.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/missing_numbers/level_setup.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"

namespace wumblers {

namespace {

constexpr float kDigitWidth = 100.0f;
constexpr float kHeight = 100.0f;
constexpr float kTouchPerDigit = 60.0f;

}  // namespace

// 7 gives 1, 42 gives 2 and 100 gives 3. Zero and negative numbers count as one digit, and numbers
// from 1000 up still get three.
int Slot::Digits(int m) { return m >= 100 ? 3 : m >= 10 ? 2 : 1; }

void Slot::OnEnable() {
  LevelSetup& setup = *LevelSetup::instance;
  // For 42, n is 2: the area becomes 200 x 100, its trigger 120 x 60, and two places appear with
  // their marks.
  int n = Digits(NumberText::Parse(setup.Missing()));
  engine::Vector2 size{kDigitWidth * n, kHeight};
  gameObject().SetSizeDelta(size);
  if (engine::GameObject* area = texts.get()) area->SetSizeDelta(size);
  if (auto* box = GetComponent<engine::BoxTrigger>()) box->size = {kTouchPerDigit * n, kTouchPerDigit};
  for (int i = 0; i < n; ++i) {
    slots[i]->SetActive(true);
    marks[i]->gameObject().SetActive(true);
  }
  checked_ = false;
}

// Returns the leftmost visible empty place, or null when there is none. On the way it hides the
// marks of the filled places it passes.
engine::GameObject* Slot::CheckEmptySlots() {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::GameObject& place = *slots[i];
    if (place.childCount() == 0 && place.activeSelf()) return &place;
    if (place.childCount() > 0) marks[i]->SetEnabled(false);
  }
  return nullptr;
}

void Slot::Update() {
  bool full = CheckEmptySlots() == nullptr;
  // checked_ allows one check per filling; without it a wrong number would be judged again every
  // frame until wait clears it. An empty place arms it again.
  if (full && !checked_) {
    checked_ = true;
    CheckAnswer();
  } else if (!full) {
    checked_ = false;
  }
}

void Slot::CheckAnswer() {
  if (!QuestionRound::Asking()) return;
  std::string s;
  // Reading the places from left to right joins the digits: "4" and "2" give "42".
  for (const auto& place : slots) {
    if (place->childCount() == 0) continue;
    if (auto* label = place->GetChild(0).GetComponentInChildren<engine::Text>(true)) s += label->text();
  }
  LevelSetup& setup = *LevelSetup::instance;
  // Both sides are compared as parsed numbers, not as text.
  if (NumberText::Parse(s) == NumberText::Parse(setup.Missing())) {
    QuestionRound::Answer();
    // `no` still names this box, because LevelSetup clears it only after the area is off.
    engine::GameObject& box = *LevelSetup::quest.at(static_cast<std::size_t>(LevelSetup::no));
    engine::GameObject& label = box.GetChild(box.childCount() - 1);
    label.GetComponent<engine::Text>()->SetText(s);
    label.SetActive(true);
    // Last, so the number already stands on the box when LevelSetup sees the area inactive.
    gameObject().SetActive(false);
  } else {
    if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) sounds->Lose();
    StartRoutine(wait());
  }
}

engine::Routine Slot::wait() {
  co_await engine::WaitForSeconds(kClearAfter);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::GameObject& place = *slots[i];
    if (place.childCount() == 0) continue;
    engine::Destroy(place.GetChild(0));
    // CheckEmptySlots had hidden the mark; it returns only where this question uses the place.
    if (place.activeSelf()) marks[i]->SetEnabled(true);
  }
}

void Slot::OnTriggerEnter2D(engine::BoxTrigger& other) {
  engine::GameObject* place = CheckEmptySlots();
  // With no place free the tile keeps its palette parent, so on release DragObject sends it home.
  if (!place) return;
  engine::GameObject& tile = other.gameObject();
  // The new parent also ends the drag, since DragObject moves a tile only while it is on the
  // palette.
  tile.SetParent(place, false);
  tile.SetSizeDelta(place->sizeDelta());
  tile.SetPosition(place->position());
}

}  // namespace wumblers
