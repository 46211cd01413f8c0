/*
 * Turns by degreesPerSecond times the frame's length, whatever the frame rate.
 */
#include "src/shell/spinner.h"

#include "engine/core/time.h"

namespace wumblers {

void Spinner::Update() {
  gameObject().SetLocalRotation(gameObject().localRotation() + degreesPerSecond * engine::Time::deltaTime());
}

}  // namespace wumblers
