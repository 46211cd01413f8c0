#include "src/activities/answers/number_palette.h"

#include <algorithm>
#include <string>

#include "engine/physics2d/box_trigger.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/answers/answer_slot.h"
#include "src/activities/answers/draggable_object.h"
#include "src/activities/answers/next_place_hint.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

namespace {

// Smaller than the tile, so a tile is taken by the slot it is dropped on rather than by a
// neighbour it brushes.
constexpr float kTileTouch = 60.0f;
constexpr float kPaletteY = 80.0f;  // above the bottom edge
constexpr float kTrayPadding = 36.0f;
constexpr float kMargin = 30.0f;  // between the tray and the safe area's edges

}  // namespace

NumberPalette::Slots NumberPalette::BuildSlots(engine::GameObject& canvas, engine::Vector2 centre) {
  auto& row = canvas.CreateChild("Slots");
  row.SetLocalPosition(centre);
  row.SetSizeDelta({3 * kSlotSize + 2 * kSlotGap, kSlotSize});
  Slots slots{};
  const char* names[3] = {"Slot1", "Slot2", "Slot3"};
  for (int i = 0; i < 3; ++i) {
    auto& slot = UiKit::Picture(row, names[i], "sprites/tiles/slot", {kSlotSize, kSlotSize},
                                {(i - 1) * (kSlotSize + kSlotGap), 0.0f}, UiKit::kCream);
    slot.AddComponent<engine::BoxTrigger>().size = {kSlotSize, kSlotSize};
    slot.AddComponent<AnswerSlot>();
    slots[i] = &slot;
  }
  // Each slot hides the others with itself; "Slot2" and "Slot3" read the earlier digits first.
  slots[0]->GetComponent<AnswerSlot>()->otherSlot = {slots[1], slots[2]};
  slots[1]->GetComponent<AnswerSlot>()->otherSlot = {slots[0], slots[2]};
  slots[2]->GetComponent<AnswerSlot>()->otherSlot = {slots[0], slots[1]};
  for (auto* slot : slots) slot->SetActive(false);
  // Where the next digit goes: the first slot's place, then the next one's while a longer
  // answer waits for its next digit.
  auto& hint = row.CreateChild("Hint");
  hint.SetSizeDelta({kSlotSize, kSlotSize});
  hint.SetAsFirstSibling();
  hint.AddComponent<NextPlaceHint>().slots = {slots[0], slots[1], slots[2]};
  auto& place = UiKit::Picture(hint, "Place", "sprites/tiles/slot", {kSlotSize, kSlotSize}, {0.0f, 0.0f});
  place.GetComponent<engine::Image>()->SetRaycastTarget(false);
  UiKit::Label(place, "Mark", "?", 110.0f, {kSlotSize, kSlotSize}, {0.0f, 4.0f},
               engine::Color::Hex(0x6b6b85));
  return slots;
}

engine::GameObject& NumberPalette::BuildTray(engine::GameObject& canvas,
                                             const std::function<void(engine::GameObject& key)>& dressKey) {
  // Keys at least a finger's size, in one row where the safe area is wide enough for ten,
  // else in two rows of five (a phone held upright).
  const float key = UiKit::Finger(kKeySize);
  const float pitch = key + (kKeyPitch - kKeySize);
  const float room = engine::Canvas::SafeArea().width - 2.0f * kMargin;
  const int columns = 10 * pitch + kTrayPadding <= room ? 10 : 5;
  const int rows = 10 / columns;
  const engine::Vector2 size{columns * pitch + kTrayPadding, rows * pitch - (pitch - key) + 30.0f};
  auto& palette = canvas.CreateChild(DraggableObject::kPaletteName);
  palette.SetAnchors({0.5f, 0.0f});
  palette.AddComponent<engine::SafeAreaAnchor>().offset = {0.0f,
                                                           std::max(kPaletteY, kMargin + size.y / 2.0f)};
  palette.SetSizeDelta(size);
  // The tray the keys stand on. No layout here: the tiles being dragged are its children too.
  auto& tray = palette.AddComponent<engine::Image>();
  tray.SetSprite(engine::Resources::LoadSprite("sprites/ui/button_pill"));
  tray.SetColor(engine::Color::Hex(0x8a5a3c));
  tray.SetRaycastTarget(false);
  for (int digit = 0; digit <= 9; ++digit) {
    const int row = digit / columns, column = digit % columns;
    const engine::Vector2 at{(column - (columns - 1) / 2.0f) * pitch, ((rows - 1) / 2.0f - row) * pitch};
    auto& keyObject = UiKit::Picture(palette, std::to_string(digit), "sprites/tiles/palette_key", {key, key},
                                     at, engine::Color::Hex(0x4cb8f5));
    UiKit::OutlinedLabel(keyObject, "Digit", std::to_string(digit), 84.0f * key / kKeySize, {key, key},
                         {0.0f, 6.0f});
    dressKey(keyObject);
  }
  return palette;
}

engine::GameObject& NumberPalette::BuildPalette(engine::GameObject& canvas, const Slots& slots) {
  engine::Prefab tile = TileTemplate();
  return BuildTray(canvas, [&](engine::GameObject& key) {
    auto& drag = key.AddComponent<DraggableObject>();
    drag.draggableObject = tile;
    drag._Slot1 = slots[0];
    drag._Slot2 = slots[1];
    drag._Slot3 = slots[2];
  });
}

engine::Prefab NumberPalette::TileTemplate() {
  return engine::Prefab([] {
    auto tile = engine::GameObject::Create("Tile");
    tile->SetSizeDelta({kTileSize, kTileSize});
    tile->AddComponent<engine::BoxTrigger>().size = {kTileTouch, kTileTouch};
    tile->AddComponent<engine::MovingBody>();
    auto& image = tile->CreateChild("Image");
    image.SetSizeDelta({kTileSize, kTileSize});
    image.AddComponent<engine::Image>().SetSprite(engine::Resources::LoadSprite("sprites/tiles/tile"));
    auto& digit = tile->CreateChild("Digit");
    digit.SetSizeDelta({kTileSize, kTileSize});
    auto& label = digit.AddComponent<engine::Text>();
    label.fontSize = 96.0f;
    label.SetColor(UiKit::kInk);
    // Shown once it stands at the pointer.
    tile->SetActive(false);
    return tile;
  });
}

std::vector<Gesture> NumberPalette::Gestures(int value) {
  std::vector<Gesture> drags;
  std::string digits = std::to_string(value);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    drags.push_back({std::string("Canvas/") + DraggableObject::kPaletteName + "/" + digits[i],
                     "Canvas/Slots/Slot" + std::to_string(i + 1)});
  }
  return drags;
}

}  // namespace wumblers
