/*
 * The answer lives in the scene tree: a tile belongs to the slot it is a child of, and no separate
 * list records it. Entering tiles are re-parented, with a swap when the slot is taken. The
 * checking slot later walks itself and its otherSlot list, comparing tile tags with
 * CircusSetup::RightTags: a full match moves on to the next turn, a wrong tile sends the placed
 * ones back to the rack.
 */
#include "src/activities/sequence/train_order/circus_slot.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics2d/box_trigger.h"
#include "src/activities/sequence/train_order/circus_drag.h"
#include "src/activities/sequence/train_order/circus_setup.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/game_controller.h"
#include "src/shell/number_text.h"
#include "src/shell/question_round.h"

namespace wumblers {

namespace {

// ResetPos looks the rack up by this name, so it must equal the one BuildRack gives.
constexpr const char* kRack = "Numbers";
// A flatcar end has its two animal pictures before its tile; a wagon has nothing else.
constexpr int kEndChildren = 2;

bool IsStrip(int type) { return type <= 1; }

}  // namespace

engine::GameObject* CircusSlot::TileIn(const engine::GameObject& slot, int type) {
  if (IsStrip(type)) return slot.childCount() > kEndChildren ? &slot.GetChild(kEndChildren) : nullptr;
  return slot.childCount() > 0 ? &slot.GetChild(0) : nullptr;
}

void CircusSlot::OnTriggerEnter2D(engine::BoxTrigger& other) {
  engine::GameObject& t = other.gameObject();
  auto* drag = t.GetComponent<CircusDrag>();
  if (!drag) return;
  engine::GameObject& slot = gameObject();
  int type = CircusSetup::type;
  bool takes = (slot.childCount() >= kEndChildren && IsStrip(type)) || !IsStrip(type);
  if (takes) {
    if (engine::BoxTrigger* area = drag->col.get()) area->SetEnabled(true);
    engine::GameObject* there = TileIn(slot, type);
    // A tile entering the slot it already sits in is not swapped with itself. Otherwise the old
    // tile goes to the newcomer's parent, which has to be read before the newcomer is re-parented.
    if (there && there != &t) {
      engine::GameObject* home = t.parent();
      there->SetParent(home, false);
      if (auto* displaced = there->GetComponent<CircusDrag>()) {
        displaced->col = home ? home->GetComponent<engine::BoxTrigger>() : nullptr;
        displaced->oldPos = drag->oldPos;
      }
      there->SetLocalPosition(drag->oldPos);
    }
    t.SetParent(&slot, false);
  }
  drag->oldPos = kSeat;
}

// TileIn goes by the current type, so that must still be this question's: under type 2 a flatcar
// end would give up child 0, its elephant picture.
void CircusSlot::OnDisable() {
  if (engine::GameObject* tile = TileIn(gameObject(), CircusSetup::type)) engine::Destroy(*tile);
}

// The first empty or wrong place decides. With the second wrong and the third empty the tiles go
// back; with the second empty nothing happens, whatever the third holds.
void CircusSlot::CheckAnswer() {
  CircusSetup* setup = CircusSetup::instance.get();
  if (!setup || !QuestionRound::Asking()) return;
  std::vector<int> want = CircusSetup::RightTags(CircusSetup::type, GameController::Level);
  std::vector<engine::GameObject*> slots{&gameObject()};
  for (const auto& other : otherSlot) slots.push_back(other.get());
  for (std::size_t i = 0; i < want.size() && i < slots.size(); ++i) {
    engine::GameObject* tile = slots[i] ? TileIn(*slots[i], CircusSetup::type) : nullptr;
    if (!tile) return;  // a place still empty: nothing to judge yet
    if (NumberText::Parse(tile->tag()) != want[i]) {
      ResetPos();
      return;
    }
  }
  setup->NextTurn();
}

void CircusSlot::ResetPos() {
  if (auto* sounds = engine::FindObjectOfType<AnimationSounds>()) sounds->Lose();
  engine::GameObject& rack = *engine::FindObject(kRack);
  CircusSetup& setup = *CircusSetup::instance;
  setup.AnimalSpriteSwap(setup.animal[1], setup.animal[4]);
  std::vector<engine::GameObject*> slots{&gameObject()};
  std::size_t others = CircusSetup::type < 2 ? 1 : otherSlot.size();
  for (std::size_t i = 0; i < others && i < otherSlot.size(); ++i) slots.push_back(otherSlot[i].get());
  for (engine::GameObject* slot : slots) {
    if (engine::GameObject* tile = slot ? TileIn(*slot, CircusSetup::type) : nullptr)
      tile->SetParent(&rack, false);
  }
  auto* area = rack.GetComponent<engine::BoxTrigger>();
  // Tiles that never left the rack are re-seated too: places go by child index, x = -300, -100,
  // 100 and so on, so no two tiles share one.
  for (int k = 0; k < rack.childCount(); ++k) {
    engine::GameObject& tile = rack.GetChild(k);
    tile.SetLocalPosition(CircusSetup::RackPlace(k));
    if (auto* drag = tile.GetComponent<CircusDrag>()) drag->col = area;
    engine::Log::Debug("Train order: tile " + std::to_string(k) + " back in the rack");
  }
  Invoke("NormalSprites", kSpriteTime, [this] { NormalSprites(); });
}

void CircusSlot::NormalSprites() {
  if (CircusSetup* setup = CircusSetup::instance.get())
    setup->AnimalSpriteSwap(setup->animal[0], setup->animal[3]);
}

}  // namespace wumblers
