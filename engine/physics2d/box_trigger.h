// Box trigger areas. A pair of enabled areas on active objects is in contact while their
// world boxes overlap and at least one side's object carries a MovingBody. The runtime
// computes contacts once per frame (step 3) and sends OnTriggerEnter2D when a contact
// begins (including when an area is switched back on while overlapping) and
// OnTriggerExit2D when it ends, to every active behaviour of both objects.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

class Scene;

class BoxTrigger : public Component {
 public:
  BoxTrigger();
  ~BoxTrigger() override;
  BoxTrigger(const BoxTrigger&) = delete;
  BoxTrigger& operator=(const BoxTrigger&) = delete;

  Vector2 size{100.0f, 100.0f};  // local units of the object
  Vector2 offset;                // from the object's pivot, local units
  // The box in world space (axis-aligned, through the object's world scale).
  Rect worldBox() const;
};

// Marks an object as moving (a kinematic body): contacts need one on either side.
class MovingBody : public Component {};

class Physics2D {
 public:
  // Runtime step 3 for the given scene.
  static void StepContacts(Scene& scene);
  static void Reset();
};

}  // namespace engine
