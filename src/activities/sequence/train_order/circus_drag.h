// A tile of Train order: it follows the pointer while held and settles at `oldPos` inside
// whatever holds it on release (the place a slot or the rack gave it, or where it came from).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics2d/box_trigger.h"
#include "engine/ui/event_system.h"

namespace engine {
struct AudioClip;
}

namespace wumblers {

class CircusDrag : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  engine::Vector3 oldPos;
  bool create = false;
  engine::Ref<engine::BoxTrigger> col;                   // the trigger area of what holds the tile
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] pick up, [1] drop

  void OnCreate() override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void Update() override;
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);

  // The trigger area of the tile's parent, if it has one.
  engine::BoxTrigger* ParentArea() const;
};

}  // namespace wumblers
