// The tray: a tile let go over it goes back to the tray slot it was dealt into (the first free
// one when that is taken, or for a tile that began on a pan).
#pragma once

#include "engine/core/behaviour.h"

namespace wumblers {

class BalanceAnswerSlot : public engine::Behaviour {
 public:
  // A tile that enters while no drag is under way is taken at once.
  void OnTriggerEnter2D(engine::BoxTrigger& other) override;
  void Take(engine::GameObject& tile);
};

}  // namespace wumblers
