#include "engine/ui/event_system.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/safe_call.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

// What one press decided: the objects that receive its up, click and drag events. Held as
// Refs so that an object destroyed during the press simply stops receiving them.
struct PressState {
  bool active = false;
  bool dragging = false;
  Vector2 pressPosition;
  Vector2 lastPosition;
  Ref<GameObject> pressed;  // received the down event (or, without one, the click handler)
  Ref<GameObject> upTarget;
  Ref<GameObject> clickTarget;
  Ref<GameObject> dragTarget;
};

PressState& Press() {
  static PressState state;
  return state;
}

Ref<GameObject>& Selection() {
  static Ref<GameObject> selected;
  return selected;
}

template <class Interface>
bool HandlesOn(const GameObject& object) {
  for (const auto& component : object.components()) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (behaviour && behaviour->isActiveAndEnabled() && dynamic_cast<Interface*>(behaviour)) return true;
  }
  return false;
}

// The nearest object, from `start` up through its parents, with a behaviour handling Interface.
template <class... Interfaces>
GameObject* NearestHandler(GameObject* start) {
  for (GameObject* object = start; object; object = object->parent()) {
    if ((HandlesOn<Interfaces>(*object) || ...)) return object;
  }
  return nullptr;
}

// Calls every active handler of Interface on the object; a throwing handler ends its own call only.
template <class Interface, class Call>
void Send(const Ref<GameObject>& target, const Call& call) {
  std::shared_ptr<GameObject> object = target.lock();
  if (!object) return;
  std::vector<std::shared_ptr<Component>> components = object->components();  // handlers may add components
  for (const auto& component : components) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<Interface*>(behaviour);
    if (!handler) continue;
    CallSafely("Pointer event handler on \"" + object->name() + "\"", [&] { call(*handler); });
  }
}

PointerEventData EventAt(Vector2 screen, GameObject* hit) {
  const PressState& press = Press();
  PointerEventData e;
  e.position = screen;
  e.pressPosition = press.active ? press.pressPosition : screen;
  e.delta = press.active ? screen - press.lastPosition : Vector2::zero();
  e.pointerPress = press.pressed.get();
  e.hit = hit;
  return e;
}

// A press on anything but an interactable button leaves nothing selected; the button selects
// itself in its down handler.
void DeselectUnlessButton(GameObject* hit) {
  GameObject* selectable = NearestHandler<Button>(hit);
  if (selectable != EventSystem::currentSelectedGameObject()) EventSystem::SetSelectedGameObject(nullptr);
}

void PointerDown(Vector2 screen) {
  GameObject* hit = EventSystem::RaycastScreen(screen);
  PressState& press = Press();
  GameObject* downTarget = NearestHandler<IPointerDownHandler>(hit);
  GameObject* clickTarget = NearestHandler<IPointerClickHandler>(hit);
  press = PressState{};
  press.active = true;
  press.pressPosition = press.lastPosition = screen;
  press.pressed = downTarget ? downTarget : clickTarget;
  press.upTarget = NearestHandler<IPointerUpHandler>(hit);
  press.clickTarget = clickTarget;
  press.dragTarget = NearestHandler<IDragHandler, IBeginDragHandler, IEndDragHandler>(hit);
  DeselectUnlessButton(hit);
  PointerEventData e = EventAt(screen, hit);
  Send<IPointerDownHandler>(Ref<GameObject>(downTarget), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

// A press that nothing took (it began on a background or a decoration) hands its drag to the
// first drag handler the pointer moves onto, so that a stroke begun just beside a drawing pad
// is drawn from where it enters. A press that something took keeps its drag to itself.
void AdoptDragTarget(PressState& press, Vector2 screen) {
  if (press.dragTarget || press.pressed || press.upTarget) return;
  press.dragTarget =
      NearestHandler<IDragHandler, IBeginDragHandler, IEndDragHandler>(EventSystem::RaycastScreen(screen));
}

void PointerMove(Vector2 screen) {
  PressState& press = Press();
  if (!press.active) return;  // no hover events
  AdoptDragTarget(press, screen);
  if (press.dragTarget && !press.dragging &&
      Vector2::Distance(screen, press.pressPosition) > EventSystem::kDragThreshold) {
    press.dragging = true;
    PointerEventData e = EventAt(screen, EventSystem::RaycastScreen(screen));
    Send<IBeginDragHandler>(press.dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
  }
  if (press.dragging) {
    PointerEventData e = EventAt(screen, EventSystem::RaycastScreen(screen));
    Send<IDragHandler>(press.dragTarget, [&](IDragHandler& h) { h.OnDrag(e); });
  }
  press.lastPosition = screen;
}

void PointerUp(Vector2 screen) {
  PressState& press = Press();
  if (!press.active) return;
  GameObject* hit = EventSystem::RaycastScreen(screen);
  PointerEventData e = EventAt(screen, hit);
  // Taken before the up handlers run: they may hide or move what is under the pointer.
  GameObject* clickUnderRelease = NearestHandler<IPointerClickHandler>(hit);
  bool clicks = clickUnderRelease && press.clickTarget.get() == clickUnderRelease;
  PressState ended = press;
  press = PressState{};
  Send<IPointerUpHandler>(ended.upTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (clicks)
    Send<IPointerClickHandler>(ended.clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (ended.dragging) Send<IEndDragHandler>(ended.dragTarget, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

}  // namespace

GameObject* EventSystem::currentSelectedGameObject() { return Selection().get(); }

void EventSystem::SetSelectedGameObject(GameObject* object) { Selection() = Ref<GameObject>(object); }

GameObject* EventSystem::RaycastScreen(Vector2 screen) {
  return RaycastWorld(Camera::ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.0f)).xy());
}

GameObject* EventSystem::RaycastWorld(Vector2 world) {
  Scene* scene = SceneManager::activeScene();
  if (!scene) return nullptr;
  GameObject* top = nullptr;
  // Later in draw order is drawn on top, so the last hit of the walk wins.
  scene->Visit(
      [&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const auto& component : object.components()) {
          auto* graphic = dynamic_cast<Graphic*>(component.get());
          if (graphic && graphic->enabled() && graphic->raycastTarget() && graphic->HitTest(world)) {
            top = &object;
            return;
          }
        }
      },
      false);
  return top;
}

void EventSystem::Dispatch(int type, Vector2 screen) {
  switch (static_cast<PointerEvent::Type>(type)) {
    case PointerEvent::Type::Down:
      // One pointer: a press without a release first ends the previous press where it was.
      if (Press().active) PointerUp(Press().lastPosition);
      PointerDown(screen);
      break;
    case PointerEvent::Type::Move:
      PointerMove(screen);
      break;
    case PointerEvent::Type::Up:
      if (Press().active && screen != Press().lastPosition) PointerMove(screen);
      PointerUp(screen);
      break;
  }
}

void EventSystem::Reset() {
  Press() = PressState{};
  Selection() = nullptr;
}

bool ScreenPointToLocalPointInRectangle(const GameObject& rect, Vector2 screen, Vector2& local) {
  Matrix2D toWorld = rect.localToWorld();
  if (std::fabs(toWorld.Determinant()) < 1e-12f) return false;
  Vector2 world = Camera::ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.0f)).xy();
  local = toWorld.Inverse().MultiplyPoint(world);
  return true;
}

}  // namespace engine
