// A group of menu buttons (a panel) that presses its first button each time it opens, and
// gives that button the selection, so a panel always opens with its first entry chosen.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace wumblers {

class ButtonSelection : public engine::Behaviour {
 public:
  static constexpr float kDelay = 0.1f;

  // The last group created.
  static ButtonSelection* Instance() { return instance_.get(); }

  // The active buttons on the object and below it, in tree order, as the last step found them.
  std::vector<engine::Ref<engine::Button>> buttons;

  void OnCreate() override;
  void OnEnable() override;

  void SelectFirstButton();
  engine::Routine SelectFirstButtonProcess();

 private:
  static inline engine::Ref<ButtonSelection> instance_;
};

}  // namespace wumblers
