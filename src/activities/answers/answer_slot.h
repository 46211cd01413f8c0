// An answer slot: it takes the number tile let go over it, snaps it into place and judges
// the digits written in the slots against the activity's expected value.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace wumblers {

class AnswerSlot : public engine::Behaviour, public engine::IPointerUpHandler {
 public:
  static constexpr float kHideDelay = 0.1f;

  // The other slots of the answer: for "Slot2" entry 0 is the first slot; for "Slot3" entries
  // 0 and 1 are the first slot and "Slot2". All of them are hidden with this one after a verdict.
  std::vector<engine::Ref<engine::GameObject>> otherSlot;

  // A tile that enters while the pointer is held is only passing: the slot takes what is let
  // go over it (DraggableObject::Drop calls Take), and what enters with no drag under way.
  void OnTriggerEnter2D(engine::BoxTrigger& other) override;
  // The tile takes the slot's place, replacing the one there, and the answer is checked.
  void Take(engine::GameObject& tile);
  void OnDisable() override;
  void OnPointerUp(const engine::PointerEventData& e) override;

  // The digit of a slot: the label (child 1) of the tile it holds (child 0); none when empty.
  static std::optional<std::string> Digit(const engine::GameObject& slot);
  // The answer written in the slots up to this one, read with at most `digits` digits (one
  // slot per digit, "Slot1" to "Slot3"); none while there is no verdict yet (the first digits
  // of a longer answer, an empty slot) or when `expected` has more than `digits` digits.
  std::optional<std::string> Answer(int expected, int digits) const;
  // The answer in the slots so far is known to need another digit (no verdict yet).
  bool waitsForNextDigit() const { return waitsForNextDigit_; }

 private:
  // Judges the slots' answer by the check of the active scene (AnswerChecks).
  void CheckAnswer();
  // A verdict: the reaction to a right or a wrong answer, then the slots empty and hide.
  void Judge(const std::string& given, int expected, const std::function<void()>& right);
  std::optional<std::string> OtherDigit(std::size_t index) const;
  engine::Routine wait();

  bool waitsForNextDigit_ = false;
};

}  // namespace wumblers
