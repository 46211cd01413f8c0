// The scene "Share": the plate of cookies, the row of monsters they are shared among, the card
// of what is asked (the division, how many each, how many are left), the answer slots and the
// palette, the stars, the mascot and the win panel.
#pragma once

namespace engine {
class Scene;
}

namespace wumblers {

class ShareScene {
 public:
  static constexpr const char* kName = "Share";
  static void Build(engine::Scene& scene);
};

}  // namespace wumblers
