// The mascot blinks now and then while the screen is at rest: the one motion left on a
// screen nobody touches, a frame or two every few seconds.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/behaviour.h"

namespace engine {
struct Sprite;
}

namespace wumblers {

class MascotBlink : public engine::Behaviour {
 public:
  static constexpr float kShutSeconds = 0.15f;
  static constexpr const char* kSprite = "sprites/mascot/wumbler_blink";

  void Update() override;

 private:
  void Open();

  std::shared_ptr<engine::Sprite> open_;  // the picture the blink covers, while shut
  double next_ = -1.0;                    // unscaled time of the next change; < 0: none planned
  std::size_t blinks_ = 0;
};

}  // namespace wumblers
