// On every countable picture and group of Counting. A tap on a single picture counts it once
// and shows the running count in its bubble while the finger is down; a tap on a group shows
// how many pictures it holds.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/ui/event_system.h"

namespace engine {
struct Sprite;
}

namespace wumblers {

class ShowCount : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
 public:
  std::shared_ptr<engine::Sprite> show;     // the look after release
  std::shared_ptr<engine::Sprite> clicked;  // the look while pressed
  bool click = false;                       // this picture has been counted

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  // Shows the count of a group on its "Count" child: `x` 10 for a group of a hundred (its
  // tens' pictures are counted), anything else for a group of ten.
  void Clicked(int x);

 private:
  bool IsSinglePicture() const;
};

}  // namespace wumblers
