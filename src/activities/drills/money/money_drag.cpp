#include "src/activities/drills/money/money_drag.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "src/activities/drills/money/money_setup.h"
#include "src/shell/question_round.h"

namespace wumblers {

namespace {

engine::Vector3 Pointer() {
  engine::Vector2 screen = engine::Input::mousePosition();
  return engine::Camera::ScreenToWorldPoint({screen.x, screen.y, 1.0f});
}

}  // namespace

void MoneyDrag::OnPointerDown(const engine::PointerEventData&) {
  engine::GameObject* parent = canvas.get();
  if (!parent || carried_ || !QuestionRound::Asking()) return;
  // The copy: the same piece, drawn over everything and hit by nothing.
  auto& copy = MoneyPieces::Build(*parent, "Carried", piece, scale, {0.0f, 0.0f});
  copy.GetComponent<engine::Image>()->SetRaycastTarget(false);
  copy.SetPosition(Pointer());
  carried_ = &copy;
}

void MoneyDrag::Update() {
  engine::GameObject* copy = carried_.get();
  if (!copy) return;
  if (engine::Input::GetMouseButton(0)) copy->SetPosition(Pointer());
  if (!engine::Input::GetMouseButtonUp(0)) return;
  const bool paid = OverPurse();
  engine::Destroy(copy);
  carried_ = nullptr;
  if (!paid || !QuestionRound::Asking()) return;
  if (MoneySetup* money = MoneySetup::instance.get()) money->Pay(piece.value);
}

void MoneyDrag::OnDestroy() { engine::Destroy(carried_.get()); }

bool MoneyDrag::OverPurse() const {
  const engine::GameObject* bag = purse.get();
  if (!bag) return false;
  const engine::Vector3 world = Pointer();
  const engine::Vector2 local = bag->InverseTransformPoint({world.x, world.y});
  const engine::Vector2 size = bag->size();
  return std::abs(local.x) <= size.x / 2.0f && std::abs(local.y) <= size.y / 2.0f;
}

}  // namespace wumblers
