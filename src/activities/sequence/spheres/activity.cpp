// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/sequence/spheres/number_shapes.h"
#include "src/activities/sequence/spheres/number_tracing_scene.h"
#include "src/activities/sequence/spheres/tracing_progress.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// The tracing package's scene of the number shapes, with the board of spheres to count: only
// its current shape starts over. Nothing is won there, so nothing is answered.
Activity SpheresActivity() {
  return {.scenes = {{"NumberTracing", 13, "sprites/activities/spheres", Msg("Numbers"), "",
                      Instruction::spheres}},
          .build = NumberTracingScene::Build,
          .reset = [] { TracingProgress::currentShape = 0; },
          // Beside the 1 and the 11 lie spheres, beside the others dots.
          .instructionVariant = []() -> std::optional<Instruction> {
            const int shape = NumberShapes::Current();
            if (shape == 0 || shape == NumberShapes::kShapes - 1) return std::nullopt;
            return Instruction::spheres_dots;
          }};
}

}  // namespace wumblers
