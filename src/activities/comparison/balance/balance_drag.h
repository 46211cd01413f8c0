// A tile of the balance: pressed, it follows the pointer above everything else; released, it
// settles in the place (a mark of a pan or the tray) it is let go over, or back where it
// rested: places it only passes on the way take nothing. While it sits in a mark of a pan it
// wobbles gently.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"

namespace engine {
class BoxTrigger;
class HorizontalLayout;
struct AudioClip;
}  // namespace engine

namespace wumblers {

class BalanceDrag : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  engine::Vector3 oldPos;                                // where the tile rests in its parent
  bool create = false;                                   // a drag is under way
  engine::Ref<engine::BoxTrigger> col;                   // the drop area of the tile's home place
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] pick up, [1] drop
  engine::Ref<engine::HorizontalLayout> ans;             // the tray's layout
  engine::Ref<engine::GameObject> traySlot;  // the tray slot it was dealt into, if any: its way back

  void Start() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnTriggerEnter2D(engine::BoxTrigger& other) override;
  void OnTriggerExit2D(engine::BoxTrigger& other) override;
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);

 private:
  void PickUp();
  void Settle();
  // The places under the tile while it is dragged, the last entered last.
  std::vector<engine::Ref<engine::GameObject>> under_;
  // The places raised to draw the tile above the rest, with their ranks to go back to.
  engine::Ref<engine::GameObject> raisedPlace_;
  engine::Ref<engine::GameObject> raisedGroup_;
  int placeRank_ = 0;
  int groupRank_ = 0;
};

}  // namespace wumblers
