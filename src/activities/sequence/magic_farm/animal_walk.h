// How a farm animal comes and goes: it walks in from the barn door to its place in the field
// (the cell of the field's grid it will stand in), and walks back out through the door once
// its animator plays "Out". It walks straight from the door and back to it, so behind the
// barn it is always at the door's height, under the roof. The animator moves its legs and head; this moves
// the animal.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace wumblers {

class AnimalWalk : public engine::Behaviour {
 public:
  float speed = 650.0f;  // canvas units a second
  engine::Vector3 door;  // the middle of the barn's doorway, in the field's space

  void OnCreate() override;
  void Update() override;

  bool walking() const { return walking_; }
  // The place of the animal at `index` in a field of `columns` columns of `cell` cells,
  // `rows` rows high.
  static engine::Vector3 Spot(int index, int columns, int rows, engine::Vector2 cell);

 private:
  void WalkTo(engine::Vector3 to, float dt);
  engine::Vector3 spot_;
  bool walking_ = true;
  bool leaving_ = false;
};

}  // namespace wumblers
