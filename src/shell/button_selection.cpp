/*
 * Each enabling starts a routine that gathers the buttons below, waits 0.1 seconds, then clicks
 * and selects the first.
 */
#include "src/shell/button_selection.h"

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"

namespace wumblers {

void ButtonSelection::OnCreate() { instance_ = this; }

void ButtonSelection::OnEnable() { SelectFirstButton(); }

void ButtonSelection::SelectFirstButton() { StartRoutine(SelectFirstButtonProcess()); }

engine::Routine ButtonSelection::SelectFirstButtonProcess() {
  buttons.clear();
  for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>())
    buttons.emplace_back(button);
  co_await engine::WaitForSeconds(kDelay);
  // A group without an active button has nothing to press.
  if (buttons.empty()) co_return;
  // Clicked before it is selected, so the selection ends on this button even if a listener moves
  // it.
  engine::Button& first = *buttons.front();
  first.Click();
  engine::EventSystem::SetSelectedGameObject(&first.gameObject());
}

}  // namespace wumblers
