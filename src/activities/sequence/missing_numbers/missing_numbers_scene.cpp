/*
 * Builds the screen: a row for four boxes, the controller and the number palette. Boxes and tiles
 * are templates that LevelSetup and DragObject copy while the game runs. Those classes and Slot
 * find the parts by child position, so the order in which children are created here is a contract
 * with them. Parts that depend on the question start hidden and are switched on by LevelSetup and
 * Slot.
 */
#include "src/activities/sequence/missing_numbers/missing_numbers_scene.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "src/activities/answers/number_palette.h"
#include "src/activities/sequence/missing_numbers/drag_object.h"
#include "src/activities/sequence/missing_numbers/level_setup.h"
#include "src/activities/sequence/missing_numbers/slot.h"
#include "src/shell/activity_scene.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

constexpr engine::Color kWall = engine::Color::Hex(0xe6f4d9);
constexpr engine::Vector2 kBoxSize{260.0f, 210.0f};
constexpr float kBoxGap = 30.0f;
// The boxes are laid out in the units of their drop areas (a digit is 100 wide) and shown
// larger, so the digits a child drops are big enough to read and to aim at.
constexpr float kBoxScale = 1.2f;
// The width of one digit place; Slot widens the area by the same 100 for each digit.
constexpr float kDigit = 100.0f;
// Half the tile's width of 120, so only the middle of a tile touches a drop area and a brush with
// its edge does not count.
constexpr float kTileTouch = 60.0f;

engine::GameObject& Decoration(engine::GameObject& parent, std::string name, const std::string& sprite,
                               engine::Vector2 size, engine::Vector2 position) {
  auto& picture = UiKit::Picture(parent, std::move(name), sprite, size, position);
  // Pictures for show let the pointer through to what lies behind them.
  picture.GetComponent<engine::Image>()->SetRaycastTarget(false);
  return picture;
}

engine::GameObject& Row(engine::GameObject& parent, std::string name) {
  auto& row = parent.CreateChild(std::move(name));
  // Stretched to its parent, so the row follows when Slot::OnEnable widens the texts object for
  // two or three digits.
  row.Stretch();
  row.AddComponent<engine::HorizontalLayout>();
  return row;
}

// The empty box's drop area: its digit positions (dashed places) and their marks.
void BuildDropArea(engine::GameObject& box) {
  auto& area = box.CreateChild("DropArea");
  area.SetSizeDelta({kDigit, kDigit});
  area.SetLocalPosition({0.0f, -6.0f});
  area.AddComponent<engine::BoxTrigger>();
  auto& slot = area.AddComponent<Slot>();
  auto& texts = area.CreateChild("Texts");
  texts.SetSizeDelta({kDigit, kDigit});
  slot.texts = &texts;
  auto& places = Row(texts, "Places");
  // The marks have a row of their own, over the places, because Slot takes a place with any child
  // as filled; a mark inside a place would count as a digit.
  auto& marks = Row(texts, "Marks");
  // Three is the most that Slot::Digits returns. Places and marks share an index, so slots[i] and
  // marks[i] belong to the same digit.
  for (int i = 0; i < 3; ++i) {
    auto& place = Decoration(places, "Place" + std::to_string(i), "sprites/tiles/slot", {kDigit, kDigit}, {});
    // Hidden until Slot::OnEnable shows as many as the number has digits; Slot skips hidden places
    // when it looks for an empty one.
    place.SetActive(false);
    slot.slots[i] = &place;
    auto& mark = UiKit::Label(marks, "Mark" + std::to_string(i), "?", 72.0f, {kDigit, kDigit}, {},
                              engine::Color(0.17f, 0.17f, 0.23f, 0.35f));
    mark.gameObject().SetActive(false);
    slot.marks[i] = &mark;
  }
  // The area stays off in boxes that show a number; CheckQ_A switches it on for "?", which starts
  // Slot.
  area.SetActive(false);
}

engine::Prefab BoxTemplate() {
  return engine::Prefab([] {
    auto box = engine::GameObject::Create("Box");
    box->SetSizeDelta(kBoxSize);
    auto& image = box->AddComponent<engine::Image>();
    image.SetSprite(engine::Resources::LoadSprite("sprites/missing/box"));
    image.SetRaycastTarget(false);
    // The order fixes the indexes used elsewhere: drop area 0, sticker 1, number last. LevelSetup
    // and Slot reach the number through childCount() - 1, so a part added after it would be taken
    // for the label.
    BuildDropArea(*box);
    auto& sticker = Decoration(*box, "Sticker", "sprites/ui/star", {80.0f, 80.0f}, {105.0f, 90.0f});
    sticker.SetActive(false);
    auto& number = box->CreateChild("Number");
    number.SetSizeDelta({240.0f, 150.0f});
    number.SetLocalPosition({0.0f, -4.0f});
    auto& text = number.AddComponent<engine::Text>();
    text.fontSize = 96.0f;
    text.SetColor(UiKit::kInk);
    number.SetActive(false);
    return box;
  });
}

engine::Prefab TileTemplate() {
  return engine::Prefab([] {
    auto tile = engine::GameObject::Create("Tile");
    tile->SetSizeDelta({120.0f, 120.0f});
    // The trigger has its own size, so the picture can be large to see while the touch stays
    // narrow.
    tile->AddComponent<engine::BoxTrigger>().size = {kTileTouch, kTileTouch};
    tile->AddComponent<engine::MovingBody>();
    // The picture is child 0 and the digit child 1, where DragObject writes the key's name. Both
    // are stretched, so they shrink with the tile when Slot fits it from 120 to a place of 100.
    auto& image = tile->CreateChild("Image");
    image.Stretch();
    image.AddComponent<engine::Image>().SetSprite(engine::Resources::LoadSprite("sprites/tiles/tile"));
    auto& digit = tile->CreateChild("Digit");
    digit.Stretch();
    auto& label = digit.AddComponent<engine::Text>();
    label.fontSize = 76.0f;
    label.SetColor(UiKit::kInk);
    tile->SetActive(false);  // shown once it stands at the pointer
    return tile;
  });
}

}  // namespace

void MissingNumbersScene::Build(engine::Scene& scene) {
  auto& canvas = ActivityScene::Begin(scene, "sprites/missing/background", kWall);

  auto& setup = ActivityScene::Controller<LevelSetup>(scene, "LevelSetup", "levels/MissingNumbers");
  setup.a = ActivityScene::ClickAndWin();
  // BuildLevel copies this template under questionParent, so both must be set before the first
  // question is built.
  setup.question = BoxTemplate();

  auto& boxes = canvas.CreateChild("Question");
  boxes.SetLocalPosition({0.0f, 110.0f});
  boxes.SetLocalScale({kBoxScale, kBoxScale, 1.0f});
  // 4 x 260 + 3 x 30 = 1130 units wide, shown as 1356 after the scale of 1.2.
  boxes.SetSizeDelta({4 * kBoxSize.x + 3 * kBoxGap, kBoxSize.y});
  auto& layout = boxes.AddComponent<engine::HorizontalLayout>();
  layout.spacing = {kBoxGap, 0.0f};
  setup.questionParent = &boxes;

  ActivityScene::Finish(scene, canvas, setup, {.mascot = {560.0f, -245.0f}, .mascotSize = 200.0f});
  // One template serves all keys: each DragObject gets its own copy of the prefab value, so this
  // local may go out of scope after the tray is built.
  engine::Prefab tile = TileTemplate();
  // Last, so a dragged tile is drawn over everything.
  NumberPalette::BuildTray(
      canvas, [&tile](engine::GameObject& key) { key.AddComponent<DragObject>().draggableObject = tile; });
}

}  // namespace wumblers
