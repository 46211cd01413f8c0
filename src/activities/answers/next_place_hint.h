// The place where the next digit goes, beside the answer slots: a gently pulsing "?" at the
// first slot before any tile is pressed, and at the next slot while a longer answer waits
// for its next digit. Its children are the picture; presses and tiles pass through them. The
// pulse is an idle motion: it fades out as the screen comes to rest (engine/core/rest.h).
#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace wumblers {

class NextPlaceHint : public engine::Behaviour {
 public:
  static constexpr float kPulsePeriod = 1.2f;  // seconds
  static constexpr float kPulse = 0.06f;       // of its size

  std::array<engine::Ref<engine::GameObject>, 3> slots;  // "Slot1", "Slot2", "Slot3"

  void LateUpdate() override;

 private:
  // The slot the next digit goes into, or -1 when no hint is needed.
  int NextPlace() const;

  float phase_ = 0.0f;  // of the pulse, in turns; it slows and stops with the screen at rest
};

}  // namespace wumblers
