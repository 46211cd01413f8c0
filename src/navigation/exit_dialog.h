// The exit confirmation of the menu: "Stop playing?" with a "Yes" button that quits the app
// and a "No" button that closes the dialog. It pops in when opened.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace wumblers {

class ExitDialog : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "ExitDialog";
  // Builds the dialog, closed, as the last child of `canvas` (so it is drawn on top).
  static ExitDialog& Create(engine::GameObject& canvas);

  void Open();
  void Close();
  bool isOpen() const { return gameObject().activeSelf(); }
  // "Yes": the app quits (its quit handlers run).
  void Confirm();

  engine::Ref<engine::GameObject> card;  // the part that pops in

 private:
  engine::Routine PopIn();
};

}  // namespace wumblers
