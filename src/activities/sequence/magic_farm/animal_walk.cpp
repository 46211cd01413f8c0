/*
 * Moves one animal between the barn door and its place in the field. OnCreate works out the place
 * and starts at the door; Update walks there and stops, then turns the animal round when its
 * animator enters "Out". AnimalSetup removes it afterwards.
 */
#include "src/activities/sequence/magic_farm/animal_walk.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/ui/layout.h"
#include "src/activities/sequence/magic_farm/animal_setup.h"

namespace wumblers {

// Centres the cells on the field's origin, row 0 on top. Index 5 with 4 columns, 2 rows and cells
// of 200 by 100 gives (-100, -50). Indices past the last row wrap to the top.
engine::Vector3 AnimalWalk::Spot(int index, int columns, int rows, engine::Vector2 cell) {
  const int column = index % columns;
  const int row = (index / columns) % rows;
  return {(column - (columns - 1) / 2.0f) * cell.x, ((rows - 1) / 2.0f - row) * cell.y, 0.0f};
}

void AnimalWalk::OnCreate() {
  engine::GameObject* field = gameObject().parent();
  auto* grid = field ? field->GetComponent<engine::GridLayout>() : nullptr;
  if (grid) {
    const int columns = std::max(1, grid->constraintCount);
    // Rounds up: 8 places in 3 columns need 3 rows.
    const int rows = (AnimalSetup::kFieldCapacity + columns - 1) / columns;
    spot_ = Spot(gameObject().GetSiblingIndex(), columns, rows, grid->cellSize);
  }
  gameObject().SetLocalPosition(door);
  walking_ = true;
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("Walking", true);
}

void AnimalWalk::Update() {
  auto* animator = GetComponent<engine::Animator>();
  if (!leaving_ && animator && animator->currentState() == "Out") {
    leaving_ = true;
    walking_ = true;
    engine::Vector3 scale = gameObject().localScale();
    // The absolute value makes the result face the door whatever the sign was.
    gameObject().SetLocalScale({-std::abs(scale.x), scale.y, scale.z});  // facing the door
  }
  // Standing animals are left alone, so the grid can place them.
  if (!walking_) return;
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (leaving_) {
    WalkTo(door, dt);  // into the barn, and fades there
  } else {
    WalkTo(spot_, dt);
  }
}

void AnimalWalk::WalkTo(engine::Vector3 to, float dt) {
  engine::Vector3 at = gameObject().localPosition();
  const float dx = to.x - at.x;
  const float dy = to.y - at.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  const float stepLength = speed * dt;
  // Snapping avoids overshoot, and a distance of zero never reaches the division below.
  if (distance <= stepLength) {
    gameObject().SetLocalPosition(to);
    if (!leaving_) {
      walking_ = false;
      if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("Walking", false);
    }
    return;
  }
  const float share = stepLength / distance;
  gameObject().SetLocalPosition({at.x + dx * share, at.y + dy * share, at.z});
}

}  // namespace wumblers
