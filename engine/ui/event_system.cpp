// Placeholder so the runtime links; the UI module replaces it.
#include "engine/ui/event_system.h"

namespace engine {
GameObject* EventSystem::currentSelectedGameObject() { return nullptr; }
void EventSystem::SetSelectedGameObject(GameObject*) {}
GameObject* EventSystem::RaycastScreen(Vector2) { return nullptr; }
void EventSystem::Dispatch(int, Vector2) {}
void EventSystem::Reset() {}
}  // namespace engine
