#include "src/shell/background_fit.h"

#include <algorithm>

namespace wumblers {

void BackgroundFit::Fit() {
  engine::GameObject* canvas = gameObject().parent();
  if (!canvas || artSize.x <= 0.0f || artSize.y <= 0.0f) return;
  engine::Vector2 screen = canvas->size();
  float scale = std::max(screen.x / artSize.x, screen.y / artSize.y);
  engine::Vector2 size = artSize * scale;
  if (size.x != gameObject().sizeDelta().x || size.y != gameObject().sizeDelta().y)
    gameObject().SetSizeDelta(size);
}

}  // namespace wumblers
