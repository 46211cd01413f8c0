// A mark of a pan: it takes a tile of its own kind (a number or a sign) let go over it, and a
// tile already in it changes places with the newcomer. Its frame shows a "?" while it is empty.
#pragma once

#include "engine/core/behaviour.h"

namespace wumblers {

class BalanceSlot : public engine::Behaviour {
 public:
  // A tile that enters while no drag is under way is taken at once.
  void OnTriggerEnter2D(engine::BoxTrigger& other) override;
  void LateUpdate() override;
  void Take(engine::GameObject& tile);
};

}  // namespace wumblers
