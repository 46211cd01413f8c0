/*
 * Marks a tapped dot by swapping its sprite and revealing its hidden label, whose active state
 * doubles as the record that the dot was already counted.
 */
#include "src/activities/sequence/spheres/dot_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace wumblers {

void DotCounter::Count(engine::GameObject& dot) {
  if (dot.childCount() == 0) return;
  engine::GameObject& label = dot.GetChild(0);
  if (label.activeSelf()) return;
  if (auto* image = dot.GetComponent<engine::Image>()) image->SetSprite(counted);
  if (auto* text = label.GetComponent<engine::Text>()) text->SetText(std::to_string(next_));
  label.SetActive(true);
  next_ += 1;
}

}  // namespace wumblers
