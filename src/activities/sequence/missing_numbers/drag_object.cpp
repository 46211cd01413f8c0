/*
 * Turns a press on a palette key into a tile that follows the pointer. OnPointerDown only notes
 * the press; Update makes the tile, moves it while the button is held and sends it home on
 * release. The tile's parent tells who owns it: once Slot moves it under a digit place,
 * TileOnPalette turns false and the key lets go of it.
 */
#include "src/activities/sequence/missing_numbers/drag_object.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace wumblers {

namespace {

engine::Vector3 PointerWorldPoint() {
  engine::Vector2 screen = engine::Input::mousePosition();
  return engine::Camera::ScreenToWorldPoint({screen.x, screen.y, 1.0f});
}

}  // namespace

void DragObject::OnPointerDown(const engine::PointerEventData&) { create = true; }

void DragObject::Update() {
  // The mouse state is the same for every key, so create singles out the key that was pressed.
  if (engine::Input::GetMouseButtonDown(0) && create) {
    create = false;
    engine::Vector3 point = PointerWorldPoint();
    engine::GameObject* tile = engine::Instantiate(draggableObject, point, 0.0f);
    g = tile;
    if (tile) {
      tile->GetChild(1).GetComponent<engine::Text>()->SetText(gameObject().name());
      tile->SetParent(engine::FindObject(kPaletteName), false);
      // Shown only when it really stands at the pointer, so it does not flash elsewhere. If the
      // new parent shifted it, the hold branch below places and shows it.
      if (tile->position() == point) tile->SetActive(true);
    }
  }
  if (engine::Input::GetMouseButton(0) && TileOnPalette()) {
    engine::Vector3 point = PointerWorldPoint();
    g->SetPosition(point);
    if (g->position() == point) g->SetActive(true);
  }
  if (engine::Input::GetMouseButtonUp(0) && TileOnPalette()) {
    // The routine has its own reference, so g can be cleared for the next press.
    StartRoutine(GoHome(g));
    g = nullptr;
  }
}

bool DragObject::TileOnPalette() const {
  engine::GameObject* tile = g.get();
  return tile && !tile->isDestroyed() && tile->parent() == gameObject().parent();
}

// No drop area took the tile: it glides back into its key and is gone.
engine::Routine DragObject::GoHome(engine::Ref<engine::GameObject> tile) {
  // Without its trigger the gliding tile can't be caught by a drop area on the way.
  if (auto* touch = tile->GetComponent<engine::BoxTrigger>()) touch->SetEnabled(false);
  engine::Vector3 from = tile->position();
  for (float t = 0.0f; t < kHomeTime; t += engine::Time::deltaTime()) {
    // Looked up again each frame, because the tile may be destroyed between two frames.
    engine::GameObject* gliding = tile.get();
    if (!gliding) co_return;
    gliding->SetPosition(engine::Vector3::Lerp(from, gameObject().position(), t / kHomeTime));
    co_await engine::NextFrame();
  }
  engine::Destroy(tile.get());
}

}  // namespace wumblers
