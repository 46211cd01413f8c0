// The plate of Share: a press on it lifts a cookie (the one under the finger, or the nearest),
// which follows the finger; let go over a monster, the monster is offered it, and a cookie
// that no monster takes goes back onto the plate.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace engine {
struct AudioClip;
}

namespace wumblers {

class ShareSetup;

class SharePlate : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::GameObject> cookies;  // the cookies on the plate, laid out by a grid
  engine::Ref<engine::GameObject> carried;  // where a lifted cookie is drawn, over everything
  engine::Ref<ShareSetup> setup;
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] pick up, [1] drop

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnDisable() override;

  // The cookie being carried, if any.
  engine::GameObject* held() const { return held_.get(); }
  // Puts a carried cookie back onto the plate.
  void PutBack();

 private:
  void Follow(engine::Vector2 screen);
  engine::Ref<engine::GameObject> held_;
};

}  // namespace wumblers
