#include "src/activities/sequence/train_order/train_order_scene.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/sequence/train_order/circus_drag.h"
#include "src/activities/sequence/train_order/circus_number_slot.h"
#include "src/activities/sequence/train_order/circus_setup.h"
#include "src/activities/sequence/train_order/circus_slot.h"
#include "src/shell/activity_scene.h"
#include "src/shell/game_controller.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kSky = engine::Color::Hex(0xfde9d0);
constexpr float kTrainY = 40.0f;
constexpr float kRackY = -440.0f;
constexpr engine::Vector2 kCheck{610.0f, -400.0f};
constexpr engine::Vector2 kUprightCheck{
    0.0f, -690.0f};  // the rack's origin; its tiles stand CircusSetup::kRackY above it
// Slots take a tile whose small trigger area comes within reach of theirs: near enough to
// be the slot the child aims at, not a neighbour the tile passes on its way.
constexpr engine::Vector2 kSlotArea{110.0f, 90.0f};
constexpr engine::Vector2 kTileArea{40.0f, 40.0f};
constexpr engine::Vector2 kTileSize{CircusSetup::kTileWidth, 130.0f};
// The largest stays inside the bench's frame (136 units high within its outline).
constexpr float kShapeSizes[3] = {80.0f, 110.0f, 140.0f};
constexpr const char* kShapeTags[3] = {"0", "1", "4"};
// The train's wagons, in the train: x of the checking wagon and the four behind it.
constexpr float kWagonX[5] = {-175.0f, 35.0f, 245.0f, 455.0f, 665.0f};
constexpr float kTrainAtLevelThree = -105.0f;  // five wagons, centred
// The couplings: between the engine's back and the first wagon, then between the wagons.
constexpr float kEngineHookX = -276.0f;
constexpr float kHookY = -60.0f;
constexpr engine::Vector2 kHookSize{40.0f, 24.0f};

// Pictures made here ignore pointer input, so a tap on the check button's icon still reaches the
// button under it.
engine::GameObject& Decoration(engine::GameObject& parent, std::string name, const std::string& sprite,
                               engine::Vector2 size, engine::Vector2 position) {
  auto& picture = UiKit::Picture(parent, std::move(name), sprite, size, position);
  picture.GetComponent<engine::Image>()->SetRaycastTarget(false);
  return picture;
}

// Number tiles and shapes share these parts, so slots treat them alike. The CircusDrag is what
// marks an object as a tile: CircusSlot ignores whatever enters without one.
void AddPieceParts(engine::GameObject& piece) {
  piece.AddComponent<engine::BoxTrigger>().size = kTileArea;
  piece.AddComponent<engine::MovingBody>();
  piece.AddComponent<engine::AudioSource>();
  auto& drag = piece.AddComponent<CircusDrag>();
  drag.clip = {engine::Resources::LoadAudioClip("Wumblers/Sounds/pickup"),
               engine::Resources::LoadAudioClip("Wumblers/Sounds/drop")};
}

engine::Prefab NumberTile() {
  return engine::Prefab([] {
    auto tile = engine::GameObject::Create("Tile");
    tile->SetSizeDelta(UiKit::Finger(kTileSize));
    tile->SetLocalPosition({0.0f, CircusSetup::kRackY});
    tile->AddComponent<engine::Image>().SetSprite(engine::Resources::LoadSprite("sprites/tiles/tile"));
    auto& label = tile->CreateChild("Label");
    label.SetSizeDelta(
        {kTileSize.x - 40.0f, kTileSize.y});  // within the tile's outline: "154" shrinks to fit
    label.SetLocalPosition({0.0f, 6.0f});
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 80.0f;
    text.SetColor(UiKit::kInk);
    AddPieceParts(*tile);
    return tile;
  });
}

engine::Prefab ShapeTile(int i) {
  return engine::Prefab([i] {
    auto shape = engine::GameObject::Create("Shape");
    // The picture's size is the answer; the piece is at least a finger's size around it.
    const float touch = UiKit::Finger(kShapeSizes[i]);
    shape->SetSizeDelta({touch, touch});
    shape->SetLocalPosition(CircusSetup::RackPlace(i));
    shape->SetTag(kShapeTags[i]);
    shape->AddComponent<engine::Image>().SetColor(engine::Color::clear());
    auto& picture = shape->CreateChild("Picture");
    picture.SetSizeDelta({kShapeSizes[i], kShapeSizes[i]});
    picture.AddComponent<engine::Image>().preserveAspect = true;
    AddPieceParts(*shape);
    return shape;
  });
}

// An animal picture above a flatcar end or in the engine's cab, hidden until a question shows it.
void AnimalPicture(engine::GameObject& parent, const char* name, const std::string& sprite, float size,
                   engine::Vector2 position) {
  auto& picture = Decoration(parent, name, sprite, {size, size}, position);
  picture.GetComponent<engine::Image>()->preserveAspect = true;
  picture.SetActive(false);
}

// The trigger area is smaller than the picture, for example 110 by 90 on a wagon drawn 200 by 160,
// so a tile must come well over the wagon to be taken.
CircusSlot& Slot(engine::GameObject& parent, std::string name, const std::string& sprite,
                 engine::Vector2 size, engine::Vector2 position) {
  auto& slot = Decoration(parent, std::move(name), sprite, size, position);
  slot.AddComponent<engine::BoxTrigger>().size = kSlotArea;
  return slot.AddComponent<CircusSlot>();
}

engine::Animator& Rolling(engine::GameObject& object) {
  auto& animator = object.AddComponent<engine::Animator>();
  animator.SetController(engine::Resources::LoadController("Animations/TrainRoll"));
  return animator;
}

// The flatcar of the first two questions: a mouse end and an elephant end.
engine::GameObject& BuildFlatcar(engine::GameObject& canvas, CircusSetup& setup) {
  auto& car =
      Decoration(canvas, "Flatcar", "sprites/train/flatcar", {960.0f, 150.0f}, {0.0f, kTrainY - 40.0f});
  CircusSlot* ends[2];
  for (int e = 0; e < 2; ++e) {
    ends[e] = &Slot(car, "End" + std::to_string(e), "sprites/train/pedestal", {210.0f, 170.0f},
                    {e == 0 ? -330.0f : 330.0f, 70.0f});
    // The two animals must be created before any tile arrives, as children 0 and 1, so that a tile
    // becomes child 2, where TileIn looks for it.
    AnimalPicture(ends[e]->gameObject(), "Elephant", "sprites/train/elephant", 210.0f, {0.0f, 185.0f});
    AnimalPicture(ends[e]->gameObject(), "Mouse", "sprites/train/mouse", 150.0f, {0.0f, 160.0f});
  }
  // Only the left end gets a list of other slots, which makes it the one that can judge both ends.
  ends[0]->otherSlot = {&ends[1]->gameObject()};
  setup.checkingSlot[0] = ends[0];
  Rolling(car);
  car.SetActive(false);
  return car;
}

// The train: the engine with its driver's cab, five wagons and the couplings between them.
// The children the question hides by level keep their places: the last two wagons and
// their couplings at 7 to 10; the couplings always shown come after.
engine::GameObject& BuildTrain(engine::GameObject& canvas, CircusSetup& setup) {
  auto& ride = canvas.CreateChild("TrainRide");
  ride.SetLocalPosition({0.0f, kTrainY});
  ride.SetSizeDelta({1400.0f, 300.0f});
  auto& train = ride.CreateChild("Train");
  train.SetSizeDelta({1400.0f, 300.0f});
  train.SetLocalPosition({kTrainAtLevelThree, 0.0f});
  AnimalPicture(train, "Elephant", "sprites/train/elephant", 160.0f, {-345.0f, 100.0f});    // child 0
  AnimalPicture(train, "Mouse", "sprites/train/mouse", 130.0f, {-345.0f, 105.0f});          // child 1
  Decoration(train, "Engine", "sprites/train/engine", {300.0f, 260.0f}, {-430.0f, 30.0f});  // 2
  CircusSlot* wagons[5];
  auto wagon = [&](int i) -> CircusSlot& {
    return Slot(train, "Wagon" + std::to_string(i + 1), "sprites/train/wagon", {200.0f, 160.0f},
                {kWagonX[i], -10.0f});
  };
  for (int i = 0; i < 3; ++i) wagons[i] = &wagon(i);                                       // 3, 4, 5
  Decoration(train, "Smoke", "sprites/train/smoke", {150.0f, 110.0f}, {-500.0f, 210.0f});  // 6
  wagons[3] = &wagon(3);                                                                   // 7
  wagons[4] = &wagon(4);                                                                   // 8
  auto hook = [&](std::string name, float x) {
    Decoration(train, std::move(name), "sprites/train/hook", kHookSize, {x, kHookY});
  };
  hook("Hook45", (kWagonX[3] + kWagonX[4]) / 2.0f);  // 9
  hook("Hook34", (kWagonX[2] + kWagonX[3]) / 2.0f);  // 10
  hook("Hook01", kEngineHookX);                      // 11
  hook("Hook12", (kWagonX[0] + kWagonX[1]) / 2.0f);  // 12
  hook("Hook23", (kWagonX[1] + kWagonX[2]) / 2.0f);  // 13
  for (int i = 1; i < 5; ++i) wagons[0]->otherSlot.push_back(&wagons[i]->gameObject());
  setup.checkingSlot[1] = wagons[0];
  setup.train = &train;
  Rolling(ride);
  ride.SetActive(false);
  return ride;
}

// The rack: its tiles stand at x = -300, -100, ... from its middle, so it is placed where
// the row of this level's places is centred on the screen; its tray is drawn below them.
engine::GameObject& BuildRack(engine::GameObject& canvas) {
  int places = GameController::Level <= 1 ? 3 : GameController::Level == 2 ? 4 : 5;
  const float pitch = CircusSetup::PlacePitch();
  float middle = CircusSetup::kFirstPlace + pitch * static_cast<float>(places - 1) / 2.0f;
  // A tile's width and a little beyond the pitch of the places: the end tiles clear the tray's frame.
  engine::Vector2 size{pitch * static_cast<float>(places) + 40.0f,
                       std::max(180.0f, UiKit::Finger(kTileSize.y) + 50.0f)};
  Decoration(canvas, "Tray", "sprites/train/rack", size, {0.0f, kRackY + CircusSetup::kRackY});
  auto& rack = canvas.CreateChild("Numbers");
  rack.SetSizeDelta(size);
  rack.SetLocalPosition({-middle, kRackY});
  auto& area = rack.AddComponent<engine::BoxTrigger>();
  area.size = size;
  area.offset = {middle, CircusSetup::kRackY};
  rack.AddComponent<CircusNumberSlot>();
  return rack;
}

}  // namespace

void TrainOrderScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/train/background", kSky);
  Decoration(canvas, "Rails", "sprites/train/rails", {2400.0f, 60.0f}, {0.0f, kTrainY - 110.0f});

  auto& setup = ActivityScene::Controller<CircusSetup>(scene, "CircusSetup", "levels/TrainOrder");
  setup.clip.push_back(engine::Resources::LoadAudioClip("Wumblers/Sounds/newquestion"));
  setup.clip.push_back(engine::Resources::LoadAudioClip("Wumblers/Sounds/success"));
  for (const char* shape : {"ball", "star", "drum"})
    setup.shapeSprites.push_back(engine::Resources::LoadSprite(std::string("sprites/train/") + shape));
  const char* animals[6] = {"elephant", "elephant_wrong", "elephant_right",
                            "mouse",    "mouse_wrong",    "mouse_right"};
  for (int i = 0; i < 6; ++i)
    setup.animal[i] = engine::Resources::LoadSprite(std::string("sprites/train/") + animals[i]);
  setup.number = NumberTile();
  for (int i = 0; i < 3; ++i) setup.shapeTypes[i] = ShapeTile(i);

  setup.questionTypes[0] = &BuildFlatcar(canvas, setup);
  setup.questionTypes[1] = &BuildTrain(canvas, setup);
  setup.numberParent = &BuildRack(canvas);

  // The check button beside the rack, or below it where the rack fills the width (upright).
  auto& blocks = canvas.CreateChild("Blocks");
  blocks.SetLocalPosition(engine::Canvas::Upright() ? kUprightCheck : kCheck);
  auto& check = UiKit::PictureButton(blocks, "Check", "sprites/ui/button_round", {180.0f, 180.0f},
                                     {0.0f, 0.0f}, engine::Color::Hex(0x7ed957));
  Decoration(check.gameObject(), "Icon", "sprites/train/icon_check", {110.0f, 110.0f}, {0.0f, 6.0f});
  UiKit::ClickSoundOnTap(check);
  check.AddListener([&setup] { setup.Check(); });
  blocks.SetActive(false);
  setup.blocks = &blocks;

  ActivityScene::Finish(
      scene, canvas, setup,
      {.mascot = {-580.0f, -190.0f}, .mascotSize = 200.0f, .stars = CircusSetup::kQuestions});
}

}  // namespace wumblers
