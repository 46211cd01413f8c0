// The four answer bars under the number line: one with as many blocks as the answer (unless
// the answer is 0), three wrong ones of 1-2, 3-5, 6-8 and 9-11 blocks by their build place,
// each in its own colour, never the question's. The bars lie in rows, shuffled.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"

namespace engine {
struct Sprite;
}

namespace wumblers {

class AnswerSetup : public engine::Behaviour {
 public:
  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

  static constexpr int kBars = 4;
  static constexpr float kRowPitch = 90.0f;    // canvas units from one row of the pool to the next
  static constexpr float kRowGap = 8.0f;       // at least, between one bar's reach and the next
  static constexpr float kBarsLeft = -400.0f;  // the bars' left edge, under the start tick

  // A bar is held by its reach: as high as a finger, and as wide, however few its blocks (they
  // stand at its left edge, as long as their count). In the pool's own units, the pool being
  // drawn `zoom` times its size.
  static engine::Vector2 Reach(int blocks, float zoom = 1.0f);
  // The pool's rows, a finger's reach apart.
  static float RowPitch(float zoom = 1.0f);

  // Two columns of two rows where four rows a finger apart do not fit under the line (a phone
  // on its side); their left edges then.
  static constexpr float kColumnLefts[2] = {-900.0f, 0.0f};

  // Set up with the scene: one block, and per colour [0] its light and [1] its dark sprite;
  // the pool's columns (1 or 2) and its zoom.
  engine::Prefab block;
  int columns = 1;
  float zoom = 1.0f;
  Sprites blue, green, lightblue, teal, pink;

  bool questSprite = false;

  void Start() override;

  void AnswerSelect();
  void InitiateFace(engine::GameObject& c, int x, int g);
  bool Repeat(int i, int x) const;
  void RandomizePos();
  static std::string FindName(int g);
  Sprites SetSprite(int g) const;

  // Puts `bar` back in the pool, in its own row.
  void ReturnBar(engine::GameObject& bar);
  // The place of the bar of `blocks` blocks in place `row` of the pool (by rows, a column after
  // the other).
  engine::Vector3 RowPosition(int row, int blocks) const;

 private:
  void PlaceBars();
};

}  // namespace wumblers
