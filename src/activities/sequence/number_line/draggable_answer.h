// Dragging an answer bar: it follows the pointer until the number line takes it; released
// anywhere else it goes back where it was picked up.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace engine {
struct AudioClip;
}

namespace wumblers {

class DraggableAnswer : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  std::vector<std::shared_ptr<engine::AudioClip>> a;  // [0] pick up, [1] drop
  engine::Ref<engine::GameObject> picked;             // the bar that moves: the carrier itself
  engine::Vector3 oldPos;
  bool create = false;
  // The bar's place in the pool (local), where it goes when the line hands it back.
  engine::Vector3 home;

  void Start() override { create = false; }
  void Update() override;
  void OnPointerDown(const engine::PointerEventData& e) override;

 private:
  bool OnTheLine() const;
  void Play(std::size_t index);
};

}  // namespace wumblers
