// The logo scene's timed hop: after `delay` seconds it loads `sceneName` in the background.
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace wumblers {

class LogoHop : public engine::Behaviour {
 public:
  std::string sceneName = "Menu";
  float delay = 2.0f;

  void Start() override;

 private:
  engine::Routine Hop();
};

}  // namespace wumblers
