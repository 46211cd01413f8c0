/*
 * Saves the sibling index at a press of the primary button and restores it at the release, without
 * testing where the pointer is.
 */
#include "src/activities/sequence/spheres/sibling_setup.h"

#include "engine/input/input.h"

namespace wumblers {

void SiblingSetup::Update() {
  if (engine::Input::GetMouseButtonDown(0)) sibling = gameObject().GetSiblingIndex();
  if (engine::Input::GetMouseButtonUp(0)) gameObject().SetSiblingIndex(sibling);
}

}  // namespace wumblers
