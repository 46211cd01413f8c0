// The number shapes of the tracing scene, 1 to 11: a holder whose child 0 is the current
// shape, named "<n>-Number". Next and previous move the current-shape index and load the
// scene afresh, so whatever sits beside the shape starts over with the new one.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace wumblers {

class NumberShapes : public engine::Behaviour {
 public:
  static constexpr int kShapes = 11;
  static constexpr const char* kSceneName = "NumberTracing";

  // Builds the look of the shape of `number` (1 to 11), set up with the scene.
  std::function<engine::GameObjectPtr(int number)> makeShape;

  // "1-Number" for the index 0 ... "11-Number" for the index 10.
  static std::string ShapeName(int index);
  // The current-shape index, kept within the shapes.
  static int Current();

  void OnCreate() override;

  void Next();
  void Previous();
  bool hasNext() const;
  bool hasPrevious() const;

 private:
  void Show(int index);
};

}  // namespace wumblers
