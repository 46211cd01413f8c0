#include "src/shell/activity_scene.h"

#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "src/shell/animation_sounds.h"
#include "src/shell/game_controller.h"
#include "src/shell/question_round.h"
#include "src/shell/reset_table.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

engine::GameObject& ActivityScene::Begin(engine::Scene& scene, const std::string& sprite,
                                         engine::Color fill) {
  // Another level than the one its set was left at: that level's set, with no star lit.
  if (ResetTable::EnterAt(scene.name(), GameController::Level)) AnimationSounds::c_star = 0;
  engine::GameObject& canvas = engine::Canvas::Create(scene);
  canvas.AddComponent<QuestionRound>();
  UiKit::Background(canvas, sprite, fill);
  return canvas;
}

QuestionSet::Clips ActivityScene::ClickAndWin() {
  return {engine::Resources::LoadAudioClip(UiKit::kClickSound),
          engine::Resources::LoadAudioClip("Wumblers/Sounds/win")};
}

}  // namespace wumblers
