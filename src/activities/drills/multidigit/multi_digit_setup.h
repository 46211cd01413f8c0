// Multi-digit: sums and differences of larger numbers, shown as first number, operator and
// second number. MultiDigitSetup shows the questions; NumberAns holds the answer line and
// judges it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "src/leveldata/read_data.h"

namespace engine {
class Text;
}

namespace wumblers {

class MultiDigitSetup : public engine::Behaviour {
 public:
  static constexpr int kQuestions = 5;

  // The row of the next question; set from the level when the controller is created.
  static inline int quest_no = 0;

  // Set up with the scene.
  engine::Ref<engine::Text> num1, num2, op;
  std::string path;

  // Set by the code.
  std::vector<ReadData::Row3> query;

  void OnCreate() override;
  // Shows row `quest_no` and moves on to the next row.
  void Build();
};

}  // namespace wumblers
