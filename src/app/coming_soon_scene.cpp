#include "src/app/coming_soon_scene.h"

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/shell/activity_hud.h"
#include "src/shell/ui_manager.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

void ComingSoonScene::Build(engine::Scene& scene) {
  auto& canvas = engine::Canvas::Create(scene);
  auto& background = canvas.CreateChild("Background");
  background.Stretch();
  background.AddComponent<engine::Image>().SetColor(engine::Color::Hex(0xfde9c9));
  background.GetComponent<engine::Image>()->SetRaycastTarget(false);

  auto& label = canvas.CreateChild("Title");
  label.SetSizeDelta({1400.0f, 400.0f});
  auto& text = label.AddComponent<engine::Text>();
  text.SetText(scene.name() + "\n" + Tr("Coming soon!"));
  text.fontSize = 110.0f;

  // The way back that every activity shows, for a child who arrives here; leaving by it
  // resets what this scene's row resets, as for any activity.
  auto& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
  ActivityHud::MenuButton(canvas).AddListener([&manager] { manager.LoadScene(0); });
}

}  // namespace wumblers
