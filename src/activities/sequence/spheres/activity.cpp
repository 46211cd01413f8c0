// The row of the activity: how it joins the app.
#include "src/shell/activity.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "src/activities/sequence/spheres/number_shapes.h"
#include "src/activities/sequence/spheres/number_tracing_scene.h"
#include "src/activities/sequence/spheres/tracing_progress.h"
#include "src/shell/instructions.h"
#include "src/text/text_catalogue.h"

namespace wumblers {

namespace {

// The hand taps the first sphere or dot not counted yet, and its count shows on it.
std::vector<Gesture> TapOneToCount() {
  for (const char* name : {"Board", "Dots"}) {
    engine::GameObject* holder = engine::FindObject(name);
    if (!holder) continue;
    int counted = 0;
    std::map<std::string, int> ranks;  // of siblings sharing a name, as object paths count them
    for (const auto& piece : holder->children()) {
      const int rank = ranks[piece->name()]++;
      if (piece->childCount() == 0) continue;
      if (piece->GetChild(0).activeSelf()) {
        ++counted;
        continue;
      }
      const std::string path =
          std::string("Canvas/") + name + "/" + piece->name() + "[" + std::to_string(rank) + "]";
      return {{path, "", path + "/Count", std::to_string(counted + 1)}};
    }
  }
  return {};
}

}  // namespace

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
          },
          .showMe = TapOneToCount};
}

}  // namespace wumblers
