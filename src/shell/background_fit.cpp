/*
 * The larger width wins: a 2400-wide parent gives 2400, a 1440-wide one keeps the art's 1920.
 */
#include "src/shell/background_fit.h"

#include <algorithm>

namespace wumblers {

void BackgroundFit::Fit() {
  engine::GameObject* canvas = gameObject().parent();
  if (!canvas) return;
  float width = std::max(artSize.x, canvas->size().x);
  gameObject().SetSizeDelta({width, artSize.y});
}

}  // namespace wumblers
