/*
 * Each frame sets the scale of every live button and moves the ring to the one
 * GameController::Level names, so nothing has to announce a change; a level without a live button
 * hides the ring.
 */
#include "src/shell/level_marker.h"

#include "src/shell/game_controller.h"

namespace wumblers {

void LevelMarker::LateUpdate() {
  int chosen = GameController::Level - 1;
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    engine::GameObject* button = buttons[i].get();
    if (!button) continue;
    float scale = i == chosen ? kChosenScale : 1.0f;
    button->SetLocalScale({scale, scale, 1.0f});
  }
  engine::GameObject* marker = ring.get();
  if (!marker) return;
  bool shown = chosen >= 0 && chosen < static_cast<int>(buttons.size()) && buttons[chosen];
  marker->SetActive(shown);
  if (shown) marker->SetLocalPosition(buttons[chosen]->localPosition());
}

}  // namespace wumblers
