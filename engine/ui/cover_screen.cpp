#include "engine/ui/cover_screen.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void CoverScreen::Fit() {
  GameObject* parent = gameObject().parent();
  if (!parent || artSize.x <= 0.0f || artSize.y <= 0.0f) return;
  Vector2 screen = parent->size();
  Vector2 size = artSize * std::max(screen.x / artSize.x, screen.y / artSize.y);
  if (size.x != gameObject().sizeDelta().x || size.y != gameObject().sizeDelta().y)
    gameObject().SetSizeDelta(size);
}

}  // namespace engine
