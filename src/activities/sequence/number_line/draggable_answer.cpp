/*
 * Moves a pressed bar with the pointer, frame by frame. The press arms the drag, and Update then
 * polls the mouse until the release disarms it. Placement ends the following early by making the
 * bar a child of the line, which OnTheLine detects through the parent.
 */
#include "src/activities/sequence/number_line/draggable_answer.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "src/activities/sequence/number_line/placement.h"

namespace wumblers {

void DraggableAnswer::OnPointerDown(const engine::PointerEventData&) { create = true; }

void DraggableAnswer::Update() {
  if (!create) return;
  if (engine::Input::GetMouseButtonDown(0)) {
    oldPos = gameObject().position();
    Play(0);
  }
  // Without the second test the bar would be pulled off the place it has just snapped to.
  if (engine::Input::GetMouseButton(0) && !OnTheLine()) {
    engine::Vector2 screen = engine::Input::mousePosition();
    picked->SetPosition(engine::Camera::ScreenToWorldPoint({screen.x, screen.y, 1.0f}));
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    create = false;
    if (OnTheLine()) {
      Play(1);
    } else {
      picked->SetPosition(oldPos);
    }
  }
}

bool DraggableAnswer::OnTheLine() const {
  engine::GameObject* parent = picked->parent();
  return parent && parent->GetComponentInChildren<Placement>(true) != nullptr;
}

void DraggableAnswer::Play(std::size_t index) {
  auto* source = GetComponent<engine::AudioSource>();
  if (source && index < a.size()) {
    source->clip = a[index];
    source->Play();
  }
}

}  // namespace wumblers
