// The drop area of the empty box: one, two or three digit positions by the size of the
// missing number. It takes a tile into its first empty position and judges the number once
// every position is filled; a wrong number is cleared half a second later.
#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace wumblers {

class Slot : public engine::Behaviour {
 public:
  static constexpr float kClearAfter = 0.5f;
  // Three places of 100 would be wider than the box; narrower ones fit inside it.
  static constexpr engine::Vector2 kNarrowPlace{70.0f, 90.0f};

  // Set up with the scene.
  engine::Ref<engine::GameObject> texts;                 // resized with the drop area
  std::array<engine::Ref<engine::GameObject>, 3> slots;  // the digit positions, left to right
  std::array<engine::Ref<engine::Text>, 3> marks;        // their placeholders

  // The first active position without a tile; none when all are filled.
  engine::GameObject* CheckEmptySlots();
  void CheckAnswer();
  engine::Routine wait();

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(engine::BoxTrigger& other) override;

  // Active digit positions for the missing number `m`.
  static int Digits(int m);
  // The size of each of the `n` digit positions (and of a tile let go there).
  static engine::Vector2 PlaceSize(int n);

 private:
  bool checked_ = false;  // judged since the positions were last all filled
};

}  // namespace wumblers
