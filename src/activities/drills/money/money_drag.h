// A piece on the tray: a press takes a copy of it, which follows the finger; let go over the
// purse it is paid in, anywhere else it goes back to the tray. The tray never runs out.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/event_system.h"
#include "src/activities/drills/money/money_pieces.h"

namespace wumblers {

class MoneyDrag : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  MoneyPieces::Piece piece;
  float scale = 1.0f;                      // the tray's
  engine::Ref<engine::GameObject> canvas;  // where the copy is carried
  engine::Ref<engine::GameObject> purse;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool OverPurse() const;

  engine::Ref<engine::GameObject> carried_;
};

}  // namespace wumblers
