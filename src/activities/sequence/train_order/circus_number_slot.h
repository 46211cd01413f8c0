// The tile rack "Numbers": a tile brought back from a slot joins the end of its row, and the
// row closes its gaps.
#pragma once

#include "engine/core/behaviour.h"

namespace wumblers {

class CircusNumberSlot : public engine::Behaviour {
 public:
  void OnTriggerEnter2D(engine::BoxTrigger& other) override;
};

}  // namespace wumblers
