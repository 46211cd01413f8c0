#include "src/activities/comparison/balance/balance_scene.h"

#include <algorithm>
#include <array>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/comparison/balance/balance_answer_slot.h"
#include "src/activities/comparison/balance/balance_drag.h"
#include "src/activities/comparison/balance/balance_setup.h"
#include "src/activities/comparison/balance/balance_slot.h"
#include "src/shell/activity_scene.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kWall = engine::Color::Hex(0xe6f3ff);
// The beam turns about its middle; the pans hang from its ends (the anchors) so that the
// marks of a level scale sit at y 95 in the pans' dishes.
constexpr engine::Vector2 kPivot{0.0f, 240.0f};
constexpr float kArm = 490.0f;
// The marks' distances from the middle on a landscape screen (outer, middle, inner): an outer
// tile stays on a 4:3 screen.
constexpr float kMarks[3] = {643.0f, 481.0f, 337.0f};
constexpr engine::Vector2 kPanSize{460.0f, 260.0f};
constexpr float kBeamOverhang = 60.0f;
constexpr float kEdgeMargin = 8.0f;
constexpr float kTileGap = 12.0f;
constexpr float kMarkSize = 120.0f;
constexpr float kWidestNumber = 130.0f;  // the tile of a number of three digits
constexpr float kTileHeight = 110.0f;
constexpr float kSignTileSize = 96.0f;
// A tile is caught where its middle comes within reach of a place, not by its corners.
constexpr engine::Vector2 kTileReach{40.0f, 40.0f};
constexpr engine::Vector2 kTray{0.0f, -345.0f};
constexpr engine::Vector2 kUprightTray{0.0f, -400.0f};
constexpr engine::Vector2 kUprightMascot{0.0f, -640.0f};
constexpr engine::Vector2 kTraySize{960.0f, 180.0f};
constexpr float kSlotSize = 140.0f;
// The equations stand under the pans, a little towards the middle so that the longest
// (such as 150+50=200) stays on a 4:3 screen.
constexpr engine::Vector2 kEquation{440.0f, -150.0f};

// Where the scale's pieces go on this screen. The tiles are a finger's size; where that makes
// them wider than the landscape marks leave room for (upright, or on a phone), the marks spread
// towards the middle from an outer mark that keeps its tile on the screen, and the pans and the
// beam grow with them.
struct ScaleLayout {
  std::array<float, 3> marks;  // canvas units from the middle, outer to inner
  float widestTile;            // a number tile's width may not pass this
  float arm;                   // the beam's half length to the pans' anchors
  float panWidth;

  static ScaleLayout Current() {
    const engine::Rect safe = engine::Canvas::SafeArea();
    const float half = std::min(-safe.xMin(), safe.xMax());
    const float tile = UiKit::Finger(kWidestNumber);
    ScaleLayout at{};
    at.marks[0] = std::min(kMarks[0], half - kEdgeMargin - tile / 2.0f);
    for (int i = 1; i < 3; ++i)
      at.marks[i] = at.marks[i - 1] - std::max(kMarks[i - 1] - kMarks[i], tile + kTileGap);
    at.widestTile = 2.0f * (half - at.marks[0] - kEdgeMargin);
    at.arm = kArm + (at.marks[0] + at.marks[2] - kMarks[0] - kMarks[2]) / 2.0f;
    const float grown = std::min(at.marks[0] - at.marks[2] + tile + 10.0f, 2.0f * (half - 2.0f - at.arm));
    at.panWidth = std::max(kPanSize.x, grown);
    return at;
  }
};

// Lets presses pass through scenery to the tiles. It changes only the object's own image, not
// those of its children, and does nothing without one.
void NoHits(engine::GameObject& object) {
  if (auto* image = object.GetComponent<engine::Image>()) image->SetRaycastTarget(false);
}

// A mark's frame, as large as the tiles it takes (grown with them for a finger).
engine::Prefab MarkTemplate(float size) {
  return engine::Prefab([size] {
    auto mark = engine::GameObject::Create(BalanceSetup::kMarkName);
    mark->SetTag(BalanceSetup::kNumberTag);
    mark->SetSizeDelta({size, size});
    mark->AddComponent<engine::BoxTrigger>().size = {size, size + 20.0f};
    mark->AddComponent<BalanceSlot>();
    auto& frame = UiKit::Picture(*mark, "Frame", "sprites/balance/mark", {size, size}, {0.0f, 0.0f});
    NoHits(frame);
    UiKit::Label(frame, "Hint", "?", 76.0f * size / kMarkSize, {size, size}, {0.0f, 2.0f},
                 engine::Color::Hex(0x2b2b3a, 0.3f));
    return mark;
  });
}

// What every tile has: its picture, the reach by which places catch it, the drag, the wobble.
engine::GameObjectPtr Tile(const char* name, const char* tag, const char* sprite, engine::Vector2 size) {
  // The picture keeps its raycasts, unlike the scenery, because the press that starts a drag has
  // to land on the tile.
  auto tile = engine::GameObject::Create(name);
  tile->SetTag(tag);
  tile->SetSizeDelta(size);
  tile->AddComponent<engine::Image>().SetSprite(engine::Resources::LoadSprite(sprite));
  tile->AddComponent<engine::BoxTrigger>().size = kTileReach;
  tile->AddComponent<engine::MovingBody>();
  tile->AddComponent<engine::AudioSource>();
  auto& drag = tile->AddComponent<BalanceDrag>();
  drag.clip = {engine::Resources::LoadAudioClip("Wumblers/Sounds/pickup"),
               engine::Resources::LoadAudioClip("Wumblers/Sounds/drop")};
  // BalanceDrag sets the "Shake" flag of this animator in each Update.
  tile->AddComponent<engine::Animator>().SetController(
      engine::Resources::LoadController("Animations/BalanceTile"));
  return tile;
}

engine::Prefab NumberTemplate(float width, float fontSize, float widest) {
  return engine::Prefab([width, fontSize, widest] {
    const engine::Vector2 size{std::min(UiKit::Finger(width), std::max(width, widest)),
                               UiKit::Finger(kTileHeight)};
    auto tile = Tile("Number(Clone)", BalanceSetup::kNumberTag, "sprites/balance/tile", size);
    UiKit::OutlinedLabel(*tile, "Value", "", fontSize, size, {0.0f, 4.0f});
    return tile;
  });
}

engine::Prefab SignTemplate(const char* name, const char* sprite) {
  return engine::Prefab([name, sprite] {
    return Tile(name, BalanceSetup::kOperatorTag, sprite,
                UiKit::Finger(engine::Vector2{kSignTileSize, kSignTileSize}));
  });
}

// The stand, the beam with its anchors (children 0 and 1) and the lamp on top.
engine::Animator& BuildScale(engine::GameObject& canvas, BalanceSetup& setup, const ScaleLayout& at) {
  NoHits(UiKit::Picture(canvas, "Stand", "sprites/balance/stand", {300.0f, 520.0f}, {0.0f, -5.0f}));
  auto& beam = UiKit::Picture(canvas, "Beam", "sprites/balance/beam",
                              {2.0f * (at.arm + kBeamOverhang), 70.0f}, kPivot);
  NoHits(beam);
  beam.CreateChild("LeftAnchor").SetLocalPosition({-at.arm, 0.0f});
  beam.CreateChild("RightAnchor").SetLocalPosition({at.arm, 0.0f});
  auto& animator = beam.AddComponent<engine::Animator>();
  animator.SetController(engine::Resources::LoadController("Animations/Beam"));
  NoHits(UiKit::Picture(canvas, "Lamp", "sprites/balance/lamp_off", {104.0f, 104.0f}, {0.0f, 318.0f}));
  auto& light = UiKit::Picture(canvas, "Light", "sprites/balance/lamp_on", {170.0f, 170.0f}, {0.0f, 318.0f});
  NoHits(light);
  light.SetActive(false);
  setup.light = &light;
  return animator;
}

engine::GameObject& BuildPan(engine::GameObject& canvas, const char* name, float side,
                             const ScaleLayout& at) {
  auto& pan = UiKit::Picture(canvas, name, "sprites/balance/pan", {at.panWidth, kPanSize.y},
                             {side * at.arm, kPivot.y});
  pan.SetPivot({0.5f, 1.0f});
  NoHits(pan);
  return pan;
}

// Starts hidden, so the text can be set before the label is shown.
engine::Text& BuildEquation(engine::GameObject& canvas, const char* name, float side) {
  engine::Text& label =
      UiKit::OutlinedLabel(canvas, name, "", 68.0f, {520.0f, 100.0f}, {side * kEquation.x, kEquation.y});
  label.gameObject().SetActive(false);
  return label;
}

// The tray of tiles below the scale (lower on an upright screen, with room to reach over the
// pans); its places at least a finger's size (it grows for them).
engine::GameObject& BuildTray(engine::GameObject& canvas) {
  constexpr float kGap = 14.0f;
  const float slot = UiKit::Finger(kSlotSize);
  const engine::Vector2 size{std::max(kTraySize.x, 6 * (slot + kGap) + 2 * kGap),
                             std::max(kTraySize.y, slot + 40.0f)};
  auto& tray = UiKit::Picture(canvas, "Tray", "sprites/balance/tray", size,
                              engine::Canvas::Upright() ? kUprightTray : kTray);
  NoHits(tray);
  tray.AddComponent<engine::BoxTrigger>().size = size;
  tray.AddComponent<BalanceAnswerSlot>();
  auto& layout = tray.AddComponent<engine::HorizontalLayout>();
  layout.spacing = {kGap, 0.0f};
  for (int k = 0; k < 6; ++k) tray.CreateChild("Slot" + std::to_string(k)).SetSizeDelta({slot, slot});
  return tray;
}

BalanceSetup& BuildController(engine::Scene& scene, const ScaleLayout& at) {
  auto& setup = ActivityScene::Controller<BalanceSetup>(scene, "BalanceSetup", "levels/FairBalance");
  setup.question = MarkTemplate(std::max(kMarkSize, std::min(UiKit::Finger(kTileHeight), at.widestTile)));
  setup.numberTypes = {NumberTemplate(110.0f, 80.0f, at.widestTile),
                       NumberTemplate(124.0f, 72.0f, at.widestTile),
                       NumberTemplate(kWidestNumber, 56.0f, at.widestTile)};
  for (std::size_t i = 0; i < at.marks.size(); ++i)
    setup.markX[i] = at.marks[i] / engine::Canvas::kUnitsPerWorldUnit;
  setup.operatorTypes = {SignTemplate(BalanceSetup::kPlusName, "sprites/balance/plus"),
                         SignTemplate(BalanceSetup::kMinusName, "sprites/balance/minus")};
  return setup;
}

}  // namespace

void BalanceScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/balance/background", kWall);
  const ScaleLayout at = ScaleLayout::Current();
  BalanceSetup& setup = BuildController(scene, at);
  setup.num = &BuildScale(canvas, setup, at);
  setup.questionParent = {&BuildPan(canvas, "LeftPan", -1.0f, at), &BuildPan(canvas, "RightPan", 1.0f, at)};
  setup.eq1 = &BuildEquation(canvas, "Eq1", -1.0f);
  setup.eq2 = &BuildEquation(canvas, "Eq2", 1.0f);
  // The tray's layout is the scene's first: the tiles find it by that.
  setup.ansParent = &BuildTray(canvas);
  ActivityScene::Finish(
      scene, canvas, setup,
      {.mascot = engine::Canvas::Upright() ? kUprightMascot : engine::Vector2{610.0f, -330.0f},
       .mascotSize = 190.0f,
       .stars = BalanceSetup::kQuestions});
}

}  // namespace wumblers
