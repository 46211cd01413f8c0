/*
 * Assembles the number tracing scene in code: background, shape holder, arrows, a counting area,
 * then the menu and help buttons. The current index from NumberShapes decides which arrows show
 * and whether the right-hand side gets a sphere board or a grid of dots. The holder is made before
 * the board, because the board keeps a reference to it. The arrows load the scene again, so a
 * build lays out one number and has nothing to update later.
 */
#include "src/activities/sequence/spheres/number_tracing_scene.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/spheres/number_shapes.h"
#include "src/activities/sequence/spheres/sphere_build.h"
#include "src/activities/sequence/spheres/sphere_mov.h"
#include "src/shell/activity_hud.h"
#include "src/shell/ui_kit.h"
#include "src/shell/ui_manager.h"

namespace wumblers {

namespace {

constexpr engine::Color kLilac = engine::Color::Hex(0xf1e9ff);
constexpr engine::Vector2 kShape{-330.0f, 10.0f};
constexpr engine::Vector2 kShapeSize{500.0f, 620.0f};
constexpr float kSphereSize = 128.0f;
constexpr float kDriftSpeed = 35.0f;  // the spheres drift 26 units: neighbours never overlap
// The board's spawn points: three columns of four rows, a little scattered; the first in the
// middle, for a board of one sphere.
constexpr engine::Vector2 kSpawns[NumberTracingScene::kSpawnPoints] = {
    {370.0f, 100.0f}, {170.0f, 285.0f},  {378.0f, 270.0f},  {574.0f, 282.0f},
    {176.0f, 94.0f},  {568.0f, 106.0f},  {166.0f, -85.0f},  {380.0f, -76.0f},
    {572.0f, -92.0f}, {178.0f, -270.0f}, {368.0f, -262.0f}, {566.0f, -276.0f}};
// Used in turn by number: 7 takes the last colour and 8 the first again, as (8 - 1) % 7 = 1 - 1 +
// 0.
constexpr engine::Color kNumberColours[] = {engine::Color::Hex(0xff6fa8), engine::Color::Hex(0x4cb8f5),
                                            engine::Color::Hex(0xffd23f), engine::Color::Hex(0x7ed957),
                                            engine::Color::Hex(0xff9f43), engine::Color::Hex(0x9b6bff),
                                            engine::Color::Hex(0x2ec4b6)};

engine::GameObjectPtr ShapeCard(int number) {
  auto card = engine::GameObject::Create("Shape");
  card->SetSizeDelta(kShapeSize);
  card->SetLocalPosition(kShape);
  auto& image = card->AddComponent<engine::Image>();
  image.SetSprite(engine::Resources::LoadSprite("sprites/spheres/shape_card"));
  image.SetRaycastTarget(false);
  // Two digits take more width on the same card, so 10 and 11 are set smaller.
  const float size = number < 10 ? 440.0f : 360.0f;
  engine::Text& label =
      UiKit::OutlinedLabel(*card, "Number", std::to_string(number), size, {kShapeSize.x, kShapeSize.y},
                           {0.0f, 20.0f}, kNumberColours[(number - 1) % std::size(kNumberColours)]);
  label.outlineWidth = 14.0f;
  return card;
}

// The prefab holds a builder that can run after this function has returned, so `speed` is captured
// by value.
engine::Prefab SphereTemplate(float speed) {
  return engine::Prefab([speed] {
    auto sphere = engine::GameObject::Create("Sphere");
    sphere->SetSizeDelta({kSphereSize, kSphereSize});
    sphere->AddComponent<engine::Image>().SetSprite(engine::Resources::LoadSprite("sprites/spheres/sphere"));
    sphere->AddComponent<engine::AudioSource>().clip =
        engine::Resources::LoadAudioClip("Wumblers/Sounds/tap");
    UiKit::ClickSoundOnTap(sphere->AddComponent<engine::Button>());
    sphere->AddComponent<SphereMov>().speed = speed;
    // SphereBuild::SphereChanged expects this label as child 0 and reads its inactive state as
    // "not counted yet", so it starts hidden.
    UiKit::OutlinedLabel(*sphere, "Count", "", 76.0f, {kSphereSize, kSphereSize}, {0.0f, 4.0f})
        .gameObject()
        .SetActive(false);
    return sphere;
  });
}

// SphereBuild places sphere i at child i, so the children must be made in the order of kSpawns.
engine::GameObject& BuildSpawns(engine::GameObject& canvas) {
  auto& spawns = canvas.CreateChild("Spawns");
  for (int i = 0; i < NumberTracingScene::kSpawnPoints; ++i) {
    spawns.CreateChild("Spawn" + std::to_string(i)).SetLocalPosition(kSpawns[i]);
  }
  return spawns;
}

// Fills in the fields that SphereBuild::Start needs to make the spheres. The board gets the
// holder, not the card, and looks up the current shape through it.
void BuildBoard(engine::GameObject& canvas, engine::GameObject& shapes) {
  auto& board = canvas.CreateChild("Board");
  auto& build = board.AddComponent<SphereBuild>();
  build.shape = &shapes;
  build.sphere = SphereTemplate(kDriftSpeed);
  build.spawns = &BuildSpawns(canvas);
  build.sphere_B = engine::Resources::LoadSprite("sprites/spheres/sphere_counted");
}

// As many dots as the number, in rows of three like the pips of a die.
void BuildDots(engine::GameObject& canvas, int number) {
  constexpr int kPerRow = 3;
  constexpr engine::Vector2 kCentre{370.0f, 10.0f};
  constexpr engine::Vector2 kPitch{190.0f, 175.0f};
  auto& dots = canvas.CreateChild("Dots");
  // Rounded up: 7 dots give (7 + 2) / 3 = 3 rows.
  const int rows = (number + kPerRow - 1) / kPerRow;
  for (int i = 0; i < number; ++i) {
    const int row = i / kPerRow;
    // The last row takes what is left: for 7 dots, row 2 holds min(3, 7 - 6) = 1.
    const int inRow = std::min(kPerRow, number - row * kPerRow);
    // Each row is centred on its own count, and the rows together on kCentre. With 7 dots a full
    // row starts at x = 370 - 190 = 180, while the single dot of row 2 sits at x = 370, y = 10 +
    // (1 - 2) * 175 = -165.
    const engine::Vector2 at{kCentre.x + (i % kPerRow - (inRow - 1) / 2.0f) * kPitch.x,
                             kCentre.y + ((rows - 1) / 2.0f - row) * kPitch.y};
    UiKit::Picture(dots, "Dot" + std::to_string(i), "sprites/spheres/dot", {110.0f, 110.0f}, at)
        .GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
  }
}

// `direction` -1 points left, +1 right.
void ArrowButton(engine::GameObject& canvas, const char* name, float direction, engine::Vector2 position,
                 bool shown, std::function<void()> onClick) {
  engine::Button& button = UiKit::PictureButton(canvas, name, "sprites/ui/button_round", {150.0f, 150.0f},
                                                position, engine::Color::Hex(0x9b6bff));
  auto& icon =
      UiKit::Picture(button.gameObject(), "Icon", "sprites/ui/icon_back", {92.0f, 92.0f}, {0.0f, 5.0f});
  // The icon lies over the button and must not catch the taps meant for it.
  icon.GetComponent<engine::Image>()->SetRaycastTarget(false);
  // The picture points left by itself: direction -1 gives a scale of 1, and +1 mirrors it.
  icon.SetLocalScale({-direction, 1.0f, 1.0f});
  UiKit::ClickSoundOnTap(button);
  button.AddListener(std::move(onClick));
  button.gameObject().SetActive(shown);
}

}  // namespace

void NumberTracingScene::Build(engine::Scene& scene) {
  auto& canvas = engine::Canvas::Create(scene);
  UiKit::Background(canvas, "sprites/spheres/background", kLilac);

  auto& holder = canvas.CreateChild("Shapes");
  auto& shapes = holder.AddComponent<NumberShapes>();
  shapes.makeShape = ShapeCard;
  // The index counts from 0 and the number from 1. Current clamps the index, so the number stays
  // within 1 to 11.
  const int number = NumberShapes::Current() + 1;
  // Both arrow handlers keep a reference to the NumberShapes component, which must live as long as
  // the buttons; all of them hang under this scene's canvas.
  ArrowButton(canvas, "Previous", -1.0f, {kShape.x - 170.0f, -410.0f}, number > 1,
              [&shapes] { shapes.Previous(); });
  ArrowButton(canvas, "Next", 1.0f, {kShape.x + 170.0f, -410.0f}, number < NumberShapes::kShapes,
              [&shapes] { shapes.Next(); });

  // SphereBuild makes either one or eleven spheres, so the board fits these two numbers; the 12
  // spawn points are enough for both.
  if (number == 1 || number == NumberShapes::kShapes) {
    BuildBoard(canvas, holder);
  } else {
    BuildDots(canvas, number);
  }

  auto& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
  ActivityHud::MenuButton(canvas).AddListener([&manager] { manager.LoadScene(0); });
  ActivityHud::HelpButtons(scene, canvas, 270.0f);  // no level badge here
}

}  // namespace wumblers
