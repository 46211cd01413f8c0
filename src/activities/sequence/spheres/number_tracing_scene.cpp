#include "src/activities/sequence/spheres/number_tracing_scene.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/spheres/dot_counter.h"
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
constexpr engine::Vector2 kNumberArea{380.0f, 500.0f};  // within the card's dashed border
constexpr float kSphereSize = 128.0f;
// The spheres drift 18 units; spawn points at least 180 apart keep a gap between neighbours
// however they drift.
constexpr float kDriftSpeed = 24.0f;
// The board's spawn points: three columns of four rows, a little scattered; the first in the
// middle, for a board of one sphere.
constexpr engine::Vector2 kSpawns[NumberTracingScene::kSpawnPoints] = {
    {375.0f, 130.0f}, {150.0f, 322.0f},  {378.0f, 318.0f},  {600.0f, 324.0f},
    {152.0f, 126.0f}, {598.0f, 134.0f},  {148.0f, -58.0f},  {372.0f, -62.0f},
    {602.0f, -56.0f}, {154.0f, -250.0f}, {376.0f, -246.0f}, {596.0f, -252.0f}};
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
  // Two digits at a size that keeps them, outline and all, inside the card's dashed border.
  const float size = number < 10 ? 440.0f : 300.0f;
  engine::Text& label =
      UiKit::OutlinedLabel(*card, "Number", std::to_string(number), size, kNumberArea, {0.0f, 20.0f},
                           kNumberColours[(number - 1) % std::size(kNumberColours)]);
  label.outlineWidth = 14.0f;
  return card;
}

engine::Prefab SphereTemplate(float speed) {
  return engine::Prefab([speed] {
    auto sphere = engine::GameObject::Create("Sphere");
    sphere->SetSizeDelta(UiKit::Finger(engine::Vector2{kSphereSize, kSphereSize}));
    sphere->AddComponent<engine::Image>().SetSprite(engine::Resources::LoadSprite("sprites/spheres/sphere"));
    sphere->AddComponent<engine::AudioSource>().clip =
        engine::Resources::LoadAudioClip("Wumblers/Sounds/tap");
    UiKit::ClickSoundOnTap(sphere->AddComponent<engine::Button>());
    sphere->AddComponent<SphereMov>().speed = speed;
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

// As many dots as the number, in rows of three like the pips of a die; each is tapped to
// count it, as the spheres of the board are.
void BuildDots(engine::GameObject& canvas, int number) {
  constexpr int kPerRow = 3;
  constexpr engine::Vector2 kCentre{370.0f, 10.0f};
  constexpr engine::Vector2 kPitch{190.0f, 175.0f};
  constexpr float kDot = 110.0f;
  auto& dots = canvas.CreateChild("Dots");
  auto& counter = dots.AddComponent<DotCounter>();
  counter.counted = engine::Resources::LoadSprite("sprites/spheres/dot_counted");
  const int rows = (number + kPerRow - 1) / kPerRow;
  for (int i = 0; i < number; ++i) {
    const int row = i / kPerRow;
    const int inRow = std::min(kPerRow, number - row * kPerRow);
    const engine::Vector2 at{kCentre.x + (i % kPerRow - (inRow - 1) / 2.0f) * kPitch.x,
                             kCentre.y + ((rows - 1) / 2.0f - row) * kPitch.y};
    engine::Button& dot =
        UiKit::PictureButton(dots, "Dot" + std::to_string(i), "sprites/spheres/dot", {kDot, kDot}, at);
    dot.gameObject().GetComponent<engine::AudioSource>()->clip =
        engine::Resources::LoadAudioClip("Wumblers/Sounds/tap");
    UiKit::OutlinedLabel(dot.gameObject(), "Count", "", 66.0f, {kDot, kDot}, {0.0f, 4.0f})
        .gameObject()
        .SetActive(false);
    UiKit::ClickSoundOnTap(dot);
    engine::GameObject* self = &dot.gameObject();
    dot.AddListener([&counter, self] { counter.Count(*self); });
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
  const int number = NumberShapes::Current() + 1;
  ArrowButton(canvas, "Previous", -1.0f, {kShape.x - 170.0f, -410.0f}, number > 1,
              [&shapes] { shapes.Previous(); });
  ArrowButton(canvas, "Next", 1.0f, {kShape.x + 170.0f, -410.0f}, number < NumberShapes::kShapes,
              [&shapes] { shapes.Next(); });

  if (number == 1 || number == NumberShapes::kShapes) {
    BuildBoard(canvas, holder);
  } else {
    BuildDots(canvas, number);
  }

  auto& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
  ActivityHud::MenuButton(canvas).AddListener([&manager] { manager.LoadScene(0); });
  ActivityHud::HelpButtons(scene, canvas, ActivityHud::HelpButtonsLeftWithoutBadge());  // no level badge here
}

}  // namespace wumblers
