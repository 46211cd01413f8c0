// The child's path on the menu: the level suggested for an activity glows (its button's
// "Suggested" object) and the mascot points at it; the activity is the one whose button the
// finger is on, else the one played last. Beside the activities, "Practice" stands while the
// child has facts due, and opens a practice set. Grown-ups can turn the suggestions off.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace wumblers {

class GameController;

class PathMarks : public engine::Behaviour {
 public:
  static constexpr float kPulse = 0.06f;  // of the glow's size, every second and a half

  std::vector<engine::Ref<engine::GameObject>> marks;  // level 1 first
  engine::Ref<engine::GameObject> activities;          // the grid of activity buttons
  engine::Ref<engine::GameObject> pointer;             // the mascot's arrow
  engine::Ref<engine::GameObject> practice;
  engine::Ref<engine::GameObject> canvasObject;

  // Adds the marks, the mascot's arrow and the practice entry to the menu's canvas.
  static void Build(engine::GameObject& canvas, GameController& controller);

  void Start() override;
  void LateUpdate() override;
  // The activity the marks follow (a scene's name); empty: none.
  const std::string& focus() const { return focus_; }

 private:
  // Puts the practice entry in its place, once the menu has laid out on the safe area.
  void PlacePractice();
  // The activity button under a finger held down, if any.
  std::string UnderFinger() const;
  std::string focus_;
  float clock_ = 0.0f;
  engine::Vector3 placedFor_;  // the grid's place when the practice entry was placed
};

}  // namespace wumblers
