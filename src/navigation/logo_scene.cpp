#include "src/navigation/logo_scene.h"

#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/cover_screen.h"
#include "engine/ui/graphic.h"
#include "src/navigation/logo_bounce.h"
#include "src/navigation/logo_hop.h"

namespace wumblers {

namespace {

constexpr engine::Color kInk = engine::Color::Hex(0x2b2b3a);
constexpr engine::Color kSky = engine::Color::Hex(0xcfeefc);  // when the background art is missing
constexpr engine::Color kTitle = engine::Color::Hex(0xff8a3d);

void AddBackground(engine::GameObject& canvas) {
  auto& background = canvas.CreateChild("Background");
  background.AddComponent<engine::CoverScreen>();
  auto& image = background.AddComponent<engine::Image>();
  image.SetRaycastTarget(false);
  if (auto sprite = engine::Resources::LoadSprite("sprites/ui/background_menu")) {
    image.SetSprite(sprite);
  } else {
    image.SetColor(kSky);
  }
}

void AddMascot(engine::GameObject& canvas) {
  auto& mascot = canvas.CreateChild("Mascot");
  mascot.SetSizeDelta({520.0f, 520.0f});
  mascot.SetPivot({0.5f, 0.0f});  // breathes from its feet
  // The position places the pivot, so the feet stand at y = -170 and the 520-unit box reaches up
  // to y = 350. The title's box ends at -330 + 130 = -200, just below the feet.
  mascot.SetLocalPosition({0.0f, -170.0f, 0.0f});
  mascot.AddComponent<LogoBounce>();
  // A missing picture leaves the mascot out rather than drawing a blank box.
  if (auto sprite = engine::Resources::LoadSprite("sprites/mascot/wumbler")) {
    auto& image = mascot.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.preserveAspect = true;
    image.SetRaycastTarget(false);
  }
}

void AddTitle(engine::GameObject& canvas) {
  auto& title = canvas.CreateChild("Title");
  title.SetLocalPosition({0.0f, -330.0f, 0.0f});
  title.SetSizeDelta({1400.0f, 260.0f});
  auto& text = title.AddComponent<engine::Text>();
  text.SetText("Wumblers");
  text.fontSize = 200.0f;
  text.bold = true;
  text.SetColor(kTitle);
  text.outlineColor = kInk;
  text.outlineWidth = 10.0f;
}

}  // namespace

void LogoScene::Build(engine::Scene& scene) {
  auto& canvas = engine::Canvas::Create(scene);
  AddBackground(canvas);
  AddMascot(canvas);
  AddTitle(canvas);
  // LogoHop keeps its defaults here: "Menu" after 2 seconds.
  scene.CreateObject("LogoHop").AddComponent<LogoHop>();
}

}  // namespace wumblers
