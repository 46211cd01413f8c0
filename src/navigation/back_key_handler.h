// The back key (Escape, the Android back key): loads `sceneName` in the background, without
// resetting any activity, so an activity entered again resumes where it stopped. With an
// exit dialog (on the menu) the key opens the dialog instead, and closes it when open. An
// open panel marked ClosesOnBack is closed first.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace wumblers {

class ExitDialog;

class BackKeyHandler : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "BackKey";
  std::string sceneName = "Menu";
  engine::Ref<ExitDialog> exitDialog;

  void Update() override;

 private:
  bool loading_ = false;  // a second press while the scene loads starts no second load
};

}  // namespace wumblers
