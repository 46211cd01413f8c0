// The scene "FairBalance": the balance scale on its stand with the lamp on top, the two pans
// hanging from the beam, the equations under the pans, the tray of tiles, the stars, the
// mascot and the win panel.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class BalanceScene {
 public:
  static constexpr const char* kName = "FairBalance";
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
