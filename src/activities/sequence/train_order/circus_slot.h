// A place for a tile on the flatcar or in the train. A tile that enters it is taken (the tile
// already there swaps back to where the new one came from); the checking slot of a question
// judges the order of all of them.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace wumblers {

class CircusSlot : public engine::Behaviour {
 public:
  static constexpr float kSpriteTime = 1.0f;  // the wrong faces show this long
  static constexpr engine::Vector3 kSeat{0.0f, 10.0f, 0.0f};

  // The checking slot's other slots: the other end of the flatcar, or the train's wagons in order.
  std::vector<engine::Ref<engine::GameObject>> otherSlot;

  // Bound to the check button for the question on show.
  void CheckAnswer();
  void ResetPos();
  void NormalSprites();

  void OnTriggerEnter2D(engine::BoxTrigger& other) override;
  void OnDisable() override;

  // The tile in `slot` for the question type: child 2 of a flatcar end, child 0 of a wagon.
  static engine::GameObject* TileIn(const engine::GameObject& slot, int type);
};

}  // namespace wumblers
