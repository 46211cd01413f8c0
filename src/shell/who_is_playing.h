// "Who is playing?": with two children or more on the device, the menu asks after the logo,
// and again from the button beside the corner monster. One big button a child, their monster
// with their name under it, in the order they were added; the buttons are laid out anew as
// large as the screen allows whenever its shape changes (a tablet turned round).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace wumblers {

class WhoIsPlaying : public engine::Behaviour {
 public:
  static constexpr const char* kName = "WhoIsPlaying";

  // The hidden panel on `canvas`; `chosen` runs once a child has been chosen.
  static WhoIsPlaying& Build(engine::GameObject& canvas, std::function<void()> chosen);

  // Shows the panel with the children as they are now.
  void Open();
  void LateUpdate() override;

 private:
  void Fill();
  void Layout();

  std::function<void()> chosen_;
  engine::Ref<engine::GameObject> canvas_;
  engine::Ref<engine::GameObject> card_;
  engine::Ref<engine::GameObject> title_;
  std::vector<engine::Ref<engine::GameObject>> buttons_;
  engine::Vector2 laidOutFor_;
};

}  // namespace wumblers
