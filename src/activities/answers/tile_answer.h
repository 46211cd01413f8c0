// The answer check and the right answer of a drill answered with number tiles, whose
// controller `Setup` takes a right answer by its NextTurn(). Both read the value asked from
// the live controller through an `Asked` function: none while no verdict can be given.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/scene.h"
#include "src/activities/answers/number_palette.h"
#include "src/shell/answer_check.h"
#include "src/shell/gesture.h"

namespace wumblers {

template <class Setup>
struct TileAnswer {
  using Asked = std::optional<int> (*)(const Setup&);

  static AnswerCheck Check(Asked asked, int digits) {
    return {.expected = [asked]() -> std::optional<int> {
              auto* setup = engine::FindObjectOfType<Setup>();
              if (!setup) return std::nullopt;
              return asked(*setup);
            },
            .right =
                [](int) {
                  if (auto* setup = engine::FindObjectOfType<Setup>()) setup->NextTurn();
                },
            .digits = digits};
  }

  // The tile drags that answer the value asked; none while nothing is asked.
  static std::vector<Gesture> RightAnswer(Asked asked) {
    auto* setup = engine::FindObjectOfType<Setup>();
    if (!setup) return {};
    std::optional<int> value = asked(*setup);
    if (!value) return {};
    return NumberPalette::Gestures(*value);
  }
};

}  // namespace wumblers
