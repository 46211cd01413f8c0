/*
 * Supplies the parts of an activity scene that do not depend on the controller's type: Begin
 * prepares the canvas, and ClickAndWin loads the clips that the Controller template assigns to
 * controllers with a `clip` member.
 */
#include "src/shell/activity_scene.h"

#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "src/shell/question_round.h"
#include "src/shell/ui_kit.h"

namespace wumblers {

engine::GameObject& ActivityScene::Begin(engine::Scene& scene, const std::string& sprite,
                                         engine::Color fill) {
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
