// The dots beside the numbers 2 to 10, counted by tapping as the spheres of the board are:
// each dot tapped takes the counted look and shows its count, 1, 2, 3 ...; a dot counts once.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"

namespace engine {
struct Sprite;
}

namespace wumblers {

class DotCounter : public engine::Behaviour {
 public:
  // Set up with the scene: the look of a counted dot.
  std::shared_ptr<engine::Sprite> counted;

  // The count the next tapped dot shows.
  int next() const { return next_; }

  // Counts `dot` (a child of the counter, its child 0 the hidden count) unless it was counted.
  void Count(engine::GameObject& dot);

 private:
  int next_ = 1;
};

}  // namespace wumblers
