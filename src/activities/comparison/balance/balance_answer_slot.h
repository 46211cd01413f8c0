// The tray: a tile brought back to it from a pan takes the first free tray slot.
#pragma once

#include "engine/core/behaviour.h"

namespace wumblers {

class BalanceAnswerSlot : public engine::Behaviour {
 public:
  void OnTriggerEnter2D(engine::BoxTrigger& other) override;
};

}  // namespace wumblers
