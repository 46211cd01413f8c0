// The number line's question: a start number, a target number under the arrow, ticks
// labelled from one before the start, and the line's own blocks in the question's colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
struct Sprite;
}  // namespace engine

namespace wumblers {

class Light_Setup : public engine::Behaviour {
 public:
  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

  static constexpr float kStep = 75.0f;          // canvas units from one tick (and block) to the next
  static constexpr float kStartTickX = -400.0f;  // the tick labelled with the start number
  static constexpr int kColours = 5;

  // Survive the reload of the scene after every right answer.
  static inline int ans = 0;
  static inline int lvl = 0;

  // Set up with the scene.
  engine::Ref<engine::Text> quest;
  engine::Ref<engine::Text> target;
  engine::Ref<engine::GameObject> targetArrow;
  engine::Ref<engine::GameObject> blockParent;

  // Set by the code.
  int g = 0;
  engine::Ref<engine::GameObject> bar;  // child 0: the ticks, each with its label as child 0

  void OnCreate() override;

  void QuestionSetup();
  // The colour's name ("blue" ... "pink"); empty for an index without a colour.
  static std::string FindName(int g);
  // The scene's unlit block sprites of colour `g` ([0] light, [1] dark).
  Sprites SetSprite(int number) const;
};

}  // namespace wumblers
