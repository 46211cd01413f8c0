// The scene "Money": the money on the table to count with the answer slots and the palette,
// or the price card, the purse and the tray of coins and notes to pay with; the stars, the
// mascot and the win panel.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class MoneyScene {
 public:
  static constexpr const char* kName = "Money";
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
