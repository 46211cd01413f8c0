// The drop place on the number line and the check: a bar dropped on the line snaps behind
// the line's own blocks; the check button judges its block count against the answer. A right
// answer lights everything up, and 2.1 s later the scene is loaded afresh for the next
// question, until the seventh right answer opens the win panel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "src/shell/gesture.h"

namespace engine {
class Image;
class Text;
struct AudioClip;
struct Sprite;
}  // namespace engine

namespace wumblers {

class Placement : public engine::Behaviour {
 public:
  using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

  static constexpr int kQuestions = 7;
  static constexpr int kOwnScene = 5;  // this activity's index in the scene list
  static constexpr float kBeforeNextQuestion = 2.1f;

  // Right answers in this question set; survives the reloads.
  static inline int stars = 0;

  // Set up with the scene.
  engine::Ref<engine::Text> ans;
  Sprites blue, green, lightblue, teal, pink;  // the lit blocks: [0] light, [1] dark
  std::shared_ptr<engine::Sprite> Q_BG_LightOn;
  std::shared_ptr<engine::Sprite> b_LightOn;
  engine::Ref<engine::Image> Q_BG;
  engine::Ref<engine::GameObject> winPanel;
  std::vector<std::shared_ptr<engine::AudioClip>> clip;  // [0] button, [1] win

  // The drag and tap that answer the question on show: the right bar onto the line, then
  // the check button.
  static std::vector<Gesture> RightAnswer();

  void OnTriggerEnter2D(engine::BoxTrigger& other) override;

  void CheckAnswer(engine::GameObject& s);
  void UpdateAnstext();
  void LightUp();
  void ChildLights(engine::GameObject& c);
  engine::Routine waitNext();
  void PlaySFX(const std::shared_ptr<engine::AudioClip>& c);
  void Exit();

  // The bar on the line, if any (child 1 of the line).
  engine::GameObject* BarOnLine() const;
  // The statics' start values: a set begins with no stars, at the first question.
  static void ResetStatics();

 private:
  void RightAnswerFollows(engine::GameObject& s);
  Sprites LitSprites(const std::string& colour) const;
};

}  // namespace wumblers
