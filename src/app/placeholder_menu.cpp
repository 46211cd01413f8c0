/*
 * Fills a new canvas with a stretched background and one outlined title; it keeps no state and
 * adds no tap listener.
 */
#include "src/app/placeholder_menu.h"

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace wumblers {

void PlaceholderMenu::Build(engine::Scene& scene) {
  auto& canvas = engine::Canvas::Create(scene);
  auto& background = canvas.CreateChild("Background");
  background.Stretch();
  auto& image = background.AddComponent<engine::Image>();
  image.SetRaycastTarget(false);
  // The picture may fail to load: a plain colour then fills the same stretched image, so the title
  // still stands on a background.
  if (auto sprite = engine::Resources::LoadSprite("sprites/ui/background_menu")) {
    image.SetSprite(sprite);
  } else {
    image.SetColor(engine::Color::Hex(0xcfeefc));
  }

  auto& title = canvas.CreateChild("Title");
  title.SetAnchors({0.5f, 1.0f});
  title.SetLocalPosition({0.0f, -160.0f, 0.0f});
  title.SetSizeDelta({1400.0f, 200.0f});
  auto& text = title.AddComponent<engine::Text>();
  text.SetText("Wumblers");
  text.fontSize = 140.0f;
  text.SetColor(engine::Color::Hex(0xff8a3d));
  text.outlineColor = engine::Color::Hex(0x2b2b3a);
  text.outlineWidth = 8.0f;
}

}  // namespace wumblers
