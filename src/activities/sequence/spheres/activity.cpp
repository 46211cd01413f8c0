// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include "src/activities/sequence/spheres/number_tracing_scene.h"
#include "src/activities/sequence/spheres/tracing_progress.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

// The tracing package's scene of the number shapes, with the board of spheres to count: only
// its current shape starts over. Nothing is won there, so nothing is answered.
Activity SpheresActivity() {
  return {.scenes = {{"NumberTracing", 13, "sprites/activities/spheres", Msg("Numbers"), "",
                      Instruction::spheres}},
          .build = NumberTracingScene::Build,
          .reset = [] { TracingProgress::currentShape = 0; }};
}

}  // namespace wumblers
