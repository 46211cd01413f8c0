// Pointer events to UI objects.
//
// A press hits the top-most raycast target under the pointer (reverse draw order, active
// objects only). Each event goes to the nearest object, from the hit one up through its
// parents, that has a behaviour handling it:
//   down  -> at the press;
//   up    -> at the release, to the up handler found at the press (the pressed object);
//   click -> at the release, when the click handler under the release is the one found at
//            the press;
//   begin drag / drag / end drag -> to the drag handler found at the press, once the pointer
//            has moved more than `kDragThreshold` pixels; end drag at the release. A press
//            that no handler took passes its drag to the first drag handler the pointer
//            moves onto (its begin drag still carries the press position).
// The current selection is the selectable (button) of the last press or programmatic click.
#pragma once

#include "engine/core/math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  Vector2 position;                    // screen pixels, origin top-left
  Vector2 pressPosition;               // where the press began
  Vector2 delta;                       // movement since the previous event
  GameObject* pointerPress = nullptr;  // the object that received the down event (may be null)
  GameObject* hit = nullptr;           // the raycast target under the pointer (may be null)
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData&) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData&) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData&) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData&) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData&) = 0;
};

class EventSystem {
 public:
  static constexpr float kDragThreshold = 10.0f;  // pixels
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* object);
  // The top-most raycast target at a screen point in the active scene (null if none).
  static GameObject* RaycastScreen(Vector2 screen);
  // The same at a world point.
  static GameObject* RaycastWorld(Vector2 world);
  // Used by the runtime: one pointer event of the frame. A release away from the last
  // position first counts as a move there (so a drag follows the pointer to its end).
  static void Dispatch(int type /* PointerEvent::Type */, Vector2 screen);
  // Forgets the press under way and the selection (a new scene, a new test).
  static void Reset();
};

// Screen point to the local space of an object's rectangle (pivot origin).
bool ScreenPointToLocalPointInRectangle(const GameObject& rect, Vector2 screen, Vector2& local);

}  // namespace engine
