#include "src/activities/answers/next_place_hint.h"

#include <cmath>
#include <numbers>

#include "engine/core/rest.h"
#include "engine/core/time.h"
#include "src/activities/answers/answer_slot.h"

namespace wumblers {

int NextPlaceHint::NextPlace() const {
  engine::GameObject* first = slots[0].get();
  if (!first) return -1;
  if (!first->activeSelf()) return 0;
  // Every slot so far holds a digit and the answer is still waiting for more.
  for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
    engine::GameObject* slot = slots[i].get();
    engine::GameObject* next = slots[i + 1].get();
    if (!slot || !next || !slot->activeSelf()) return -1;
    auto* answer = slot->GetComponent<AnswerSlot>();
    // The first hidden slot ends the walk: with Slot1 showing and Slot2 hidden, the result is 1 if
    // Slot1 waits, otherwise -1.
    if (!next->activeSelf()) return answer && answer->waitsForNextDigit() ? static_cast<int>(i + 1) : -1;
  }
  return -1;
}

void NextPlaceHint::LateUpdate() {
  int place = NextPlace();
  bool shown = place >= 0;
  for (const auto& child : gameObject().children()) child->SetActive(shown);
  if (!shown) return;
  gameObject().SetLocalPosition(slots[static_cast<std::size_t>(place)]->localPosition());
  const float motion = engine::Rest::motion();
  phase_ = motion > 0.0f ? std::fmod(phase_ + engine::Time::deltaTime() * motion / kPulsePeriod, 1.0f) : 0.0f;
  float scale = 1.0f + kPulse * motion * std::sin(phase_ * 2.0f * std::numbers::pi_v<float>);
  gameObject().SetLocalScale({scale, scale});
}

}  // namespace wumblers
