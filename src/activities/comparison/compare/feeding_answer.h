// The three answer buttons of Compare: greater than, less than and equal to. A right answer
// shows the sign, turns the crocodile to the bigger side (or to the front when both are
// equal), lets it eat both quantities and writes the comparison in their place.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
struct AudioClip;
}  // namespace engine

namespace wumblers {

class FeedingAnswer : public engine::Behaviour {
 public:
  // The reveal, from the right tap.
  static constexpr float kTurn = 0.5f;
  static constexpr float kSignAway = 0.7f;
  static constexpr float kWritten = 1.5f;
  static constexpr float kSignBack = 2.5f;

  // Set up with the scene.
  std::array<engine::Ref<engine::GameObject>, 3> questionParent;  // left side, right side, the sign label
  engine::Ref<engine::GameObject> showAns;                        // children: left value, right value, sign
  engine::Ref<engine::Animator> reptile;                          // triggers "Left", "Right", "Front"
  std::vector<std::shared_ptr<engine::AudioClip>> clip;           // the reveal's three sounds

  void LeftAns();   // the left side is greater
  void RightAns();  // the left side is less
  void EqualAns();  // the sides are equal

  // The value of a quantity: a number, a sum or difference ("12-5"), or a product ("2x5").
  // Anything else throws std::invalid_argument.
  static int CheckMultiply(const std::string& a);
  engine::Routine ShowingAns(int l, int r, std::string op, std::string animName);
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);

 private:
  // A tap's verdict, while the question asks: right when `holds` of the two values.
  void Answer(bool (*holds)(int, int), const char* sign, const char* trigger);
};

}  // namespace wumblers
